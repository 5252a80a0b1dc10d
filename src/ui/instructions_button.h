#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// The on-screen control that opens the instruction panel again once it has shut, so a player who looked
// away while the level's text was typed can read it, and shuts it again. A play scene without levels (no
// instruction manager) has nothing to show: the control hides itself there.
class InstructionsButton : public platform::Behaviour {
  public:
    void Toggle();

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
};

}  // namespace game
