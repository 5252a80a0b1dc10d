#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/tween/ease.h"

namespace platform {
class GameObject;
class UiImage;
}  // namespace platform

namespace game {

// A pop-up over the play screen: a dimming background fades in while the content grows from nothing, and a
// pausing panel stops game time once it has finished opening. The transition lasts `transitionTime` frames'
// worth of the frame in which it starts, so it is over almost at once.
class UIPanel : public platform::Behaviour {
  public:
    float transitionTime = 1;  // multiplier of the calling frame's delta time
    float bgOpacity = 0.6f;    // 0..1, the background's alpha while open
    platform::Ref<platform::UiImage> bg;
    platform::Ref<platform::GameObject> content;
    platform::Ease easeType = platform::Ease::OutBack;

    void Show(bool pauseTime);
    void Hide();
    // At once, without tweens: what the panel looks like open, and closed.
    void ShowPanelEditor();
    void HidePanelEditor();

    // True from a pausing Show until the matching Hide; the pause menu and the time keepers read it.
    bool pausing() const { return pausing_; }

    void Describe(platform::Fields& f) override;

  protected:
    void LateUpdate() override;

  private:
    float TransitionSeconds() const;
    void Pause();
    void KillTransitions();

    bool pausing_ = false;
    bool paused_ = false;  // a pausing panel that has finished opening
};

}  // namespace game
