#pragma once

#include "core/look_settings.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class GameObject;
class Slider;
class Text;
}  // namespace platform

namespace game {

// The settings panels of the menu: the driving control scheme (buttons, tilt, steering wheel), the graphics
// quality level, the music and sound levels, each with a slider and an on/off toggle, and the look settings
// (touch and pad sensitivity, inverted vertical look, hold- or toggle-to-aim, the pad's rumble). Every change
// is applied at
// once and saved; the menu's first frame reads them back.
class SettingsController : public platform::Behaviour {
  public:
    std::vector<platform::Ref<platform::GameObject>> panels;
    std::vector<platform::Ref<platform::GameObject>> controlsSelected;  // one marker per scheme, in order
    platform::Ref<platform::Text> controlsTxt;
    std::vector<platform::Ref<platform::GameObject>> graphicsSelected;  // one marker per quality level
    platform::Ref<platform::AudioSource> musicSource;
    platform::Ref<platform::AudioSource> mainSource;
    platform::Ref<platform::Text> musicTxt;
    std::vector<platform::Ref<platform::AudioSource>> sound;  // the first also plays PlayClickSound
    platform::Ref<platform::Text> soundTxt;
    platform::Ref<platform::Slider> musicSlider;
    platform::Ref<platform::Slider> soundSlider;
    platform::Ref<platform::Text> touchSensitivityTxt;
    platform::Ref<platform::Text> padSensitivityTxt;
    platform::Ref<platform::Text> invertLookTxt;
    platform::Ref<platform::Text> aimModeTxt;
    platform::Ref<platform::Text> rumbleTxt;
    LookSettings look;

    // Class-wide: they outlive the menu scene; each menu's first frame derives them again from the save.
    static inline bool musicOn = false;
    static inline bool soundOn = false;
    static inline int controlIndex = 0;

    // The text shown for a scheme index: "BUTTONS", "TILT", "WHEEL"; nullptr past the table.
    static const char* SchemeText(int index);

    void ShowPanel(int index);
    void ChangeBtnControls();
    void SelectGraphics(int graphicsIndex);
    void SetMusicVolume();
    void ChangeBtnMusic();
    void SetSoundVolume();
    void ChangeBtnSound();
    void PlayClickSound();
    void ChangeTouchSensitivity();
    void ChangePadSensitivity();
    void ChangeInvertLook();
    void ChangeAimMode();
    void ChangeRumble();

    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;

  private:
    void SelectControls(int index);
    void ShowLook();
    // Shows marker `index` of `markers` and hides the rest; an index outside the list shows none.
    static void Mark(const std::vector<platform::Ref<platform::GameObject>>& markers, int index);
};

}  // namespace game
