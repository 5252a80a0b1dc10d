/*
 * Drives a settings menu built in code through button presses and slider moves, and checks the
 * texts, markers, volumes, engine settings and saved values that result. The controller reads the
 * save on its first frame, so a test writes its saved values first, then calls Frame, then
 * presses. Restart replaces the engine but keeps the store, which separates what comes back from
 * the save from what the controller holds in class-wide values. Those values also pass from one
 * test to the next within a run, so each test runs a Frame before its first check.
 */
#include "menus/settings_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/quality_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/driving_input_mode.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::DrivingInputMode;

// The settings panels put together in code; `schemes` markers for the control schemes. Nothing has run yet.
struct SettingsWorld {
    // Declared before the engine because the engine is given a pointer to it: members are
    // destroyed in reverse order, so the engine goes first and that pointer stays valid for its
    // whole life.
    platform::MemoryPrefsStore store;
    std::unique_ptr<platform::Engine> engine;
    SettingsController* settings = nullptr;
    // These and the pointers below refer to objects made in the engine. A Restart replaces all of
    // them, so a test must not keep a copy of one across it.
    std::vector<platform::GameObject*> panels, schemeMarkers, graphicsMarkers;
    platform::Text *controls = nullptr, *music = nullptr, *sound = nullptr;
    platform::Slider *musicSlider = nullptr, *soundSlider = nullptr;
    platform::AudioSource *musicSource = nullptr, *mainSource = nullptr, *clickSource = nullptr;

    explicit SettingsWorld(int schemes = 3) { Build(schemes); }

    // A new menu scene over the same store, as after a restart of the menu.
    void Restart(int schemes = 3) {
        // The old engine is destroyed before Build makes the next. Assignment alone would
        // construct the new one while the old one still existed.
        engine.reset();
        Build(schemes);
    }

    void Build(int schemes) {
        platform::Log::SetConsoleEnabled(false);
        engine = std::make_unique<platform::Engine>();
        engine->SetPrefs(&store);
        auto make = [&](const std::string& name) -> platform::GameObject& {
            return engine->CreateGameObject(name);
        };
        // Build runs again on a Restart. Without the clearing, the lists would still hold pointers
        // into the destroyed engine, and the new controller would be wired to them as well.
        panels.clear();
        schemeMarkers.clear();
        graphicsMarkers.clear();
        for (int i = 0; i < 2; ++i) panels.push_back(&make("Panel " + std::to_string(i)));
        for (int i = 0; i < schemes; ++i) schemeMarkers.push_back(&make("Scheme " + std::to_string(i)));
        for (int i = 0; i < 3; ++i) graphicsMarkers.push_back(&make("Graphics " + std::to_string(i)));
        controls = &make("Controls Text").AddComponent<platform::Text>();
        music = &make("Music Text").AddComponent<platform::Text>();
        sound = &make("Sound Text").AddComponent<platform::Text>();
        musicSlider = &make("Music Slider").AddComponent<platform::Slider>();
        soundSlider = &make("Sound Slider").AddComponent<platform::Slider>();
        musicSource = &make("Music").AddComponent<platform::AudioSource>();
        mainSource = &make("Main").AddComponent<platform::AudioSource>();
        clickSource = &make("Click").AddComponent<platform::AudioSource>();
        // The component is added before its fields are filled, so the controller can use them only
        // from the first Frame on, not while it is being added.
        settings = &make("Settings").AddComponent<SettingsController>();
        for (auto* p : panels) settings->panels.emplace_back(p);
        for (auto* m : schemeMarkers) settings->controlsSelected.emplace_back(m);
        for (auto* m : graphicsMarkers) settings->graphicsSelected.emplace_back(m);
        settings->controlsTxt = controls;
        settings->musicTxt = music;
        settings->soundTxt = sound;
        settings->musicSlider = musicSlider;
        settings->soundSlider = soundSlider;
        settings->musicSource = musicSource;
        settings->mainSource = mainSource;
        settings->sound.emplace_back(clickSource);
    }

    // The first call after a Build is the one that makes the controller apply the save; values put
    // in the store before it count as saved earlier.
    void Frame() { engine->Frame(0.02); }

