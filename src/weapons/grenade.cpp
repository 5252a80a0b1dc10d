/*
 * Turns a call to Explode into a single delayed blast. Explode sets fuseLit_ and starts a
 * coroutine, which waits explodeDelay seconds and then runs Blast wherever the grenade lies by
 * then. Blast plays the sound, places the pooled effect, kills and pushes what the sphere query
 * finds, and ends by destroying its own object.
 */
#include "weapons/grenade.h"

#include "core/damageable.h"
#include "core/pool.h"
#include "core/pool_manager.h"
#include "core/sound_manager.h"
#include "core/sound_names.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void Grenade::Explode() {
    // fuseLit_ is not cleared again here, so a second call cannot start a second countdown.
    if (fuseLit_) return;
    fuseLit_ = true;
    StartSequence(ExplodeRoutine());
}

platform::Sequence Grenade::ExplodeRoutine() {
    co_await platform::WaitSeconds(explodeDelay);
    Blast();
}

void Grenade::Blast() {
    const platform::Vector3 centre = transform().position();
    if (SoundManager* sounds = SoundManager::instance.Get())
        sounds->PlayGameplaySound(sound_names::kExplosion);
    if (PoolManager* pools = PoolManager::instance.Get()) {
        if (platform::GameObject* effect = pools->GetObjectFromPool(pool_names::kExplosion))
            effect->transform().SetPositionAndRotation(centre, platform::Quaternion(1, 0, 0, 0));
    }
    // A character with 40 health left is dealt 41, so the damage exceeds what is left at any
    // health.
    for (platform::Collider* shape : platform::Physics::OverlapSphere(centre, explosionRadius, damagables)) {
        platform::GameObject& owner = shape->gameObject();
        // Lethal whatever the health; the later shapes of a character killed here find it dead.
        if (Damageable* health = owner.GetComponentInParent<Damageable>())
            health->TakeDamage(health->RemainingHealth() + 1);
        if (platform::Rigidbody* body = owner.GetComponent<platform::Rigidbody>()) {
            // A kinematic body ignores forces, so it is made dynamic before the push.
            body->isKinematic = false;
            body->AddExplosionForce(explosionForce, centre, explosionRadius, upwardModifier);
        }
    }
    // Kept last, since the steps above still read this object's fields.
    engine().Destroy(gameObject());
}

void Grenade::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("explosionRadius", explosionRadius);
    f("explosionForce", explosionForce);
    f("upwardModifier", upwardModifier);
    f("explodeDelay", explodeDelay);
    f("damagables", damagables);
    f.op("Explode", &Grenade::Explode);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::Grenade)
