#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Transform;
}

namespace game {

// A gun's random spread: a half-angle that doubles on the move and halves while aiming, drawn afresh for
// every shot.
class WeaponBloom : public platform::Behaviour {
  public:
    float defaultBoomAngle = 1;  // degrees, standing still at the hip
    float moveBloomMultiplier = 2;
    float aimBloomMultiplier = 0.5f;
    float currentBloom = 0;  // degrees, the last shot's half-angle

    // The barrel's local Euler angles plus an offset drawn uniformly in [-currentBloom, currentBloom] on
    // each axis (x, y, z in that order).
    platform::Vector3 GetBloom(const platform::Transform& barrelPos);
    // Sets currentBloom for a holder in the given stance and returns it.
    float UpdateBloom(bool idle, bool aiming);

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    // The components answering HolderMovement and HolderAim, found among the parents on the first frame;
    // absent ones read as idle and not aiming.
    platform::Ref<platform::Component> movement_;
    platform::Ref<platform::Component> aim_;
};

}  // namespace game
