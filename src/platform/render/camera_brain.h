#pragma once

#include "platform/scene/engine_service.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {

class Engine;
class VirtualCamera;

// After every LateUpdate: poses every enabled rig, then puts the main camera on the active one (pose and
// field of view). Made by the first rig enabled.
class CameraBrain : public EngineService {
  public:
    explicit CameraBrain(Engine& engine) : engine_(engine) {}
    void RunPhase(FramePhase phase, double dt) override;
    // The rig the main camera followed in the last frame (nullptr when none was enabled).
    VirtualCamera* activeCamera() const { return active_.get(); }
    // Picks the rig without posing anything: highest priority, the most recently enabled on a tie.
    VirtualCamera* FindActive() const;

  private:
    Engine& engine_;
    Ref<VirtualCamera> active_;
    std::vector<VirtualCamera*> scratch_;
};

}  // namespace platform
