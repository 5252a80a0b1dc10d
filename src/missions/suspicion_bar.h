#pragma once

#include "platform/render/gradient.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Slider;
class UiImage;
}  // namespace platform

namespace game {

// A stand-alone suspicion meter for a display that is handed a distance: every frame it shows the reading
// for `currentDistance` on the slider and colours the handle to match. Nothing in the game feeds it; a scene
// that uses it writes `currentDistance` itself.
class SuspicionBar : public platform::Behaviour {
  public:
    platform::Ref<platform::Slider> suspicionBar;
    platform::Ref<platform::UiImage> sliderHandle;
    platform::Gradient suspicionGradient;  // rebuilt on the first frame
    float maxDistance = 0;                 // metres
    float minDistance = 0;                 // metres
    float currentDistance = 0;             // metres: the input

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