    // Converts character by character, which keeps plain ASCII words such as "WHEEL" intact but
    // does not translate anything else.
    static std::string Narrow(const platform::Text* t) { return std::string(t->text.begin(), t->text.end()); }
    // Gives the index only when a single marker is active, so one comparison proves both that the
    // right marker is on and that the others are off. With markers 0 and 2 active the count is 2
    // and the result is -3; -2 cannot occur, since a count of 1 returns the index.
    static int Shown(const std::vector<platform::GameObject*>& markers) {
        int shown = -1, count = 0;
        for (size_t i = 0; i < markers.size(); ++i) {
            if (markers[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        }
        return count == 1 ? shown : -1 - count;  // -1: none; below: several
    }
};

TEST(SettingsController, ControlsButtonCyclesTheSchemesAndWrapsToButtons) {
    SettingsWorld w;
    w.Frame();
    EXPECT_EQ(SettingsWorld::Narrow(w.controls), "BUTTONS");
    struct Step {
        const char* text;
        DrivingInputMode mode;
        int index;
    };
    // Starting from index 0, the presses give 1, 2, then 0 again; the fourth step shows that the
    // cycle carries on after the wrap.
    const Step steps[] = {{"TILT", DrivingInputMode::Tilt, 1},
                          {"WHEEL", DrivingInputMode::SteeringWheel, 2},
                          {"BUTTONS", DrivingInputMode::Buttons, 0},
                          {"TILT", DrivingInputMode::Tilt, 1}};
    for (const Step& s : steps) {
        w.settings->ChangeBtnControls();
        EXPECT_EQ(SettingsWorld::Narrow(w.controls), s.text);
        EXPECT_EQ(platform::DrivingSettings::GetInputMode(), s.mode) << s.text;
        EXPECT_EQ(SettingsController::controlIndex, s.index);
        EXPECT_EQ(SettingsWorld::Shown(w.schemeMarkers), s.index);
        // GetInt returns an optional, so a key that was never written fails here instead of
        // passing as index 0.
        EXPECT_EQ(w.store.GetInt("Controls "), s.index);
    }
    EXPECT_FALSE(w.store.HasKey("Controls"));  // the key ends in a blank
}

// A fourth marker is saved and marked but changes neither the text nor the driving input mode.
TEST(SettingsController, SchemesPastTheTableAreMarkedAndSavedOnly) {
    SettingsWorld w(4);
    w.store.SetInt("Controls ", 2);
    w.Frame();
    EXPECT_EQ(platform::DrivingSettings::GetInputMode(), DrivingInputMode::SteeringWheel);
    // From 2 the press goes to 3, which is still below the four markers. Text and mode have no
    // entry for 3, so both keep what index 2 gave them.
    w.settings->ChangeBtnControls();
    EXPECT_EQ(SettingsController::controlIndex, 3);
    EXPECT_EQ(SettingsWorld::Shown(w.schemeMarkers), 3);
    EXPECT_EQ(w.store.GetInt("Controls "), 3);
    EXPECT_EQ(SettingsWorld::Narrow(w.controls), "WHEEL");
    EXPECT_EQ(platform::DrivingSettings::GetInputMode(), DrivingInputMode::SteeringWheel);
    // 3 + 1 reaches the marker count and wraps to 0: the length of the cycle comes from the
    // markers, not from the three named schemes.
    w.settings->ChangeBtnControls();
    EXPECT_EQ(SettingsWorld::Narrow(w.controls), "BUTTONS");
}

// A saved index beyond every marker (a damaged save) marks nothing, changes neither text nor mode, and the
// next press starts the cycle again.
TEST(SettingsController, SavedSchemeOutsideTheMarkersChangesNothingItCannot) {
    // One value above the range and one below it, since the two fail different bounds checks.
    for (int saved : {7, -3}) {
        SettingsWorld w;
        w.store.SetInt("Controls ", saved);
        // Set to something other than the mode of index 0, so that a silent fall-back to BUTTONS
        // would be noticed below.
        platform::DrivingSettings::SetInputMode(DrivingInputMode::Tilt);
        w.Frame();
        EXPECT_EQ(SettingsWorld::Shown(w.schemeMarkers), -1) << saved;
        EXPECT_EQ(SettingsWorld::Narrow(w.controls), "") << saved;
        EXPECT_EQ(platform::DrivingSettings::GetInputMode(), DrivingInputMode::Tilt) << saved;
        EXPECT_EQ(w.store.GetInt("Controls "), saved);
        // Both values must lead to index 0. Adding one gives 8 and -2: a check against the marker
        // count alone would catch the 8 but let the -2 through as an index.
        w.settings->ChangeBtnControls();
        EXPECT_EQ(SettingsWorld::Narrow(w.controls), "BUTTONS") << saved;
        EXPECT_EQ(SettingsWorld::Shown(w.schemeMarkers), 0);
    }
}

TEST(SettingsController, GraphicsLevelSetsTheEngineLevelAndIsRestoredAtStart) {
    SettingsWorld w;
    w.Frame();
    EXPECT_FALSE(w.store.HasKey("Graphics "));  // nothing chosen yet: nothing written
    EXPECT_EQ(SettingsWorld::Shown(w.graphicsMarkers), platform::QualitySettings::kDefaultLevel);
    // The order ends on 0 because the refusal and the restart below both expect 0 to be the saved
    // level.
    for (int level : {0, 2, 1, 0}) {
        w.settings->SelectGraphics(level);
        EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), level);
        EXPECT_EQ(SettingsWorld::Shown(w.graphicsMarkers), level);
        EXPECT_EQ(w.store.GetInt("Graphics "), level);
    }
    w.settings->SelectGraphics(3);  // no such level: refused
    EXPECT_EQ(w.store.GetInt("Graphics "), 0);
    EXPECT_EQ(SettingsWorld::Shown(w.graphicsMarkers), 0);
    // The quality level belongs to the engine, so a new engine is back at the default until the
    // first Frame applies the saved 0.
    w.Restart();
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), platform::QualitySettings::kDefaultLevel);
    w.Frame();
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(SettingsWorld::Shown(w.graphicsMarkers), 0);
}

