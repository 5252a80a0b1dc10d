/*
 * Splits a bat stroke in two: Attack raises the animation, and DealDamage, called at the hit
 * frame, does the sweep and the damage. Start has to run before DealDamage, because it supplies
 * the camera and the screen point from which the ray is built.
 */
#include "weapons/melee_weapon.h"

#include "core/anim_params.h"
#include "core/damageable.h"
#include "core/sound_manager.h"
#include "core/sound_names.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "weapons/weapon_class_manager.h"

namespace game {

void MeleeWeapon::Start() {
    if (!weaponClass) weaponClass = gameObject().GetComponentInParent<WeaponClassManager>();
    // Halved before the cast to stay on whole pixels: a width of 1365 gives 682, not 682.5.
    screenCentre = platform::Vector2(static_cast<float>(engine().screenWidth() / 2),
                                     static_cast<float>(engine().screenHeight() / 2));
    mainCam = platform::Camera::MainOf(engine());
}

void MeleeWeapon::Attack() {
    const WeaponClassManager* loadout = weaponClass.get();
    platform::Animator* anim = loadout ? loadout->anim.get() : nullptr;
    // Without an animator no swing starts, so no damage is dealt from here either.
    if (!anim) return;
    anim->SetLayerWeight(anim_layers::kActions, 1);
    anim->SetTrigger(anim_params::kMeleeAttack);
}

void MeleeWeapon::DealDamage() {
    const platform::Camera* cam = mainCam.get();
    if (!cam) return;
    const platform::Ray ray = cam->ScreenPointToRay(screenCentre);
    platform::RaycastHit hit;
    // A sweep that meets nothing on targetMask returns before the sound, so a miss is silent.
    if (!platform::Physics::SphereCast(ray.origin, kSweepRadius, ray.direction, &hit, range, targetMask))
        return;
    if (hit.collider) {
        // The shape struck may be a body part, so the health is looked for up the hierarchy as
        // well.
        if (Damageable* health = hit.collider->gameObject().GetComponentInParent<Damageable>())
            health->TakeDamage(damage);
    }
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayGameplaySound(sound_names::kBatHit);
}

void MeleeWeapon::Describe(platform::Fields& f) {
    WeaponBaseClass::Describe(f);
    f("range", range);
    f("targetMask", targetMask);
    f("screenCentre", screenCentre);
    f("mainCam", mainCam);
    f.op("Attack", &MeleeWeapon::Attack);
    f.op("DealDamage", &MeleeWeapon::DealDamage);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::MeleeWeapon)
