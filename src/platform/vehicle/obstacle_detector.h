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
// Each shape's course is followed from step to step (the middle of its bounds, and how fast that moves), so
// the driver can tell a person walking into the road from one waiting on the kerb.
//
// The shapes are kept in a fixed array: a crowd in front of the car fills it and the car is blocked all the
// same, and the steady state allocates nothing. A character counts once per bone, so the array holds a few
// dozen people.
class ObstacleDetector : public Behaviour {
  public:
    static constexpr size_t kCapacity = 96;

    // One shape inside, as of the last Track.
    struct Seen {
        Ref<Collider> shape;
        Vector3 centre{0};    // the middle of its bounds
        Vector3 halfSize{0};  // half its bounds' size
        Vector3 velocity{0};  // m/s, smoothed over a few steps; zero until it has been seen twice
        bool tracked = false;
        bool vehicle = false;  // belongs to a car, which moves on by itself
        bool mover = false;    // a capsule mover (the player), who goes where the player wants
    };

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Drops what left the world; whether anything is still inside.
    bool Blocked();
    // Drops what left the world and brings every shape's place and speed up to date, `dt` seconds after the
    // last call. Call it once a step before reading the shapes.
    void Track(float dt);
    size_t count() const { return count_; }
    const Seen& seen(size_t i) const { return inside_[i]; }

  protected:
    void OnDisable() override;

  private:
    void Prune();
    void Remove(size_t i);
    bool IsOwn(const Collider& other) const;

    std::array<Seen, kCapacity> inside_{};
    size_t count_ = 0;
};

}  // namespace platform
