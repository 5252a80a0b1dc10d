#include "weapons/lab_launcher.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "weapons/bullet.h"

namespace game {

void LabLauncher::Fire() {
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

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::LabLauncher)
