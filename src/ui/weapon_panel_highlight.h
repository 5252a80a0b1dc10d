#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

// On the weapon-selection pop-up: each time the pop-up opens, the card of the weapon in hand is lit and the
// others are not, so the player sees what they hold before choosing, and a pad's frame starts on that card
// (the pop-up's PadFocusGroup, on the same object). The pop-up pauses the game while it is open, so nothing
// changes the weapon under it; the choice closes it.
class WeaponPanelHighlight : public platform::Behaviour {
  public:
    std::vector<platform::Ref<platform::GameObject>> highlights;  // one per card, in loadout order

    void Describe(platform::Fields& f) override;

  protected:
    void OnEnable() override;
};

}  // namespace game
