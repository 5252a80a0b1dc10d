/*
 * Checks which sound requests are played, how many gameplay sounds may run at once, and how
 * volumes and music behave over restarts and pauses. SoundWorld builds a manager with a main
 * source for one-shots, a music source and short generated clips, then runs one frame, since
 * requests made earlier are ignored. The tests step the engine in 0.02 s frames and compare the
 * manager's count of running sounds with the one-shots that reached the main source. The volume
 * tests build bare managers on a shared preference store, where each new engine stands for a
 * restart.
 */
#include "core/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::AssetRef;
using platform::AudioClip;
using platform::AudioSource;

// Makes a clip of a chosen length from constant samples, one per frame, so that tests can set how
// long a sound counts as playing.
AssetRef<AudioClip> Clip(const char* name, double seconds) {
    const size_t frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
    return AssetRef<AudioClip>(AudioClip::Make(name, 1, std::vector<float>(frames, 0.1f)), name);
}

struct SoundWorld {
    // Declared before the engine, so it is destroyed after it and the engine's pointer to it stays
    // valid throughout.
    platform::MemoryPrefsStore prefs;
    platform::Engine engine;
    SoundManager* manager = nullptr;
    AudioSource* main = nullptr;
    AudioSource* music = nullptr;

    explicit SoundWorld(bool firstFrame = true) {
        platform::Log::SetConsoleEnabled(false);
        engine.SetPrefs(&prefs);
        manager = &Make("SoundManager");
        if (firstFrame) engine.Frame(0.02);
    }
    // Sources and sound lists are attached before the object joins the engine. Each call also
    // points `main` and `music` at the newest manager's sources, while `manager` keeps the one
    // made by the constructor.
    SoundManager& Make(const char* name) {
        auto o = std::make_unique<platform::GameObject>(name);
        auto& mainSrc = o->AddComponent<AudioSource>();
        mainSrc.playOnAwake = false;
        auto& musicSrc = o->AddComponent<AudioSource>();
        musicSrc.playOnAwake = false;
        musicSrc.clip = Clip("Music", 0.5);
        auto& m = o->AddComponent<SoundManager>();
        m.mainSource = &mainSrc;
        m.musicSource = &musicSrc;
        m.gameplaySoundsList = {{"Bat Swing", Clip("Bat Swing", 0.1)}, {"Explosion", Clip("Explosion", 1.0)}};
        m.uiSoundsList = {{"Click", Clip("Click", 0.05)}};
        main = &mainSrc;
        music = &musicSrc;
        engine.AddRoot(std::move(o));
        return m;
    }
};

TEST(SoundManager, DropsTheEleventhGameplaySoundWhileUiSoundsStillPlay) {
    SoundWorld w;
    // No frame runs between these requests, so none of the ten one-second clips can finish and
    // free a place.
    for (int i = 0; i < 10; ++i) w.manager->PlayGameplaySound("Explosion");
    EXPECT_EQ(w.manager->currentSoundsPlaying, 10);
    EXPECT_EQ(w.main->oneShotCount(), 10u);
    w.manager->PlayGameplaySound("Bat Swing");
    EXPECT_EQ(w.manager->currentSoundsPlaying, 10);
    EXPECT_EQ(w.main->oneShotCount(), 10u);
    w.manager->PlayUISound("Click");
    EXPECT_EQ(w.main->oneShotCount(), 11u);
    EXPECT_EQ(w.manager->currentSoundsPlaying, 10);  // UI sounds are not counted
    // Unknown names are ignored, and the two lists are searched separately.
    w.manager->PlayGameplaySound("Nothing");
    w.manager->PlayUISound("Explosion");  // a gameplay name is not a UI sound
    EXPECT_EQ(w.main->oneShotCount(), 11u);
}

TEST(SoundManager, CountsFallAfterTheClipLengthInGameTimeAndHoldWhileTimeStands) {
    SoundWorld w;
    w.manager->PlayGameplaySound("Bat Swing");  // 0.1 s
    // Twenty frames are 0.4 s of real time, four times the clip's length, so a count kept on real
    // time would have dropped by then.
    w.engine.time().SetTimeScale(0);
    for (int i = 0; i < 20; ++i) w.engine.Frame(0.02);
    EXPECT_EQ(w.manager->currentSoundsPlaying, 1);
    w.engine.time().SetTimeScale(1);
    // Four frames make 0.08 s of game time, short of the clip's 0.1 s; the fifth reaches it and
    // the count falls.
    for (int i = 0; i < 4; ++i) w.engine.Frame(0.02);
    EXPECT_EQ(w.manager->currentSoundsPlaying, 1);
    w.engine.Frame(0.02);
    EXPECT_EQ(w.manager->currentSoundsPlaying, 0);
}

