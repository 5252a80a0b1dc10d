#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <cstdint>

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

// A pooled projectile. It flies as a physics body; its first collision damages a character (shapes tagged
// "NPC"), pushes the body part of a dead one and places blood, or places a hole and sparks on anything
// else; then it goes back to the "Bullet" pool. One that hits nothing goes back timeToDestroy seconds after
// its flight began.
//
// Each activation is a new flight with its own expiry clock. A flight that ended (by a hit or by its expiry)
// can no longer return the object, so a bullet is never handed back twice and a later flight of the same
// object is never cut short by an earlier one's timer.
class Bullet : public platform::Behaviour {
  public:
    float timeToDestroy = 3;  // seconds
    platform::Ref<platform::Rigidbody> rb;
    float damage = 0;
    float kickbackForce = 0;
    platform::Vector3 dir{0, 0, 1};

    // Takes one bullet from the "Bullet" pool, puts it at the barrel's pose and gives it an impulse of
    // `impulse` along the barrel's forward axis. nullptr when the pool gave nothing.
    static Bullet* FireFromPool(const platform::Transform& barrel, float impulse, float damage,
                                float kickback);
    // Starts a flight from where the bullet stands, along `direction`. The body's old motion is dropped
    // first: a bullet that expired in flight comes back from the pool still moving.
    void Launch(const platform::Vector3& direction, float impulse, float damage, float kickback);
    void ReturnToPool();

    bool inFlight() const { return inFlight_; }
    uint64_t flight() const { return flight_; }

    void Describe(platform::Fields& f) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

  private:
    void HitCharacter(const platform::Collision& collision);
    void HitSurface(const platform::Collision& collision);

    uint64_t flight_ = 0;
    double flightStart_ = 0;  // game seconds
    bool inFlight_ = false;
};

}  // namespace game
