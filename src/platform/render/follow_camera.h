#pragma once

#include "platform/math/types.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/ref.h"

namespace platform {

class GameObject;

// The over-the-shoulder rig: sits at `followOffset` in the pivot's own axes and looks along the pivot's
// forward. The game turns the pivot (yaw on the body, pitch on the pivot) and writes fieldOfView to zoom.
class FollowCamera : public VirtualCamera {
  public:
    Ref<GameObject> follow;                // the pivot
    Vector3 followOffset{0.6f, 0.2f, -3};  // metres, in the pivot's axes (right, up, forward)
    float damping = 0;                     // seconds to close most of a gap; 0 follows rigidly

    void Describe(Fields& f) override;
    void UpdatePose(float dt) override;

  private:
    bool placed_ = false;
};

}  // namespace platform
