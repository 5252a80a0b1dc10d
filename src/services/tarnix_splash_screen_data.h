#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace game {

// The parts of a splash screen template, for the splash manager to style and drive.
class TarnixSplashScreenData : public platform::Behaviour {
  public:
    platform::Ref<platform::Slider> LoadingBar;
    platform::Ref<platform::UiImage> ProgressFillBar;
    platform::Ref<platform::UiImage> ProgressBGBar;
    platform::Ref<platform::Text> ProgressBarText;
    platform::Ref<platform::UiImage> Background;
    platform::Ref<platform::UiImage> Logo;

    void Describe(platform::Fields& f) override;
};

}  // namespace game
