/*
 * Carries a hit on the player through to the bar, the death and the failed level. TakeDamage is
 * the one way in: it raises the hurt event, lowers health, sets the bar at once and hands the
 * slower work to sequences. HealthBar lets the indicator catch up and then hides the panel, while
 * Death switches the body's animation over and reports the failure after a delay. Once isDead is
 * set, further hits are ignored.
 */
#include "player/player_health.h"

#include "core/anim_params.h"
#include "core/animator_checks.h"
#include "core/event_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/rig.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/ui_image.h"
#include "weapons/weapon_class_manager.h"

#include <algorithm>

namespace game {

void PlayerHealth::CheckSurroundings(std::vector<std::string>& errors) const {
    RequireAnimatorParameters(*this, {anim_params::kDeath}, errors);
}

void PlayerHealth::Describe(platform::Fields& f) {
    f("maxHealth", maxHealth);
    f("health", health);
    f("content", content);
    f("bar", bar);
    f("damageIndicator", damageIndicator);
    f("isDead", isDead);
    f.op("TakeDamage", &PlayerHealth::TakeDamage);
}

void PlayerHealth::Awake() {
    instance.Overwrite(this);
    maxHealth = health;
    anim = platform::Ref<platform::Animator>(gameObject().GetComponentInChildren<platform::Animator>());
}

void PlayerHealth::TakeDamage(float damageAmount) {
    if (isDead) return;
    if (EventManager* bus = EventManager::instance.Get()) bus->OnPlayerHurt.Raise();
    health -= damageAmount;
    // With a maximum of 100, a hit that leaves 25 fills the bar to 0.25; a maximum of zero gives
    // an empty bar instead of a division by zero.
    if (platform::UiImage* b = bar.get()) b->SetFillAmount(maxHealth != 0 ? health / maxHealth : 0);
    // An earlier run still waiting would hide the panel in the middle of this hit's display, so it
    // is stopped first.
    if (IsSequenceRunning(healthBarRoutine)) StopSequence(healthBarRoutine);
    healthBarRoutine = StartSequence(HealthBar());
    if (health <= 0) StartSequence(Death());
}

void PlayerHealth::TakeDamageFrom(float damageAmount, const platform::Vector3& source) {
    // Set before the call and cleared after it, because listeners to OnPlayerHurt read it while
    // TakeDamage is running.
    damageSource_ = source;
    TakeDamage(damageAmount);
    damageSource_.reset();
}

platform::Sequence PlayerHealth::HealthBar() {
    if (platform::GameObject* panel = content.get()) panel->SetActive(true);
    // The image clamps its fill to 0..1, so the indicator always reaches the bar (at the latest at empty).
    while (bar && damageIndicator && damageIndicator->fillAmount() > bar->fillAmount()) {
        const float a = damageIndicator->fillAmount() - 0.05f;
        // The fixed 0.05 step guarantees progress where easing alone would only creep closer. From
        // 0.8 towards a bar at 0.5, a frame of 0.05 s gives a = 0.75, t = 0.2 and a new fill of
        // 0.70.
        const float t = std::clamp(4 * platform::Time::deltaTime(), 0.0f, 1.0f);
        damageIndicator->SetFillAmount(a + (bar->fillAmount() - a) * t);
        co_await platform::NextFrame();
    }
    co_await platform::WaitSeconds(kPanelHoldSeconds);
    if (platform::GameObject* panel = content.get()) panel->SetActive(false);
}

platform::Sequence PlayerHealth::Death() {
    isDead = true;
    if (platform::Animator* a = anim.get()) {
        a->SetTrigger(anim_params::kDeath);
        // The layer count bounds the loop as well, so a controller with fewer layers is not asked
        // for one it lacks.
        for (int layer = anim_layers::kArms; layer <= anim_layers::kMelee && layer < a->layerCount(); ++layer)
            a->SetLayerWeight(layer, 0);
    }
    // The arms go limp with the body; the loadout's easing raises the rig again only while a gun is held.
    if (const WeaponClassManager* loadout = gameObject().GetComponent<WeaponClassManager>()) {
        if (platform::Rig* rig = loadout->rig.get()) rig->weight = 0;
    }
    co_await platform::WaitSeconds(kDeathDelay);
    if (EventManager* bus = EventManager::instance.Get()) bus->OnLevelFailed.Raise(kDeathMessage);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PlayerHealth)
