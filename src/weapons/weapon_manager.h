#pragma once

#include "platform/scene/ref.h"
#include "weapons/weapon_base_class.h"

namespace platform {
class Light;
class ParticleSystem;
}  // namespace platform

namespace game {

class HolderActions;
class HolderAim;
class WeaponAmmo;
class WeaponBloom;
class WeaponRecoil;

// A gun of the loadout. While it is in hand it decides every frame whether to fire: the fire interval has
// passed, no reload or swap is running, the magazine is not empty (an empty one asks for a reload by
// itself) and the fire button or the middle mouse button is held. A shot turns the barrel to the aim point,
// adds spread, plays the sound, kicks the recoil, spends a cartridge and launches bulletsPerShot pooled
// bullets along one direction.
class WeaponManager : public WeaponBaseClass {
  public:
    float fireRate = 0.1f;  // seconds between shots
    bool semiAuto = false;  // every gun fires while the button is held; kept for content
    float fireRateTimer = 0;
    platform::Ref<platform::GameObject> barrelPos;
    float bulletVelocity = 20;
    int bulletsPerShot = 1;
    platform::Ref<HolderAim> aim;
    platform::Ref<WeaponAmmo> ammo;
    platform::Ref<WeaponBloom> bloom;
    platform::Ref<HolderActions> actions;
    platform::Ref<WeaponRecoil> recoil;
    platform::Ref<platform::Light> muzzleFlashLight;
    platform::Ref<platform::ParticleSystem> muzzleFlashParticles;
    float lightIntensity = 1;
    float lightReturnSpeed = 20;
    platform::Ref<platform::GameObject> leftHandTarget;
    platform::Ref<platform::GameObject> leftHandHint;
    float enemyKickbackForce = 100;
    bool fireButtonDown = false;
    float lastSphereCastTime = 0;  // game seconds of the last alert

    void OnAttackButtonDown() override { fireButtonDown = true; }
    void OnAttackButtonUp() override { fireButtonDown = false; }
    // Takes the magazine, the audio source and the recoil from this object and hands the loadout's recoil
    // marker to the recoil.
    void GetComponents();
    WeaponAmmo* Magazine() override;
    LeftHandGrip LeftHand() const override { return {leftHandTarget, leftHandHint}; }
    bool ShouldFire();
    void Fire();
    void TriggerMuzzleFlash();

    // Most bullets one shot launches (each is a pooled object and a physics body).
    static constexpr int kMaxBulletsPerShot = 1000;

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  protected:
    void OnEnable() override;
    // A gun put away while its button is held (swapped out, the player into a car) never hears the release:
    // it must not come back firing by itself.
    void OnDisable() override {
        WeaponBaseClass::OnDisable();
        fireButtonDown = false;
    }
    void Start() override;
    void Update() override;
};

}  // namespace game
