#pragma once

#include "platform/render/virtual_camera.h"
#include "platform/scene/ref.h"

namespace platform {

class GameObject;
class Transform;

// The car chase rig: behind and above the target along its flattened heading, easing after it, looking at a
// point above the target. Without a target it holds still.
class ChaseCamera : public VirtualCamera {
  public:
    Ref<GameObject> target;
    float distance = 6;       // metres behind
    float height = 2.2f;      // metres above
    float lookHeight = 1;     // metres above the target's origin
    float followSpeed = 4;    // 1/s: share of the gap closed per second (exponential)
    float rotationSpeed = 3;  // 1/s: how fast the heading behind the car follows the car's heading

    void Describe(Fields& f) override;
    // Jumps to the new target on the next pose (no sweep across the city).
    void SetTarget(Transform* newTarget);
    void UpdatePose(float dt) override;

  private:
    bool snap_ = true;
    float heading_ = 0;  // yaw degrees the rig sits behind
};

}  // namespace platform
