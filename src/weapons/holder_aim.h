#pragma once

#include "platform/scene/behaviour.h"

namespace platform {
class GameObject;
}

namespace game {

// What a gun asks of the aim of whoever holds it (the player's aim machine answers it): where its barrel
// points at the moment of a shot, and whether the holder aims, which narrows the spread. A gun held by
// nobody that answers fires straight ahead from the hip.
class HolderAim : public platform::Behaviour {
  public:
    // The aim machine is in its aiming state.
    virtual bool IsAiming() const = 0;
    // The point the barrel turns to before a shot, or nullptr for none.
    virtual platform::GameObject* AimPoint() const = 0;
};

}  // namespace game
