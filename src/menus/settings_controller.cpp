/*
 * Applies the menu's settings and saves them as they change. Start puts the saved volumes into the
 * sliders and then runs the ordinary setters, so loading and changing share one path; controls and
 * graphics likewise go through SelectControls and SelectGraphics. The look buttons each change one
 * value in `look`, save it and redraw through ShowLook. musicOn, soundOn and controlIndex are
 * static, so Start has to derive them before a toggle can flip the right state.
 */
#include "menus/settings_controller.h"

#include "core/pref_keys.h"
#include "menus/data_controller.h"
#include "menus/settings_row.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/quality_settings.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/driving_input_mode.h"

#include <array>
#include <cstdio>

namespace game {
namespace {

// A row's position in the table is the control index that gets saved, so reordering the rows would
// change what existing saves mean.
struct ControlScheme {
    const char* text;
    platform::DrivingInputMode mode;
};

// The schemes the driving controls know; markers past these are saved and marked but change nothing else.
constexpr std::array<ControlScheme, 3> kSchemes{{
    {"BUTTONS", platform::DrivingInputMode::Buttons},
    {"TILT", platform::DrivingInputMode::Tilt},
    {"WHEEL", platform::DrivingInputMode::SteeringWheel},
}};

float SliderValue(const platform::Ref<platform::Slider>& slider) {
    return slider ? slider->value() : 0.0f;
}

// %g drops trailing zeros: 1.0 shows as "1x" and 1.5 as "1.5x". Its six significant digits fit in
// the 16 bytes even with a sign and an exponent.
void SetSensitivityLabel(const platform::Ref<platform::Text>& label, float sensitivity) {
    char text[16];
    std::snprintf(text, sizeof text, "%gx", static_cast<double>(sensitivity));
    SettingsRow::Show(label, text);
}

}  // namespace

// The table has three rows, so 2 gives "WHEEL" while 3 and -1 give nullptr, which a caller must
// test for before using the text.
const char* SettingsController::SchemeText(int index) {
    return index >= 0 && static_cast<size_t>(index) < kSchemes.size() ? kSchemes[index].text : nullptr;
}

// The sliders are filled before SetMusicVolume and SetSoundVolume run, because those read the
// level from the slider and save it. In the other order the slider's authored value would
// overwrite the saved volume.
void SettingsController::Start() {
    if (platform::Slider* s = musicSlider.get()) s->SetValueWithoutNotify(DataController::GetMusicVolume());
    if (platform::Slider* s = soundSlider.get()) s->SetValueWithoutNotify(DataController::GetSoundVolume());
    SetMusicVolume();
    SetSoundVolume();
    // Goes the same way as a button press, so this also asks for the click sound, and an empty
    // panel list logs an error.
    ShowPanel(0);
    look = LookSettings::Load();
    ShowLook();
    controlIndex = DataController::GetControlType();
    SelectControls(controlIndex);
    // The saved graphics level is restored too, so a player who chose "Low" finds it still chosen (and in
    // force) after a restart. With nothing saved, or a level given on the command line for this run, the
    // engine's own level is marked and nothing is written.
    const int levels = platform::QualitySettings::kLevelCount;
    if (platform::QualitySettings::LevelSetForRun()) {
        platform::Log::Info("graphics level {} was given for this run; the saved level is not restored",
                            platform::QualitySettings::names()[static_cast<size_t>(
                                platform::QualitySettings::GetQualityLevel())]);
    } else if (platform::Prefs::HasKey(pref_keys::kGraphics)) {
        const int saved = DataController::GetGraphics();
        if (saved >= 0 && saved < levels) {
            // SelectGraphics has already marked the level, hence the return; the marking at the
            // end is for the other cases.
            SelectGraphics(saved);
            return;
        }
        // The bad value is left in the save here; choosing a level replaces it.
        platform::Log::Error("the saved graphics level {} is outside 0..{}; keeping level {}", saved,
                             levels - 1, platform::QualitySettings::GetQualityLevel());
    }
    Mark(graphicsSelected, platform::QualitySettings::GetQualityLevel());
}

// One pass turns the old marker off and the new one on: with three markers, index 1 gives off, on,
// off. Unset entries are skipped but still hold their place in the order.
void SettingsController::Mark(const std::vector<platform::Ref<platform::GameObject>>& markers, int index) {
    for (size_t i = 0; i < markers.size(); ++i) {
        if (platform::GameObject* m = markers[i].get()) m->SetActive(static_cast<int>(i) == index);
    }
}

void SettingsController::ShowPanel(int index) {
    SettingsRow::Click();
    // Checked before anything is hidden, so a bad index leaves the current panel on screen.
    if (index < 0 || static_cast<size_t>(index) >= panels.size()) {
        platform::Log::Error("{}: SettingsController has no panel {} (it lists {})", gameObject().Path(),
                             index, panels.size());
        return;
    }
    // Which panel is open is not recorded, so all are hidden before the chosen one is shown.
    for (const auto& panel : panels) {
        if (platform::GameObject* p = panel.get()) p->SetActive(false);
    }
    if (platform::GameObject* p = panels[index].get()) p->SetActive(true);
}

// The number of markers, not of table rows, sets the cycle: with three, 2 is followed by 0. With
// no markers the index stays 0.
void SettingsController::ChangeBtnControls() {
    SettingsRow::Click();
    controlIndex += 1;
    // ">=" rather than "==": a saved index already past the markers wraps too instead of climbing forever.
    if (controlIndex < 0 || controlIndex >= static_cast<int>(controlsSelected.size())) controlIndex = 0;
    SelectControls(controlIndex);
}

// Leaves controlIndex alone, so callers set it first. Mode and caption come from the same table
// row and therefore agree.
void SettingsController::SelectControls(int index) {
    Mark(controlsSelected, index);
    if (index >= 0 && static_cast<size_t>(index) < kSchemes.size()) {
        platform::DrivingSettings::SetInputMode(kSchemes[index].mode);
        SettingsRow::Show(controlsTxt, kSchemes[index].text);
    }
    DataController::SetControlType(index);
}

// A refused index changes neither the markers, the engine's level nor the save.
void SettingsController::SelectGraphics(int graphicsIndex) {
    if (graphicsIndex < 0 || graphicsIndex >= platform::QualitySettings::kLevelCount) {
        platform::Log::Error("{}: there is no graphics level {} (levels are 0..{})", gameObject().Path(),
                             graphicsIndex, platform::QualitySettings::kLevelCount - 1);
        return;
    }
    Mark(graphicsSelected, graphicsIndex);
    platform::QualitySettings::SetQualityLevel(graphicsIndex);
    DataController::SetGraphics(graphicsIndex);
}

void SettingsController::SetMusicVolume() {
    const float level = SliderValue(musicSlider);
    if (platform::AudioSource* music = musicSource.get()) music->volume = level;
    DataController::SetMusicVolume(level);
    musicOn = level > 0;
    SettingsRow::ShowOnOff(musicTxt, musicOn);
}

// Switching off and on does not bring back the earlier level: a slider at 0.4 goes to 0 and then
// to 1.
void SettingsController::ChangeBtnMusic() {
    SettingsRow::Click();
    musicOn = !musicOn;
    // Set without notifying, so a slider wired to SetMusicVolume does not apply and save the level
    // a second time.
    if (platform::Slider* s = musicSlider.get()) s->SetValueWithoutNotify(musicOn ? 1.0f : 0.0f);
    SettingsRow::ShowOnOff(musicTxt, musicOn);
    // SliderValue gives 0 for an unset slider, which would keep the music silent even when
    // switched on; the flag supplies the level then.
    const float level = musicSlider ? SliderValue(musicSlider) : (musicOn ? 1.0f : 0.0f);
    if (platform::AudioSource* music = musicSource.get()) music->volume = level;
    DataController::SetMusicVolume(level);
}

// One level drives the main source and the whole `sound` list, including the source PlayClickSound
// uses.
void SettingsController::SetSoundVolume() {
    const float level = SliderValue(soundSlider);
    if (platform::AudioSource* main = mainSource.get()) main->volume = level;
    for (const auto& source : sound) {
        if (platform::AudioSource* s = source.get()) s->volume = level;
    }
    DataController::SetSoundVolume(level);
    soundOn = level > 0;
    SettingsRow::ShowOnOff(soundTxt, soundOn);
}

void SettingsController::ChangeBtnSound() {
    SettingsRow::Click();
    // Flips the state SetSoundVolume last derived: with the slider at 0.3 the first press gives 0,
    // the second 1.
    soundOn = !soundOn;
    if (platform::Slider* s = soundSlider.get()) s->SetValueWithoutNotify(soundOn ? 1.0f : 0.0f);
    SettingsRow::ShowOnOff(soundTxt, soundOn);
    const float level = soundSlider ? SliderValue(soundSlider) : (soundOn ? 1.0f : 0.0f);
    for (const auto& source : sound) {
        if (platform::AudioSource* s = source.get()) s->volume = level;
    }
    DataController::SetSoundVolume(level);
}

void SettingsController::PlayClickSound() {
    // front() on an empty vector is undefined, so this test has to come first.
    if (sound.empty()) return;
    if (platform::AudioSource* s = sound.front().get()) {
        s->Stop();
        s->Play();
    }
}

// Redraws all five captions whichever value changed, so the look buttons need no caption code of
// their own.
void SettingsController::ShowLook() {
    SetSensitivityLabel(touchSensitivityTxt, look.touchSensitivity);
    SetSensitivityLabel(padSensitivityTxt, look.padSensitivity);
    SettingsRow::ShowOnOff(invertLookTxt, look.invertY);
    SettingsRow::Show(aimModeTxt, look.holdToAim ? "HOLD" : "TOGGLE");
    SettingsRow::ShowOnOff(rumbleTxt, look.rumble);
}

void SettingsController::ChangeTouchSensitivity() {
    SettingsRow::Click();
    // Stored in `look` before saving and redrawing, since both work from that object.
    look.touchSensitivity = LookSettings::NextSensitivity(look.touchSensitivity);
    look.Save();
    ShowLook();
}

void SettingsController::ChangePadSensitivity() {
    SettingsRow::Click();
    look.padSensitivity = LookSettings::NextSensitivity(look.padSensitivity);
    look.Save();
    ShowLook();
}

void SettingsController::ChangeInvertLook() {
    SettingsRow::Click();
    look.invertY = !look.invertY;
    look.Save();
    ShowLook();
}

void SettingsController::ChangeAimMode() {
    SettingsRow::Click();
    look.holdToAim = !look.holdToAim;
    look.Save();
    ShowLook();
}

void SettingsController::ChangeRumble() {
    SettingsRow::Click();
    look.rumble = !look.rumble;
    look.Save();
    ShowLook();
}

// The look values are listed flat, as "invertY" rather than under "look", and Start replaces them
// with the loaded settings. The three static members are listed too, so every instance exposes the
// same variables.
void SettingsController::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("panels", panels);
    f("controlsSelected", controlsSelected);
    f("controlsTxt", controlsTxt);
    f("graphicsSelected", graphicsSelected);
    f("musicSource", musicSource);
    f("mainSource", mainSource);
    f("musicTxt", musicTxt);
    f("sound", sound);
    f("soundTxt", soundTxt);
    f("musicSlider", musicSlider);
    f("soundSlider", soundSlider);
    f("musicOn", musicOn);
    f("soundOn", soundOn);
    f("controlIndex", controlIndex);
    f("touchSensitivityTxt", touchSensitivityTxt);
    f("padSensitivityTxt", padSensitivityTxt);
    f("invertLookTxt", invertLookTxt);
    f("aimModeTxt", aimModeTxt);
    f("rumbleTxt", rumbleTxt);
    f("touchSensitivity", look.touchSensitivity);
    f("padSensitivity", look.padSensitivity);
    f("invertY", look.invertY);
    f("holdToAim", look.holdToAim);
    f("rumble", look.rumble);
    f.op("ShowPanel", &SettingsController::ShowPanel);
    f.op("ChangeBtnControls", &SettingsController::ChangeBtnControls);
    f.op("SelectGraphics", &SettingsController::SelectGraphics);
    f.op("SetMusicVolume", &SettingsController::SetMusicVolume);
    f.op("ChangeBtnMusic", &SettingsController::ChangeBtnMusic);
    f.op("SetSoundVolume", &SettingsController::SetSoundVolume);
    f.op("ChangeBtnSound", &SettingsController::ChangeBtnSound);
    f.op("PlayClickSound", &SettingsController::PlayClickSound);
    f.op("ChangeTouchSensitivity", &SettingsController::ChangeTouchSensitivity);
    f.op("ChangePadSensitivity", &SettingsController::ChangePadSensitivity);
    f.op("ChangeInvertLook", &SettingsController::ChangeInvertLook);
    f.op("ChangeAimMode", &SettingsController::ChangeAimMode);
    f.op("ChangeRumble", &SettingsController::ChangeRumble);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::SettingsController)
