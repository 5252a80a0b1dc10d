/*
 * Runs a gun from trigger to bullet. Button events only set fireButtonDown; each Update first dims
 * the muzzle light, then asks ShouldFire and, on a yes, calls Fire. Fire resets the timer that
 * ShouldFire advances and spends the ammo it checks. Sibling components supply magazine, spread
 * and recoil, while those on the holder supply the aim point and say whether the hands are free.
 */
#include "weapons/weapon_manager.h"

#include "core/pad_rumble.h"
#include "platform/input/input.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "weapons/bullet.h"
#include "weapons/holder_actions.h"
#include "weapons/holder_aim.h"
#include "weapons/weapon_ammo.h"
#include "weapons/weapon_bloom.h"
#include "weapons/weapon_class_manager.h"
#include "weapons/weapon_recoil.h"

#include <algorithm>

namespace game {

// The base step comes first because GetComponents reads the weaponClass it finds.
void WeaponManager::OnEnable() {
    WeaponBaseClass::OnEnable();
    if (!recoil) GetComponents();
}

void WeaponManager::GetComponents() {
    ammo = gameObject().GetComponent<WeaponAmmo>();
    audioSource = gameObject().GetComponent<platform::AudioSource>();
    recoil = gameObject().GetComponent<WeaponRecoil>();
    if (WeaponRecoil* r = recoil.get()) {
        if (const WeaponClassManager* loadout = weaponClass.get())
            r->recoilFollowPos = loadout->recoilFolloPos;
    }
}

// Can be asked before this gun was ever enabled, so it fetches the components itself if any is
// still unset.
WeaponAmmo* WeaponManager::Magazine() {
    if (!ammo || !audioSource) GetComponents();
    return ammo.get();
}

void WeaponManager::Start() {
    aim = gameObject().GetComponentInParent<HolderAim>();
    bloom = gameObject().GetComponent<WeaponBloom>();
    actions = gameObject().GetComponentInParent<HolderActions>();
    // Starts with the interval already served, so the first shot need not wait.
    fireRateTimer = fireRate;
}

void WeaponManager::Update() {
    // The flash is lit by each shot and dies away within a few frames.
    if (platform::Light* l = muzzleFlashLight.get(); l && l->intensity > 0) {
        // With the defaults and dt 0.02, k is 0.4 and the light goes 1, 0.6, 0.36. Multiplying
        // alone would never reach 0, so anything below 1% of lightIntensity is cut to 0, which
        // also ends this branch.
        const float k = std::clamp(lightReturnSpeed * platform::Time::deltaTime(), 0.0f, 1.0f);
        const float dimmed = l->intensity * (1 - k);
        l->intensity = dimmed < 0.01f * lightIntensity ? 0 : dimmed;
    }
    if (ShouldFire()) Fire();
}

// Has side effects, so call it once per frame: it advances the timer and may start a reload. The
// button is tested last, so an empty magazine asks for a reload even when nobody is pressing fire.
bool WeaponManager::ShouldFire() {
    fireRateTimer += platform::Time::deltaTime();
    if (fireRateTimer < fireRate) return false;
    HolderActions* holder = actions.get();
    if (holder && holder->HandsBusy()) return false;
    // Comes after the busy test so that a running reload is not requested again. A gun without a
    // WeaponAmmo skips this and fires without counting cartridges.
    if (const WeaponAmmo* m = ammo.get(); m && m->currentAmmo == 0) {
        if (holder) holder->StartReload();
        return false;
    }
    if (fireButtonDown) return true;
    return engine().Service<platform::Input>().GetMouseButton(2);
}

void WeaponManager::Fire() {
    fireRateTimer = 0;
    platform::GameObject* barrel = barrelPos.get();
    platform::Transform& muzzle = barrel ? barrel->transform() : transform();
    // Aiming must precede the spread, since LookAt sets the rotation that GetBloom adds its
    // offsets to.
    if (const HolderAim* a = aim.get()) {
        if (const platform::GameObject* target = a->AimPoint()) muzzle.LookAt(target->transform().position());
    }
    if (WeaponBloom* b = bloom.get()) muzzle.SetLocalEulerAngles(b->GetBloom(muzzle));
    if (platform::AudioSource* source = audioSource.get()) source->PlayOneShot(weaponSound);
    TriggerMuzzleFlash();
    if (WeaponRecoil* r = recoil.get()) r->TriggerRecoil();
    // One cartridge per shot, however many bullets the loop below launches.
    if (WeaponAmmo* m = ammo.get()) m->currentAmmo -= 1;
    if (PadRumble* rumble = PadRumble::instance.TryGet()) rumble->Play(RumbleEffect::GunShot);
    for (int i = 0; i < bulletsPerShot; ++i) {
        // The first bullet that cannot be launched ends the shot; the cartridge stays spent.
        if (!Bullet::FireFromPool(muzzle, bulletVelocity, damage, enemyKickbackForce)) break;
    }
    const float now = static_cast<float>(platform::Time::time());
    // Limits alerts to one per game second: of shots at 5.0, 5.5 and 6.0, the first and last raise
    // one.
    if (now >= lastSphereCastTime + 1) {
        AlertNearbyNPCs();
        lastSphereCastTime = now;
    }
}

void WeaponManager::TriggerMuzzleFlash() {
    if (platform::ParticleSystem* p = muzzleFlashParticles.get()) p->Play();
    // Set rather than added, so rapid shots do not build up brightness.
    if (platform::Light* l = muzzleFlashLight.get()) l->intensity = lightIntensity;
}

void WeaponManager::Describe(platform::Fields& f) {
    WeaponBaseClass::Describe(f);
    f("fireRate", fireRate);
    f("semiAuto", semiAuto);
    f("fireRateTimer", fireRateTimer);
    f("barrelPos", barrelPos);
    f("bulletVelocity", bulletVelocity);
    f("bulletsPerShot", bulletsPerShot);
    f("aim", aim);
    f("ammo", ammo);
    f("bloom", bloom);
    f("actions", actions);
    f("recoil", recoil);
    f("muzzleFlashLight", muzzleFlashLight);
    f("muzzleFlashParticles", muzzleFlashParticles);
    f("lightIntensity", lightIntensity);
    f("lightReturnSpeed", lightReturnSpeed);
    f("leftHandTarget", leftHandTarget);
    f("leftHandHint", leftHandHint);
    f("enemyKickbackForce", enemyKickbackForce);
    f("fireButtonDown", fireButtonDown);
    f("lastSphereCastTime", lastSphereCastTime);
    f.op("Fire", &WeaponManager::Fire);
    f.op("TriggerMuzzleFlash", &WeaponManager::TriggerMuzzleFlash);
}

bool WeaponManager::Validate(std::vector<std::string>& errors) const {
    // The limit is enforced here only; the loop in Fire runs bulletsPerShot as given.
    return platform::CheckCountLimit(errors, "bulletsPerShot", bulletsPerShot, kMaxBulletsPerShot);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::WeaponManager)