TEST(SoundManager, IgnoresRequestsBeforeItsFirstFrame) {
    SoundWorld w(false);
    w.manager->PlayGameplaySound("Bat Swing");
    w.manager->PlayUISound("Click");
    EXPECT_EQ(w.manager->currentSoundsPlaying, 0);
    EXPECT_EQ(w.main->oneShotCount(), 0u);
    w.engine.Frame(0.02);
    w.manager->PlayUISound("Click");
    EXPECT_EQ(w.main->oneShotCount(), 1u);
}

TEST(SoundManager, WritesTheFirstStartVolumesOnceAndLeavesLaterChoicesAlone) {
    platform::Log::SetConsoleEnabled(false);
    platform::MemoryPrefsStore prefs;
    {
        platform::Engine engine;
        engine.SetPrefs(&prefs);
        // Adding the component is enough to write the volumes; no frame is run. The block ends the
        // engine while the store lives on, as at a restart.
        engine.CreateGameObject("s").AddComponent<SoundManager>();
    }
    EXPECT_EQ(prefs.GetFloat("SoundVolume"), 1.0f);
    EXPECT_EQ(prefs.GetFloat("MusicVolume"), 1.0f);
    EXPECT_TRUE(prefs.HasKey("FirstTime"));
    // A level of 0 is a real choice and must not be read as missing. The deleted music key shows
    // that the marker alone stops the defaults from being written again.
    prefs.SetFloat("SoundVolume", 0.0f);
    prefs.DeleteKey("MusicVolume");
    {
        platform::Engine engine;
        engine.SetPrefs(&prefs);
        engine.CreateGameObject("s").AddComponent<SoundManager>();
    }
    EXPECT_EQ(prefs.GetFloat("SoundVolume"), 0.0f);
    EXPECT_FALSE(prefs.HasKey("MusicVolume"));  // the defaults are not written again
}

// A store that already holds a level but no first-start marker (a level set where no sound manager runs, an
// older save): the first start fills in only the missing level.
TEST(SoundManager, TheFirstStartKeepsALevelAlreadyStored) {
    platform::Log::SetConsoleEnabled(false);
    platform::MemoryPrefsStore prefs;
    prefs.SetFloat("MusicVolume", 0.25f);
    {
        platform::Engine engine;
        engine.SetPrefs(&prefs);
        engine.CreateGameObject("s").AddComponent<SoundManager>();
    }
    EXPECT_EQ(prefs.GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(prefs.GetFloat("SoundVolume"), 1.0f);
    EXPECT_TRUE(prefs.HasKey("FirstTime"));
}

TEST(SoundManager, ResumingRestartsBothPlayersWhenTheMusicHadStoppedByItself) {
    SoundWorld w;
    w.music->Play();
    EXPECT_TRUE(w.music->isPlaying());
    w.manager->PauseMusic(true);
    EXPECT_TRUE(w.music->isPaused());
    w.manager->PauseMusic(false);
    EXPECT_FALSE(w.music->isPaused());
    // Forty frames are 0.8 s, longer than the 0.5 s clip, so the music has stopped by itself and
    // is not merely paused.
    for (int i = 0; i < 40; ++i) w.engine.Frame(0.02);  // the 0.5 s music ends
    EXPECT_FALSE(w.music->isPlaying());
    w.manager->PauseMusic(true);
    // There is no paused position to continue from, so resuming starts the music from the
    // beginning, as the time near 0 below shows.
    w.manager->PauseMusic(false);
    EXPECT_TRUE(w.music->isPlaying());
    EXPECT_NEAR(w.music->time(), 0.0f, 1e-6);
}

TEST(SoundManager, TheFirstManagerKeepsTheSlotUntilItsSceneIsGone) {
    SoundWorld w;
    SoundManager& second = w.Make("Second");
    EXPECT_EQ(SoundManager::instance.Get(), w.manager);
    // Replacing the scene frees the slot held by the first manager, so the third can take it,
    // which the second could not.
    w.engine.ResetActiveScene("Next", -1);
    SoundManager& third = w.Make("Third");
    EXPECT_NE(&third, &second);
    EXPECT_EQ(SoundManager::instance.Get(), &third);
}

}  // namespace
}  // namespace game
