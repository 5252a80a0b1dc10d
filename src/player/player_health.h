#pragma once

#include "core/instance_slot.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/sequence/sequence_runner.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Animator;
class GameObject;
class UiImage;
}  // namespace platform

namespace game {

// The on-foot player's health: a health bar with a trailing indicator after each hit, and the death that
// freezes the player's machines and, 2.5 s later, fails the level with "You Died". Other characters find the
// player through `instance`.
class PlayerHealth : public platform::Behaviour {
  public:
    static inline InstanceSlot<PlayerHealth> instance{"PlayerHealth"};

    platform::Ref<platform::Animator> anim;
    float maxHealth = 100;                        // the authored health, taken at creation
    float health = 100;                           // may go below zero
    platform::Ref<platform::GameObject> content;  // the health-bar panel
    platform::Ref<platform::UiImage> bar;
    platform::Ref<platform::UiImage> damageIndicator;
    platform::SequenceHandle healthBarRoutine;
    bool isDead = false;  // set once, never cleared

    static constexpr const char* kDeathMessage = "You Died";
    static constexpr double kDeathDelay = 2.5;         // game seconds from death to the failure
    static constexpr double kPanelHoldSeconds = 0.75;  // after the indicator caught up

    void TakeDamage(float damageAmount);
    // The same hit from a shooter at `source`: the HUD shows the side it came from.
    void TakeDamageFrom(float damageAmount, const platform::Vector3& source);
    // Where the hit being taken comes from, while TakeDamageFrom runs (the bus's OnPlayerHurt is raised
    // inside it); empty for hits without a source (a hazard underfoot).
    const std::optional<platform::Vector3>& damageSource() const { return damageSource_; }
    void Describe(platform::Fields& f) override;
    // The parameters it sets must be in the controllers below it.
    void CheckSurroundings(std::vector<std::string>& errors) const override;

  protected:
    void Awake() override;

  private:
    platform::Sequence HealthBar();
    platform::Sequence Death();

    std::optional<platform::Vector3> damageSource_;
};

}  // namespace game
