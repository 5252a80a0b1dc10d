#pragma once

#include "core/accessibility_settings.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Text;
}

namespace game {

// The settings panel's ACCESS tab: left-handed play (the touch controls mirrored), the touch layout back
// to its default, slow motion on or off, the colour-blind safe HUD and the HUD's text size. Each press
// applies and saves at once; play scenes read the saved values when they start. The touch layout itself
// is edited in play, from the pause menu, over the real controls.
class AccessSettingsController : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> leftHandedTxt;   // "ON" / "OFF"
    platform::Ref<platform::Text> layoutTxt;       // "RESET" while a control was moved, else "DEFAULT"
    platform::Ref<platform::Text> slowMotionTxt;   // "ON" / "OFF"
    platform::Ref<platform::Text> colourBlindTxt;  // "ON" / "OFF"
    platform::Ref<platform::Text> textSizeTxt;     // "SMALL" / "NORMAL" / "LARGE"
    AccessibilitySettings settings;
    bool leftHanded = false;

    void ChangeLeftHanded();
    void ResetTouchLayout();
    void ChangeSlowMotion();
    void ChangeColourBlind();
    void ChangeTextSize();

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    void Show();
};

}  // namespace game
