#pragma once

#include "platform/math/types.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"

namespace platform {

class GameObject;

// The over-the-shoulder rig: sits at `followOffset` in the pivot's own axes and looks along the pivot's
// forward. The game turns the pivot (yaw on the body, pitch on the pivot) and writes fieldOfView to zoom.
// Colliders on `collisionMask` between the pivot and that place (a wall at the player's back) stop the rig
// short of them, so the view never starts inside a building: it moves in along the line from the pivot at
// once and goes back out (damped like any other move) when the way is clear.
class FollowCamera : public VirtualCamera {
  public:
    Ref<GameObject> follow;                // the pivot
    Vector3 followOffset{0.6f, 0.2f, -3};  // metres, in the pivot's axes (right, up, forward)
    float damping = 0;                     // seconds to close most of a gap; 0 follows rigidly
    LayerMask collisionMask{};             // none: the rig goes through everything
    float collisionRadius = 0.25f;         // metres kept clear round the lens

    void Describe(Fields& f) override;
    void UpdatePose(float dt) override;

  private:
    // Where the rig may stand on the way from `pivot` to `wanted`; sets `blocked` when something is in
    // the way.
    Vector3 Unobstructed(const Vector3& pivot, const Vector3& wanted, bool& blocked) const;

    bool placed_ = false;
};

}  // namespace platform
