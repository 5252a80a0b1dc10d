#pragma once

#include "platform/render/display_mode.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Text;
}

namespace game {

// The settings panel's DISPLAY page: the window's mode, its resolution, a frame-rate cap and vsync. Each
// press changes the window before the next frame and saves that one setting; the page shows what the
// window does now, which after `--windowed` or `--size` is the command line's choice for this run.
class DisplaySettingsController : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> modeTxt;        // "WINDOWED" / "BORDERLESS" / "FULLSCREEN"
    platform::Ref<platform::Text> resolutionTxt;  // "1920 x 1080"; "DESKTOP" while borderless
    platform::Ref<platform::Text> frameRateTxt;   // "OFF" / "60 FPS"
    platform::Ref<platform::Text> vsyncTxt;       // "ON" / "OFF"

    void ChangeWindowMode();
    // A borderless window covers the desktop at the desktop's own size: the row steps nothing then.
    void ChangeResolution();
    void ChangeFrameRateCap();
    void ChangeVSync();

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    // The window can change without the page (the fullscreen key): the page follows.
    void Update() override;

  private:
    // The window as it will be after the changes asked for so far.
    platform::DisplayMode Wanted();
    void Request(const platform::DisplayMode& mode);
    void Show();

    platform::DisplayMode shown_;
};

}  // namespace game
