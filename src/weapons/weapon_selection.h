#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// What the weapon selection buttons call: asks the action machine, through the bus, to swap to a loadout
// index. The HUD's weapon panel will take this over; until then the play scenes carry this stand-in.
class WeaponSelection : public platform::Behaviour {
  public:
    int selectedIndex = 0;  // the last index asked for

    void SelectWeapon(int index);
    void Describe(platform::Fields& f) override;
};

}  // namespace game
