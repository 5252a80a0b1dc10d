#pragma once

#include "platform/scene/behaviour.h"
#include "platform/sequence/sequence.h"

namespace game {

// A short slow-motion moment when a car runs somebody down: on OnTriggerSlowmo the global time scale eases
// down to slowMotionTimeScale, holds there, and eases back to the scale the scene started with. Its own
// timing is real time, so it runs the same at any time scale, even 0. One per play scene.
//
// A transition writes the time scale on every frame it runs, whatever else set it meanwhile (a pause panel
// opened during the ease is overwritten by the next step).
class SlowmoManager : public platform::Behaviour {
  public:
    float slowMotionDuration = 0.5f;     // real seconds held at the slow scale
    float slowMotionTimeScale = 0.2f;    // the slow time scale
    float transitionInDuration = 0.15f;  // real seconds of the ease into slow motion
    float transitionOutDuration = 0.5f;  // real seconds of the ease back
    bool isSlowMotionActive = false;
    float originalTimeScale = 1;  // read on the first frame

    // A hit while a moment runs neither restarts nor extends it; with slow motion switched off in the
    // settings ("SlowMotion" 0) a hit leaves the time scale alone.
    void TriggerSlowMotion();

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    platform::Sequence SlowMotion();
    platform::Sequence Transition(float target, float duration);
};

}  // namespace game