// `gridlock play --quality High` over a saved "Low": the command line holds for the run and the saved choice
// stays saved; a level the player then picks is applied and saved as usual.
TEST(SettingsController, ALevelGivenForTheRunIsNotOverriddenByTheSavedOne) {
    SettingsWorld w;
    w.store.SetInt("Graphics ", 0);
    // Must come before the first Frame, as that is when the saved level would otherwise be
    // applied.
    w.engine->Service<platform::QualitySettings>().SetLevelForRun(2);
    w.Frame();
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), 2);
    // The marker follows the level in force, 2, and not the saved 0.
    EXPECT_EQ(SettingsWorld::Shown(w.graphicsMarkers), 2);
    EXPECT_EQ(w.store.GetInt("Graphics "), 0);
    w.settings->SelectGraphics(1);
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(w.store.GetInt("Graphics "), 1);
}

TEST(SettingsController, SlidersSetTheLevelsAndTheOnOffTexts) {
    SettingsWorld w;
    w.Frame();
    struct Case {
        float level;
        const char* text;
    };
    // Any level above zero counts as on, so 0.01 must read "ON" without being rounded down. The
    // order also takes the level to zero and up again by slider alone.
    for (const Case& c : {Case{0.4f, "ON"}, Case{0.0f, "OFF"}, Case{0.01f, "ON"}, Case{1.0f, "ON"}}) {
        // Moves the slider without raising its change event; the handler is then called by hand
        // and has to read the level from the slider itself.
        w.musicSlider->SetValueWithoutNotify(c.level);
        w.settings->SetMusicVolume();
        EXPECT_EQ(SettingsWorld::Narrow(w.music), c.text) << c.level;
        EXPECT_FLOAT_EQ(w.musicSource->volume, c.level);
        EXPECT_FLOAT_EQ(*w.store.GetFloat("MusicVolume"), c.level);
        EXPECT_EQ(SettingsController::musicOn, c.level > 0);

        w.soundSlider->SetValueWithoutNotify(c.level);
        w.settings->SetSoundVolume();
        EXPECT_EQ(SettingsWorld::Narrow(w.sound), c.text) << c.level;
        // One slider drives both the main source and the sources in the sound list, so both are
        // checked.
        EXPECT_FLOAT_EQ(w.mainSource->volume, c.level);
        EXPECT_FLOAT_EQ(w.clickSource->volume, c.level);
        EXPECT_FLOAT_EQ(*w.store.GetFloat("SoundVolume"), c.level);
    }
}

