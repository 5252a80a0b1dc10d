#pragma once

namespace game {

// What a bullet, the bat or a blast asks of the character it struck: the characters' health answers it, so
// the weapons never need to know what a character is. The player's health is not one (the player is hurt
// only by the shots of police and enemies, never by the player's own bullets).
class Damageable {
  public:
    virtual ~Damageable() = default;
    virtual void TakeDamage(float damage) = 0;
    // Hit points left; a character below 0 is dead.
    virtual float RemainingHealth() const = 0;
};

}  // namespace game
