#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class UiImage;
}

namespace game {

// A short red bar on an oval round the screen centre, on the side the last hit came from (ahead is up, behind
// is down, as seen through the camera), lying along the oval, fading out over `showSeconds`. Hits without a
// known source (a hazard underfoot) show none, as do hits while the player is in a car. A new hit moves the
// mark and starts its fade again.
class HurtDirectionCue : public platform::Behaviour {
  public:
    platform::Ref<platform::UiImage> marker;  // inactive at alpha 0 when idle
    platform::Vector2 radius{560, 300};       // canvas reference units from the centre, across and up
    platform::Vector2 barSize{110, 24};       // reference units, lying across the screen (ahead, behind)
    float showSeconds = 0.9f;                 // game seconds of the fade

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    void OnPlayerHurtRaised();
};

}  // namespace game