// Turning off and on again restores full level, not the level before it was turned off.
TEST(SettingsController, TogglesSetTheLevelToExactlyZeroOrOne) {
    SettingsWorld w;
    // Levels strictly between 0 and 1, so that a toggle bringing back the earlier level would give
    // 0.3 or 0.6 instead of 1. Both count as on, which is why the first press turns them off.
    w.store.SetFloat("MusicVolume", 0.3f);
    w.store.SetFloat("SoundVolume", 0.6f);
    w.Frame();
    EXPECT_FLOAT_EQ(w.musicSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(w.musicSource->volume, 0.3f);
    // The first entry names the tuple and so fixes the element type; the plain braces after it are
    // converted to that type.
    for (auto [on, level, text] :
         {std::tuple{false, 0.0f, "OFF"}, {true, 1.0f, "ON"}, {false, 0.0f, "OFF"}}) {
        w.settings->ChangeBtnMusic();
        EXPECT_EQ(SettingsController::musicOn, on);
        EXPECT_FLOAT_EQ(w.musicSlider->value(), level);
        EXPECT_FLOAT_EQ(w.musicSource->volume, level);
        EXPECT_FLOAT_EQ(*w.store.GetFloat("MusicVolume"), level);
        EXPECT_EQ(SettingsWorld::Narrow(w.music), text);

        w.settings->ChangeBtnSound();
        EXPECT_EQ(SettingsController::soundOn, on);
        EXPECT_FLOAT_EQ(w.soundSlider->value(), level);
        EXPECT_FLOAT_EQ(w.clickSource->volume, level);
        EXPECT_FLOAT_EQ(*w.store.GetFloat("SoundVolume"), level);
        EXPECT_EQ(SettingsWorld::Narrow(w.sound), text);
    }
}

// The class-wide values outlive the menu scene, and the next menu derives them again from the save.
TEST(SettingsController, ClassWideValuesSurviveAndAreDerivedAgainOnTheNextStart) {
    SettingsWorld w;
    w.store.SetFloat("MusicVolume", 1.0f);
    w.store.SetFloat("SoundVolume", 1.0f);
    w.Frame();
    w.settings->ChangeBtnMusic();  // off
    w.settings->ChangeBtnControls();
    w.settings->ChangeBtnControls();  // WHEEL
    w.Restart();
    EXPECT_FALSE(SettingsController::musicOn);  // not reset by the scene change
    EXPECT_EQ(SettingsController::controlIndex, 2);
    // Written after the Restart but before the Frame, while musicOn is still false. It can turn
    // true only if the controller works it out from the saved 0.5.
    w.store.SetFloat("MusicVolume", 0.5f);  // changed elsewhere (the pause menu) meanwhile
    w.Frame();
    EXPECT_TRUE(SettingsController::musicOn);
    EXPECT_TRUE(SettingsController::soundOn);
    EXPECT_EQ(SettingsWorld::Narrow(w.music), "ON");
    EXPECT_EQ(SettingsWorld::Narrow(w.controls), "WHEEL");
    // The two presses saved index 2, and the new scene's markers, text and mode are all set from
    // it without another press.
    EXPECT_EQ(SettingsWorld::Shown(w.schemeMarkers), 2);
    EXPECT_EQ(platform::DrivingSettings::GetInputMode(), DrivingInputMode::SteeringWheel);
}

// Panel 0 is expected after the first frame without a ShowPanel call, so the controller itself
// picks the opening panel. Valid indices here are 0 and 1.
TEST(SettingsController, ShowPanelShowsExactlyOne) {
    SettingsWorld w;
    w.Frame();
    EXPECT_TRUE(w.panels[0]->activeSelf());
    EXPECT_FALSE(w.panels[1]->activeSelf());
    w.settings->ShowPanel(1);
    EXPECT_FALSE(w.panels[0]->activeSelf());
    EXPECT_TRUE(w.panels[1]->activeSelf());
    w.settings->ShowPanel(5);  // refused: the shown panel stays
    EXPECT_TRUE(w.panels[1]->activeSelf());
}

}  // namespace
}  // namespace game
