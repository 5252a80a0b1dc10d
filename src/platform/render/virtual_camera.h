#pragma once

#include "platform/scene/component.h"

namespace platform {

class RenderWorld;

// A camera rig the main camera can be put on. Each frame the camera brain asks every enabled rig for its pose
// (written to the rig's own transform), then copies the pose and field of view of the active rig, the enabled
// one with the highest priority (the most recently enabled wins a tie), to the main camera.
class VirtualCamera : public Component {
  public:
    int priority = 10;
    float fieldOfView = 60;  // vertical, degrees; the game reads and writes it (zoom)

    void Describe(Fields& f) override;
    // Moves this rig's transform for this frame; dt in game seconds.
    virtual void UpdatePose(float dt) = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderWorld* world_ = nullptr;
};

}  // namespace platform
