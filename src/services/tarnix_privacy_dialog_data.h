#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace game {

// The parts of a privacy dialog template, for the spawner to style. A template may have no close button.
class TarnixPrivacyDialogData : public platform::Behaviour {
  public:
    platform::Ref<platform::UiImage> Background;
    platform::Ref<platform::UiImage> AcceptButton;
    platform::Ref<platform::Text> AcceptButtonText;
    platform::Ref<platform::Text> LinkButtonText;
    platform::Ref<platform::Text> TitleText;
    platform::Ref<platform::Text> BodyText;
    platform::Ref<platform::UiImage> CloseButton;

    void Describe(platform::Fields& f) override;
};

}  // namespace game
