/*
 * Exercises the pause menu's controller: page switching, volume sliders, leaving for the menu or
 * the same scene, and opening by key or by lost focus. Each test builds its own world, lets a few
 * frames run so the controller picks up the stored volumes, then calls the controller or feeds it
 * input and steps on. Scene changes are only requested by a call and happen in a later frame,
 * while the time scale is restored within the call itself. Several tests depend on that gap.
 */
#include "ui/pause_controller.h"

#include "core/event_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/slider.h"
#include "support/hud_world.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing_support::HudWorld;

// The pause menu in code: two pages, two sliders, two sources, on the pop-up's object.
struct PauseWorld : HudWorld {
    UIPanel* menu = nullptr;
    PauseController* pause = nullptr;
    std::vector<platform::GameObject*> pages;
    platform::Slider *music = nullptr, *sound = nullptr;
    platform::AudioSource *musicSource = nullptr, *soundSource = nullptr;

    PauseWorld() {
        menu = &MakePanel("Pause Menu");
        pause = &menu->gameObject().AddComponent<PauseController>();
        // Three pages give the valid indices 0 to 2, which makes 3 the first index out of range.
        for (int i = 0; i < 3; ++i) {
            pages.push_back(&engine->CreateGameObject("Page " + std::to_string(i)));
            pause->panels.emplace_back(pages.back());
        }
        music = &engine->CreateGameObject("Music Slider").AddComponent<platform::Slider>();
        sound = &engine->CreateGameObject("Sound Slider").AddComponent<platform::Slider>();
        musicSource = &engine->CreateGameObject("Music").AddComponent<platform::AudioSource>();
        soundSource = &engine->CreateGameObject("Sound").AddComponent<platform::AudioSource>();
        pause->musicSlider = music;
        pause->soundSlider = sound;
        pause->musicSource = musicSource;
        pause->soundSource = soundSource;
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (auto* p : pages) shown.push_back(p->activeSelf());
        return shown;
    }
    std::string Scene() const { return engine->Service<platform::SceneManager>().activeSceneName(); }
    void PressEscape() { engine->Service<platform::Input>().scripted()->PressKey(platform::Key::Escape); }
};

TEST(PauseController, StartsOnPageZeroWithTheStoredVolumes) {
    PauseWorld w;
    // Stored after the world is built but before its first frame, which works because the
    // controller reads the volumes when frames run, not when it is added.
    w.store.SetFloat("MusicVolume", 0.3f);
    w.store.SetFloat("SoundVolume", 0.6f);
    w.Frames(2);
    EXPECT_FLOAT_EQ(w.music->value(), 0.3f);
    EXPECT_FLOAT_EQ(w.sound->value(), 0.6f);
    EXPECT_FLOAT_EQ(w.musicSource->volume, 0.3f);
    EXPECT_FLOAT_EQ(w.soundSource->volume, 0.6f);
    EXPECT_EQ(w.Shown(), (std::vector<bool>{true, false, false}));

    // Going down from 2 makes each step both hide the page shown before and show another; page 0
    // is already up, so starting there would prove less.
    for (int page : {2, 1, 0}) {
        w.pause->ShowPanel(page);
        std::vector<bool> expected(3, false);
        expected[page] = true;
        EXPECT_EQ(w.Shown(), expected);
    }
    w.pause->ShowPanel(3);  // no such page: a content error, nothing shown, nothing broken
    EXPECT_EQ(w.Shown(), (std::vector<bool>{false, false, false}));
}

TEST(PauseController, SlidersSetTheSourcesAtOnceAndAreStoredForTheNextScene) {
    PauseWorld w;
    w.Frames(2);
    // The slider moves without raising its change event, so the explicit SetMusicVolume call below
    // is what carries the value to the source and the store.
    w.music->SetValueWithoutNotify(0.3f);
    w.pause->SetMusicVolume();
    w.sound->SetValueWithoutNotify(0.8f);
    w.pause->SetSoundVolume();
    EXPECT_FLOAT_EQ(w.musicSource->volume, 0.3f);
    EXPECT_FLOAT_EQ(w.soundSource->volume, 0.8f);
    // The default of -1 cannot be mistaken for a volume, so a key that was never written fails the
    // check.
    EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("MusicVolume", -1), 0.3f);
    EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("SoundVolume", -1), 0.8f);
    // Every other sound of the scene (shots, engines) follows the level; the menu's own two get it as volume.
    EXPECT_FLOAT_EQ(w.engine->Service<platform::AudioMixer>().soundLevel(), 0.8f);
    EXPECT_FALSE(w.musicSource->followsSoundLevel);
    EXPECT_FALSE(w.soundSource->followsSoundLevel);

    PauseWorld next;  // a new play scene over what was stored
    // Each world has its own store, so the value is carried over by hand. If the first world had
    // stored nothing, -1 would go in and the 0.3 checks below would fail.
    next.store.SetFloat("MusicVolume", w.store.GetFloat("MusicVolume").value_or(-1));
    next.Frames(2);
    EXPECT_FLOAT_EQ(next.music->value(), 0.3f);
    EXPECT_FLOAT_EQ(next.musicSource->volume, 0.3f);
}

