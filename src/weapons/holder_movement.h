#pragma once

namespace game {

// What a gun's spread asks of the movement of whoever holds it. The player's movement machine answers it;
// a gun held by nobody that answers counts as standing still.
class HolderMovement {
  public:
    virtual ~HolderMovement() = default;
    // The movement machine is in its idle state.
    virtual bool IsIdle() const = 0;
};

}  // namespace game
