#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace game {

// Kicks the loadout's recoil marker back along its local forward axis on each shot and eases it home:
// the offset decays towards 0 and the marker follows the offset smoothly.
class WeaponRecoil : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> recoilFollowPos;  // handed over by the gun
    float kickBackAmount = -1;                            // added per shot (negative: backwards)
    float kickBackSpeed = 10;                             // per second, how fast the marker follows
    float returnSpeed = 20;                               // per second, how fast the offset returns to 0
    float currentRecoilPosition = 0;
    float finalRecoilPosition = 0;

    void TriggerRecoil() { currentRecoilPosition += kickBackAmount; }
    // One frame of easing over dt seconds; Update runs it with the frame's time.
    void Ease(float dt);

    void Describe(platform::Fields& f) override;

  protected:
    void Update() override;
};

}  // namespace game
