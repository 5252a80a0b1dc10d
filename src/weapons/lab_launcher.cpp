/*
 * Fires a burst by calling Bullet::FireFromPool bulletsPerShot times, with this object's transform
 * as the barrel.
 */
#include "weapons/lab_launcher.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/fields.h"
#include "weapons/bullet.h"

namespace game {

void LabLauncher::Fire() {
    // Counts calls, not bullets: a call with bulletsPerShot at 5 adds 1, even when the pool gives
    // nothing.
    ++shotsFired;
    for (int i = 0; i < bulletsPerShot; ++i)
        Bullet::FireFromPool(transform(), bulletVelocity, damage, enemyKickbackForce);
}

void LabLauncher::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("bulletVelocity", bulletVelocity);
    f("damage", damage);
    f("enemyKickbackForce", enemyKickbackForce);
    f("bulletsPerShot", bulletsPerShot);
    f("shotsFired", shotsFired);
    f.op("Fire", &LabLauncher::Fire);
}

// Bounds the loop in Fire, whose cost grows with bulletsPerShot.
bool LabLauncher::Validate(std::vector<std::string>& errors) const {
    return platform::CheckCountLimit(errors, "bulletsPerShot", bulletsPerShot, kMaxBulletsPerShot);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::LabLauncher)
