/*
 * Plays clips through audio sources, steps the engine in 0.02 s frames, and checks the mixed
 * samples or the sources' own clocks and counts. Clips of a constant level turn the expected mix
 * into simple arithmetic. Tests that read samples install a capture device before their first
 * frame; its buffer holds only the latest submission, so it has to be read straight after the
 * frame of interest. The others rely on the engine's silent device, apart from one that opens
 * SDL's output.
 */
#include "platform/audio/audio_source.h"
#include "audio_test_world.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/log/log_capture.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

using audio_test::Level;

// Clip and flag are set before the object joins the scene, because playOnAwake takes effect on
// joining. The engine then owns the object, and the returned reference stays good since moving the
// pointer does not move the component.
AudioSource& AddSource(Engine& engine, std::shared_ptr<const AudioClip> clip = nullptr,
                       bool playOnAwake = false) {
    auto object = std::make_unique<GameObject>("Speaker");
    auto& source = object->AddComponent<AudioSource>();
    source.playOnAwake = playOnAwake;
    if (clip) source.clip = AssetRef<AudioClip>(clip, "Level");
    engine.AddRoot(std::move(object));
    return source;
}

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
}

TEST(AudioSource, OneShotsOverlapOnOneSourceAndAddUp) {
    Engine engine;
    std::vector<float> out;
    AudioMixer& mixer = engine.Service<AudioMixer>();
    mixer.UseDevice(std::make_unique<audio_test::CaptureDevice>(out));
    AudioSource& source = AddSource(engine);
    const auto shot = Level(0.25f, 0.1);
    source.PlayOneShot(shot);
    source.PlayOneShot(shot);
    Frames(engine, 1);
    // 0.02 s at 44100 Hz is 882 frames, each with a left and a right sample.
    ASSERT_EQ(out.size(), 2u * 882);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out.back(), 0.5f);
    source.PlayOneShot(shot, 1.5f);  // a louder third one over the first two
    Frames(engine, 1);
    // The two running shots give 0.5 and the new one adds 0.25 * 1.5 = 0.375.
    EXPECT_FLOAT_EQ(out[100], 0.875f);
    EXPECT_EQ(source.oneShotCount(), 3u);
    Frames(engine, 3);  // the first two ended at 0.1 s
    EXPECT_EQ(source.oneShotCount(), 1u);
    EXPECT_TRUE(source.isPlaying());
    mixer.SetMasterVolume(0.5f);
    Frames(engine, 1);  // the third one's last 0.02 s
    // Only the third shot is left: 0.25 * 1.5 * 0.5 = 0.1875.
    EXPECT_FLOAT_EQ(out[0], 0.1875f);
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_FALSE(source.isPlaying());
}

// The player's sound level scales every game sound but the sources the settings set themselves (the music).
TEST(AudioMixer, TheSoundLevelScalesTheSourcesThatFollowIt) {
    Engine engine;
    std::vector<float> out;
    AudioMixer& mixer = engine.Service<AudioMixer>();
    mixer.UseDevice(std::make_unique<audio_test::CaptureDevice>(out));
    AddSource(engine, Level(0.5f, 1), true);
    AudioSource& music = AddSource(engine, Level(0.25f, 1), true);
    // The source is already playing here, so these settings must be applied while mixing, not
    // fixed at the start.
    music.followsSoundLevel = false;
    music.volume = 0.5f;
    struct Case {
        float level, heard;
    };
    // The first term is the game sound, 0.5 times the level; the second is the music, fixed at
    // 0.25 * 0.5 = 0.125. Levels outside 0 to 1 are clamped, so 2 sounds like 1 and -1 like 0.
    for (const Case c : {Case{1, 0.5f + 0.125f}, Case{0.3f, 0.15f + 0.125f}, Case{0, 0.125f},
                         Case{2, 0.5f + 0.125f}, Case{-1, 0.125f}}) {
        mixer.SetSoundLevel(c.level);
        Frames(engine, 1);
        EXPECT_FLOAT_EQ(out[0], c.heard) << "sound level " << c.level;
    }
}

