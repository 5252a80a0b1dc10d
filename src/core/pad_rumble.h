#pragma once

#include "core/instance_slot.h"
#include "platform/input/input_backend.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

// What the player feels through the pad.
enum class RumbleEffect { HitTaken, GunShot, CarCrash, RunDown };

// Makes the pad rumble at what the player feels: a hit taken (the bus's OnPlayerHurt), a shot of the gun
// in hand and a person run down by the player's car (the gun and the car's hit check ask through the
// slot), and the player's car crashing (watched here: its velocity changing by more than a braking car's
// can in one frame). Only while the player plays with the pad and has not switched rumble off ("Rumble" 0);
// one per play scene, on the play screen.
class PadRumble : public platform::Behaviour {
  public:
    static inline InstanceSlot<PadRumble> instance{"PadRumble"};

    float crashSpeedChange = 3;       // m/s of velocity change in one frame that is a crash
    float fullCrashSpeedChange = 12;  // m/s: a crash this hard or harder is felt at full strength
    float crashQuiet = 0.4f;          // real seconds after a crash before the next one is felt
    static constexpr float kLightestCrash = 0.3f;  // strength of a crash just past crashSpeedChange

    // The motors' strengths and length of an effect; `strength` 0..1 scales the motors (a light crash).
    static platform::RumbleRequest Shape(RumbleEffect effect, float strength = 1);
    // Rumbles the pad for `effect` when the pad plays and rumble is on; true when the pad was asked.
    bool Play(RumbleEffect effect, float strength = 1);

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void OnPlayerHurt() { Play(RumbleEffect::HitTaken); }
    void WatchCar();

    platform::Ref<platform::GameObject> car_;
    platform::Vector3 lastVelocity_{0, 0, 0};
    bool haveVelocity_ = false;
    double quietUntil_ = 0;  // real time
};

}  // namespace game
