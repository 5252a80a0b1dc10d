/*
 * Smooths recoil in two stages: TriggerRecoil shifts an offset, and each frame Ease shrinks that
 * offset, moves a second value towards it and writes the result to the marker's local z.
 */
#include "weapons/weapon_recoil.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

#include <algorithm>

namespace game {

void WeaponRecoil::Update() {
    Ease(platform::Time::deltaTime());
}

void WeaponRecoil::Ease(float dt) {
    // Clamping stops long frames from overshooting. With the defaults and dt 0.02, an offset of -1
    // becomes -0.6 and the marker moves from 0 to -0.12, then to -0.168 as the offset reaches
    // -0.36.
    const float k1 = std::clamp(returnSpeed * dt, 0.0f, 1.0f);
    const float k2 = std::clamp(kickBackSpeed * dt, 0.0f, 1.0f);
    currentRecoilPosition *= 1 - k1;
    // Follows the offset as it is after this frame's return, not before.
    finalRecoilPosition += (currentRecoilPosition - finalRecoilPosition) * k2;
    if (platform::GameObject* marker = recoilFollowPos.get())
        marker->transform().SetLocalPosition({0, 0, finalRecoilPosition});
}

void WeaponRecoil::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("recoilFollowPos", recoilFollowPos);
    f("kickBackAmount", kickBackAmount);
    f("kickBackSpeed", kickBackSpeed);
    f("returnSpeed", returnSpeed);
    f("currentRecoilPosition", currentRecoilPosition);
    f("finalRecoilPosition", finalRecoilPosition);
    f.op("TriggerRecoil", &WeaponRecoil::TriggerRecoil);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::WeaponRecoil)