TEST(AudioSource, TheSilentDevicePlaysAClipForItsLengthInRealTimeAndHoldsItWhilePaused) {
    Engine engine;
    EXPECT_TRUE(engine.Service<AudioMixer>().silent());
    engine.time().SetTimeScale(0);  // a paused game still hears its sounds out
    const auto clip = Level(0.1f, 0.5);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    AudioSource& source = AddSource(engine, clip);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    Frames(engine, 20);
    EXPECT_NEAR(source.time(), 0.4f, 1e-4);
    source.Pause();
    source.PlayOneShot(clip);
    // One second is longer than either sound, so both would be over if the pause did not hold
    // them.
    Frames(engine, 50);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.time(), 0.4f, 1e-4);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    Frames(engine, 4);
    EXPECT_NEAR(source.time(), 0.48f, 1e-4);
    // 0.48 s plus two frames passes the clip's 0.5 s end, which puts its clock back to 0. The
    // one-shot is then only 0.12 s in.
    Frames(engine, 2);
    EXPECT_FLOAT_EQ(source.time(), 0) << "the clip ended";
    EXPECT_TRUE(source.isPlaying()) << "the one-shot asked for while paused started at the resume";
    Frames(engine, 20);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, ALoopingClipGoesRoundAndStopEndsEverything) {
    Engine engine;
    AudioSource& source = AddSource(engine, Level(0.1f, 0.1));
    source.loop = true;
    source.Play();
    // Lasts well past the 0.26 s played, so a count of zero afterwards must come from Stop.
    source.PlayOneShot(Level(0.1f, 1));
    Frames(engine, 13);  // 0.26 s
    EXPECT_TRUE(source.isPlaying());
    // 0.26 s is two full rounds of 0.1 s and 0.06 s into the third.
    EXPECT_NEAR(source.time(), 0.06f, 1e-4);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0u);
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabledAndDeactivationStops) {
    // The log is shared across tests, so old messages would upset the exact count below.
    LogCapture::Get().Clear();
    Engine engine;
    AudioSource& source = AddSource(engine, Level(0.1f, 1), true);
    EXPECT_TRUE(source.isPlaying());
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    source.PlayOneShot(Level(0.1f, 1));
    EXPECT_FALSE(source.isPlaying()) << "an inactive source is not heard";
    // Two calls were refused, but exactly one message is expected.
    EXPECT_EQ(LogCapture::Get().Count("inactive object is not heard"), 1u);
    // playOnAwake applies at every activation, not just the first, so no Play call is needed.
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST(AudioSource, SpatialSourcesFadeWithDistanceToTheListener) {
    struct Case {
        float distance;
        float blend;
        float gain;
    };
    // 25.5 m is midway between 1 m and 50 m, where a straight fade gives 0.5. The blend mixes that
    // with the unfaded sound: at 0.5 it is 0.5 * 1 + 0.5 * 0.5 = 0.75, and at 0 distance has no
    // effect.
    const Case cases[] = {{0.5f, 1, 1}, {25.5f, 1, 0.5f}, {60, 1, 0}, {60, 0, 1}, {25.5f, 0.5f, 0.75f}};
    for (const Case& c : cases) {
        Engine engine;
        std::vector<float> out;
        engine.Service<AudioMixer>().UseDevice(std::make_unique<audio_test::CaptureDevice>(out));
        engine.CreateGameObject("Ears").AddComponent<AudioListener>();
        AudioSource& source = AddSource(engine);
        source.spatialBlend = c.blend;
        source.transform().SetPosition(Vector3(c.distance, 0, 0));
        // A level of 1 makes the captured sample equal to the gain.
        source.PlayOneShot(Level(1, 1));
        Frames(engine, 1);
        EXPECT_NEAR(out[0], c.gain, 1e-5) << c.distance << " m, blend " << c.blend;
    }
}

TEST(AudioSource, PlayOneShotByNameLoadsTheClipAndLogsOneThatCannotBe) {
    // Buttons in content name their sound: the operation takes the clip's name, with or without its kind.
    Engine engine;
    std::vector<float> out;
    engine.Service<AudioMixer>().UseDevice(std::make_unique<audio_test::CaptureDevice>(out));
    AudioSource& source = AddSource(engine);
    ASSERT_TRUE(source.CallOperation("PlayOneShot", OpArgument{std::string("Explosion")}));
    ASSERT_TRUE(source.CallOperation("PlayOneShot", OpArgument{std::string("clip:Click")}));
    EXPECT_EQ(source.oneShotCount(), 2u);
    Frames(engine, 1);
    float loudest = 0;
    // These clips are real waveforms that swing both ways and may start near zero, so the peak is
    // taken instead of one sample.
    for (float v : out) loudest = std::max(loudest, std::abs(v));
    EXPECT_GT(loudest, 0.01f) << "the generated sounds are heard";

    LogCapture::Get().TakeNew();
    source.CallOperation("PlayOneShot", OpArgument{std::string("No Such Sound")});
    // The two earlier shots are still running and the failed load adds none.
    EXPECT_EQ(source.oneShotCount(), 2u);
    EXPECT_TRUE(LogCapture::Get().Contains("sounds/No Such Sound.wav"));
    EXPECT_FALSE(source.CallOperation("PlayOneShot", OpArgument{3})) << "a number is no clip name";
}

TEST(AudioMixer, OpensSdlsOutputAndKeepsPlaying) {
    // SDL's dummy driver stands in for a sound card here, so the SDL side runs in every build.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine;
    AudioMixer& mixer = engine.Service<AudioMixer>();
    // SDL picks its driver from the environment when audio starts, so the variable has to be set
    // before this call.
    ASSERT_TRUE(mixer.OpenOutputDevice());
    EXPECT_FALSE(mixer.silent());
    AudioSource& source = AddSource(engine, Level(0.2f, 0.1));
    source.Play();
    source.PlayOneShot(Level(0.2f, 0.2));
    // 0.12 s ends the 0.1 s clip but not the 0.2 s one-shot, which keeps the source playing until
    // the next five frames reach 0.22 s.
    Frames(engine, 6);
    EXPECT_FALSE(source.time() > 0) << "the clip's 0.1 s are over";
    EXPECT_TRUE(source.isPlaying());
    Frames(engine, 5);
    EXPECT_FALSE(source.isPlaying());
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // dummy driver.
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace platform
