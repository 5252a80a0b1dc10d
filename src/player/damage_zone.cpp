/*
 * Hurts a player on entering a trigger volume and then at a fixed interval. The enter and exit
 * notifications count that player's colliders inside, and Update runs the timer for as long as the
 * player is remembered.
 */
#include "player/damage_zone.h"

#include "platform/physics/collider.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "player/player_health.h"

namespace game {

void DamageZone::Describe(platform::Fields& f) {
    f("damage", damage);
    f("interval", interval);
}

void DamageZone::OnTriggerEnter(platform::Collider& other) {
    PlayerHealth* player = other.gameObject().GetComponentInParent<PlayerHealth>();
    if (!player) return;
    if (inside_.get() != player) {
        inside_ = platform::Ref<PlayerHealth>(player);
        shapesInside_ = 0;
    }
    // The first shape sees 0 and goes on to the hit; a second sees 1 and only adds to the count.
    if (shapesInside_++ > 0) return;
    sinceHit_ = 0;
    player->TakeDamage(damage);
}

void DamageZone::OnTriggerExit(platform::Collider& other) {
    PlayerHealth* player = other.gameObject().GetComponentInParent<PlayerHealth>();
    if (!player || player != inside_.get()) return;
    if (--shapesInside_ <= 0) {
        shapesInside_ = 0;
        inside_ = {};
    }
}

void DamageZone::OnDisable() {
    // Deactivated colliders leave without notifications; start clean when enabled again.
    inside_ = {};
    shapesInside_ = 0;
}

void DamageZone::Update() {
    PlayerHealth* player = inside_.get();
    if (!player || interval <= 0) return;
    sinceHit_ += platform::Time::deltaTime();
    if (sinceHit_ >= interval) {
        // Subtracting keeps the remainder: with an interval of 0.5, a timer at 0.52 hits and
        // restarts from 0.02.
        sinceHit_ -= interval;
        player->TakeDamage(damage);
    }
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::DamageZone)
