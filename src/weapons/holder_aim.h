#pragma once

namespace game {

// What a gun's spread asks of the aim of whoever holds it. The player's aim machine answers it; a gun held
// by nobody that answers counts as fired from the hip.
class HolderAim {
  public:
    virtual ~HolderAim() = default;
    // The aim machine is in its aiming state.
    virtual bool IsAiming() const = 0;
};

}  // namespace game
