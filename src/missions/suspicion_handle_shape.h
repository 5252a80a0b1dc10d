#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class GameObject;
class Slider;
}  // namespace platform

namespace game {

// The suspicion meter for colour-blind players: with the colour-blind HUD switched on, the meter's handle
// carries a shape for what its colour says (a circle in the safe middle, a triangle near either end, a
// cross at an end, where the clock of a lost level runs) and the meter shows its quarter notches and which
// end is which. It reads the meter's value after the mission has set it, so it serves the follow-target
// mission and the stand-alone bar alike.
class SuspicionHandleShape : public platform::Behaviour {
  public:
    platform::Ref<platform::Slider> meter;
    platform::Ref<platform::GameObject> safeShape;
    platform::Ref<platform::GameObject> warningShape;
    platform::Ref<platform::GameObject> dangerShape;
    std::vector<platform::Ref<platform::GameObject>> showWhenOn;
    bool on = false;  // the setting, read on the first frame

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
