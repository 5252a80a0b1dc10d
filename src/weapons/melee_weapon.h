#pragma once

#include "platform/math/types.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"
#include "weapons/weapon_base_class.h"

namespace platform {
class Camera;
}

namespace game {

// The bat. The fire button starts the swing on layer 2; the swing's hit frame (the MeleeAttack clip event)
// sweeps a sphere from the camera through the screen centre and the first shape met takes the damage.
class MeleeWeapon : public WeaponBaseClass {
  public:
    float range = 2;
    platform::LayerMask targetMask{};
    platform::Vector2 screenCentre{0, 0};  // whole pixels, taken once on the first frame
    platform::Ref<platform::Camera> mainCam;

    static constexpr float kSweepRadius = 1;

    void OnAttackButtonDown() override { Attack(); }
    void OnAttackButtonUp() override {}
    void Attack();
    // The stroke: "Bat Hit" when the sweep meets anything, damage when that is a character.
    void DealDamage() override;

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
};

}  // namespace game
