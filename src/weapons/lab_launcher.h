#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// A stand-alone barrel for test ranges and scenario scripts: each Fire launches bulletsPerShot pooled
// bullets from this object's pose along its forward axis, the way a gun's shot does, without a player.
class LabLauncher : public platform::Behaviour {
  public:
    float bulletVelocity = 2;  // impulse per bullet
    float damage = 25;
    float enemyKickbackForce = 100;
    int bulletsPerShot = 1;
    int shotsFired = 0;

    void Fire();
    // Most bullets one shot launches (each is a pooled object and a physics body).
    static constexpr int kMaxBulletsPerShot = 1000;

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
};

}  // namespace game
