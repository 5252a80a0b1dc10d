#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {
class AudioSource;
class GameObject;
class Slider;
}  // namespace platform

namespace game {

// The pause menu's pages: the music and sound sliders (applied at once and saved), and the ways out of the
// level, home to the menu or the same level again. Opening and closing the menu, and with it stopping time,
// is the job of the pop-up (UIPanel) on the same object; Escape on a desktop (or a pad's Start) opens and
// closes it, and a window that loses focus opens it. Without authored audio sources the scene's sound
// manager's are used.
class TouchLayoutEditor;
class UIPanel;

class PauseController : public platform::Behaviour {
  public:
    std::vector<platform::Ref<platform::GameObject>> panels;  // page 0 is shown first
    platform::Ref<platform::AudioSource> musicSource;
    platform::Ref<platform::AudioSource> soundSource;
    platform::Ref<platform::Slider> musicSlider;    // 0..1
    platform::Ref<platform::Slider> soundSlider;    // 0..1
    platform::Ref<TouchLayoutEditor> layoutEditor;  // optional: the layout mode opened from the settings page

    void SetMusicVolume();
    void SetSoundVolume();
    void ShowPanel(int index);
    void Home();
    void Restart();

    // True once Home or Restart has asked for a scene: later presses, and the end of a level meanwhile, ask
    // for nothing more.
    bool leaving() const { return leaving_; }

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void Leave(const std::string& scene);
    // Another pop-up of the play screen that has stopped the game, or nullptr.
    UIPanel* OtherPopUpHoldsTheGame() const;

    platform::Ref<UIPanel> menu_;  // the pop-up holding the pages
    bool leaving_ = false;
    bool reportedBadPage_ = false;
};

}  // namespace game
