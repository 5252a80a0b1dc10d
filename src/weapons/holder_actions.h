#pragma once

#include "platform/scene/behaviour.h"

namespace game {

class WeaponBaseClass;

// What the weapons ask of the upper-body actions of whoever holds them (the player's action machine answers
// it): the loadout hands it the weapon taken in hand, a gun holds its fire while the hands are busy and asks
// for a reload when its magazine runs dry, the grenade shows its arc while an attack runs.
class HolderActions : public platform::Behaviour {
  public:
    // The weapon just taken in hand (called by the loadout on every weapon's enabling).
    virtual void TakeInHand(WeaponBaseClass& weapon) = 0;
    // A reload or a weapon swap runs: no shot may leave.
    virtual bool HandsBusy() const = 0;
    // A bat stroke or a grenade throw runs.
    virtual bool Attacking() const = 0;
    virtual void StartReload() = 0;
};

}  // namespace game
