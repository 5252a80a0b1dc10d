#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <array>
#include <cstddef>

namespace platform {

class Collider;

// The trigger volume ahead of a traffic car ("Detector"): keeps the solid shapes inside it that move (other
// cars, characters, the player) so the AI driver can brake for them. Its own car's shapes, static shapes and
// every trigger volume are left out. The engine sends no leave for a shape that is switched off or destroyed
// inside the volume, so such shapes are dropped when they are read.
//
// The shapes are kept in a fixed array: a crowd in front of the car fills it and the car is blocked all the
// same, and the steady state allocates nothing.
class ObstacleDetector : public Behaviour {
  public:
    static constexpr size_t kCapacity = 32;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Drops what left the world; whether anything is still inside.
    bool Blocked();
    // The distance from this object's origin, along its forward axis, to the near face of the nearest shape
    // inside (by its bounds, never below 0); +infinity when nothing is.
    float NearestAhead();
    // Whether the nearest shape found by the last NearestAhead belongs to a car (which will move on by
    // itself) or is a capsule mover (the player, who goes where the player wants) rather than a character
    // who can be asked to step aside.
    bool nearestIsVehicle() const { return nearestIsVehicle_; }
    bool nearestIsMover() const { return nearestIsMover_; }
    size_t count() const { return count_; }

  protected:
    void OnDisable() override;

  private:
    void Prune();
    bool IsOwn(const Collider& other) const;

    std::array<Ref<Collider>, kCapacity> inside_{};
    size_t count_ = 0;
    bool nearestIsVehicle_ = false;
    bool nearestIsMover_ = false;
};

}  // namespace platform