TEST(PauseController, HomeFromAPausedGameLoadsTheMenuOnceAtNormalSpeed) {
    PauseWorld w;
    w.Frames(2);
    w.menu->Show(true);
    w.Frames(2);
    // Without a game that is really paused, the return to normal speed checked below would prove
    // nothing.
    ASSERT_EQ(w.engine->time().timeScale(), 0);
    w.sound->SetValueWithoutNotify(0.4f);
    w.pause->SetSoundVolume();
    w.pause->Home();
    w.pause->Restart();  // a second press in the same frame: the first choice stands
    w.pause->Home();
    // Checked before any frame runs: Home itself must restore the speed, not the scene load that
    // follows.
    EXPECT_EQ(w.engine->time().timeScale(), 1);
    w.Frames(1);
    EXPECT_EQ(w.Scene(), "Main Menu");
    EXPECT_EQ(w.engine->time().timeScale(), 1);
    // The level was set to 0.4 above, so reading 1 shows that it was reset on the way to the menu.
    EXPECT_EQ(w.engine->Service<platform::AudioMixer>().soundLevel(), 1) << "the menu sets its own volumes";
}

TEST(PauseController, RestartLoadsTheSameSceneAgainAtNormalSpeed) {
    PauseWorld w;
    w.Frames(2);
    w.menu->Show(true);
    w.Frames(2);
    // The scene has the same name before and after, so the name alone cannot prove a reload. This
    // reference turns false once the old object is destroyed.
    platform::Ref<platform::GameObject> before(&w.pause->gameObject());
    w.pause->Restart();
    w.pause->Restart();
    w.Frames(1);
    EXPECT_FALSE(before) << "the scene was loaded again";
    EXPECT_EQ(w.Scene(), HudWorld::kScene);
    EXPECT_EQ(w.engine->time().timeScale(), 1);
}

// The level-failed reload falls due in the very frame after the player chose Home: the player's choice is the
// scene that loads, and only that one.
TEST(PauseController, HomeChosenAsTheLevelReloadFallsDueLoadsOnlyTheMenu) {
    PauseWorld w;
    w.Frames(1);
    w.bus->OnLevelFailed.Raise("You Died");
    // The reload is due 6.5 s after the failure. At 6.48 s one 0.02 s frame is left, so Home and
    // the reload meet in the next frame.
    w.Seconds(6.48);
    ASSERT_EQ(w.Scene(), HudWorld::kScene);
    platform::Ref<platform::GameObject> hud(&w.hud->gameObject());
    w.pause->Home();
    w.Frames(1);
    EXPECT_FALSE(hud);
    EXPECT_EQ(w.Scene(), HudWorld::kMenuScene);
    // A reload that was merely delayed would replace the menu during these extra frames.
    w.Frames(5);
    EXPECT_EQ(w.Scene(), HudWorld::kMenuScene);
}

TEST(PauseController, EscapeAndLosingFocusOpenTheMenuOnItsFirstPage) {
    PauseWorld w;
    w.Frames(2);
    w.pause->ShowPanel(1);  // left on another page when last closed
    w.PressEscape();
    w.Frames(3);
    EXPECT_TRUE(w.menu->pausing());
    EXPECT_EQ(w.engine->time().timeScale(), 0);
    EXPECT_EQ(w.Shown(), (std::vector<bool>{true, false, false}));
    // The same key closes the open menu, and one frame is enough for time to run again.
    w.PressEscape();
    w.Frames(1);
    EXPECT_FALSE(w.menu->pausing());
    EXPECT_EQ(w.engine->time().timeScale(), 1);

    // Losing focus has to open the menu from the closed state that the second Escape left behind.
    w.engine->SetApplicationPaused(true);
    w.Frames(3);
    EXPECT_TRUE(w.menu->pausing());
    EXPECT_EQ(w.engine->time().timeScale(), 0);
    w.engine->SetApplicationPaused(false);  // coming back leaves the menu open for the player to close
    w.Frames(3);
    EXPECT_TRUE(w.menu->pausing());
}

}  // namespace
}  // namespace game
