#include "weapons/bullet.h"

#include "core/damageable.h"
#include "core/pool.h"
#include "core/pool_manager.h"
#include "core/tag_names.h"
#include "platform/log/log.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "weapons/impact_effects.h"

namespace game {

using platform::Vector3;

Bullet* Bullet::FireFromPool(const platform::Transform& barrel, float impulse, float damage, float kickback) {
    PoolManager* pools = PoolManager::instance.Get();
    if (!pools) return nullptr;
    platform::GameObject* obj = pools->GetObjectFromPool(pool_names::kBullet);
    if (!obj) return nullptr;
    Bullet* bullet = obj->GetComponent<Bullet>();
    if (!bullet) {
        platform::Log::Error("{}: the \"Bullet\" pool's object has no Bullet behaviour", obj->Path());
        return nullptr;
    }
    obj->transform().SetPositionAndRotation(barrel.position(), barrel.rotation());
    bullet->Launch(barrel.forward(), impulse, damage, kickback);
    return bullet;
}

void Bullet::OnEnable() {
    ++flight_;
    flightStart_ = platform::Time::time();
    inFlight_ = true;
}

void Bullet::OnDisable() {
    inFlight_ = false;
}

void Bullet::Launch(const Vector3& direction, float impulse, float hitDamage, float kickback) {
    damage = hitDamage;
    kickbackForce = kickback;
    dir = direction;
    if (platform::Rigidbody* body = rb.get()) {
        // The body is put where the bullet now stands: it comes back from the pool where it last stopped.
        body->SetPosition(transform().position());
        body->SetRotation(transform().rotation());
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
        body->AddForce(direction * impulse, platform::ForceMode::Impulse);
    }
}

void Bullet::Update() {
    // Only the running flight's own clock is read here: a bullet put away gets no frame steps, and the next
    // activation starts the clock again.
    if (inFlight_ && platform::Time::time() - flightStart_ >= timeToDestroy) ReturnToPool();
}

void Bullet::OnCollisionEnter(const platform::Collision& collision) {
    // Several contacts can arrive in one step; only the first one of a flight is a hit.
    if (!inFlight_ || !collision.gameObject) return;
    if (collision.gameObject->CompareTag(tag_names::kNPC))
        HitCharacter(collision);
    else
        HitSurface(collision);
    if (platform::Rigidbody* body = rb.get()) {
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
    }
    ReturnToPool();
}

void Bullet::HitCharacter(const platform::Collision& collision) {
    platform::GameObject& struck = *collision.gameObject;
    if (Damageable* health = struck.GetComponentInParent<Damageable>()) {
        health->TakeDamage(damage);
        // Dead now or before: the body part is a ragdoll bone and takes the push.
        if (health->RemainingHealth() < 0) {
            if (platform::Rigidbody* part = struck.GetComponent<platform::Rigidbody>())
                part->AddForce(dir * kickbackForce, platform::ForceMode::Impulse);
        }
    }
    const platform::ContactPoint& contact = collision.GetContact(0);
    ImpactEffects::PlaceOnSurface(pool_names::kBlood, contact.point, contact.normal);
}

void Bullet::HitSurface(const platform::Collision& collision) {
    const platform::ContactPoint& contact = collision.GetContact(0);
    ImpactEffects::PlaceOnSurface(pool_names::kBulletHole, contact.point, contact.normal);
    ImpactEffects::PlaceOnSurface(pool_names::kSpark, contact.point, contact.normal);
}

void Bullet::ReturnToPool() {
    // A flight ends once: whichever of the hit and the expiry comes first hands the bullet back.
    if (!inFlight_) return;
    inFlight_ = false;
    if (PoolManager* pools = PoolManager::instance.Get())
        pools->ReturnObjectToPool(pool_names::kBullet, &gameObject());
}

void Bullet::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("timeToDestroy", timeToDestroy);
    f("rb", rb);
    f("damage", damage);
    f("kickbackForce", kickbackForce);
    f("dir", dir);
    f.op("ReturnToPool", &Bullet::ReturnToPool);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::Bullet)
