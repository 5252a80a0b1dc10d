/*
 * Records a run of one engine to a file, plays it into a second engine and compares what a probe
 * component saw in each. ScriptedInputBackend supplies the input, ReplayRecorder writes the
 * frames, ReplayFile loads them and ReplayPlayer drives the second engine. The probe turns what it
 * sees into text lines, so the comparison is one of two string lists. The remaining tests cover a
 * recording that never finishes and one that cannot start.
 */
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_player.h"
#include "platform/replay/replay_recorder.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Writes down, every frame, what the game can see of the outside: input, screen, time, a random draw, and
// each pause notification.
class OutsideProbe : public Behaviour {
  public:
    // Not owned, and used without a null check, so it must be set before the first frame. The
    // tests declare the vector ahead of the engine, which makes it outlive the probe.
    std::vector<std::string>* log = nullptr;

    // Takes one random draw on each call, so a frame added or lost in playback shifts the later
    // draws and shows up as a difference even when the input matches.
    void Update() override {
        const Input& in = engine().Service<Input>();
        std::ostringstream line;
        line << "t=" << engine().time().time() << " screen=" << engine().screenWidth() << "x"
             << engine().screenHeight() << " r=" << engine().random().Range(0, 1000000);
        for (const Touch& t : in.touches()) {
            line << " touch" << t.fingerId << ":" << static_cast<int>(t.phase) << "@" << t.position.x << ","
                 << t.position.y << "+" << t.deltaPosition.x << "," << t.deltaPosition.y;
        }
        // Prints only keys with something to report, each with three digits for held, pressed and
        // released: 110 means held and pressed in this frame.
        for (int k = 0; k < kKeyCount; ++k) {
            const Key key = static_cast<Key>(k);
            if (in.GetKey(key) || in.GetKeyDown(key) || in.GetKeyUp(key))
                line << " " << KeyName(key) << in.GetKey(key) << in.GetKeyDown(key) << in.GetKeyUp(key);
        }
        line << " stick=" << in.stick().x << "," << in.stick().y << " tilt=" << in.hasTiltSensor()
             << in.tilt();
        log->push_back(line.str());
    }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "paused" : "resumed"); }
};

// Builds the recorded and the replayed engine alike, with the probe already in place, so that a
// difference between their logs comes from the playback.
struct ProbedEngine {
    explicit ProbedEngine(std::vector<std::string>& log) : engine(Config()) {
        engine.CreateGameObject("Probe").AddComponent<OutsideProbe>().log = &log;
    }
    static EngineConfig Config() {
        EngineConfig c;
        // Both runs need the same seed, since the probe logs random numbers.
        c.seed = 77;
        return c;
    }
    Engine engine;
};

// A run driven through every way in from outside, recorded, then played into a fresh engine: the game sees
// the same thing in every frame.
TEST(ReplayRoundTripTest, APlayedBackRunSeesWhatTheRecordedOneSaw) {
    testing_support::TempDir dir;
    const std::string path = dir.File("run.replay");
    std::vector<std::string> recordedLog;
    {
        ProbedEngine run(recordedLog);
        // Declared after the engine it refers to, so it is destroyed first.
        ReplayRecorder recorder(run.engine);
        ReplayHeader header;
        header.scene = "Probe";
        std::string error;
        ASSERT_TRUE(recorder.Start(path, header, error)) << error;
        ScriptedInputBackend& script = *run.engine.Service<Input>().scripted();
        run.engine.Frame(0.02);
        script.Touch(0, TouchPhase::Began, {100.25f, 200});
        script.PressKey(Key::Space);
        script.HoldKey(Key::Mouse2, true);
        run.engine.Frame(1.0 / 60);
        script.Touch(0, TouchPhase::Moved, {130, 190.5f});
        script.Touch(1, TouchPhase::Began, {5, 5});
        script.SetStick({0.3f, -0.7f});
        script.SetTilt(-0.4f);
        run.engine.SetScreenSize(2340, 1080);
        run.engine.Frame(0.033);
        run.engine.SetApplicationPaused(true);
        run.engine.Frame(0.02);
        // A command's own pause and resume are the command's: replaying the command does them again.
        recorder.BeginCommand({{"resume", 151}});
        run.engine.SetApplicationPaused(false);
        run.engine.SetApplicationPaused(true);
        recorder.EndCommand();
        script.Touch(0, TouchPhase::Ended, {130, 190.5f});
        script.Touch(1, TouchPhase::Canceled, {5, 6});
        script.HoldKey(Key::Mouse2, false);
        script.SetStick({0, 0});
        script.ConnectPad(true);
        script.MovePadAxis(PadAxis::RightX, -0.75f);
        script.PressPadButton(PadButton::A);
        script.HoldPadButton(PadButton::RightTrigger, true);
        run.engine.Frame(0.05);
        script.MovePadAxis(PadAxis::RightX, 0);
        script.HoldPadButton(PadButton::RightTrigger, false);
        run.engine.SetApplicationPaused(false);
        run.engine.Frame(0.02);
        script.ConnectPad(false);
        run.engine.Frame(0.02);
        recorder.Finish({{"end", "state"}});
    }

    ReplayRecording recording;
    std::string error;
    ASSERT_TRUE(ReplayFile::Load(path, recording, error)) << error;
    ASSERT_EQ(recording.frames.size(), 7u);
    // Four frames ran before the command, so it belongs to the fifth, at index 4. One entry there
    // means that the resume and pause inside BeginCommand and EndCommand were not recorded as
    // actions of their own.
    ASSERT_EQ(recording.frames[4].before.size(), 1u);
    EXPECT_EQ(recording.frames[4].before[0].kind, ReplayAction::Kind::Command);
    EXPECT_EQ(recording.check, nlohmann::json({{"end", "state"}}));

    std::vector<std::string> replayedLog;
    ProbedEngine replay(replayedLog);
    std::vector<nlohmann::json> commands;
    // The player only hands the command over; carrying it out is up to this callback. Without the
    // resume and pause here, the replayed log would lack a "resumed" and a "paused" line and the
    // comparison would fail.
    ReplayPlayer player(replay.engine, recording, [&](const nlohmann::json& c) {
        commands.push_back(c);
        replay.engine.SetApplicationPaused(false);
        replay.engine.SetApplicationPaused(true);
    });
    // The work is done in the condition: PlayFrame returns false once no recorded frame is left.
    while (player.PlayFrame()) {
    }
    EXPECT_EQ(player.framesPlayed(), 7);
    EXPECT_EQ(commands, std::vector<nlohmann::json>({{{"resume", 151}}}));
    EXPECT_EQ(replayedLog, recordedLog);
    // The probe saw something in every frame; the comparison above is not of two empty logs.
    EXPECT_GE(recordedLog.size(), 7u);
}

TEST(ReplayRoundTripTest, ARunThatNeverFinishesLeavesEveryWholeFrameReadable) {
    testing_support::TempDir dir;
    const std::string path = dir.File("crashed.replay");
    {
        std::vector<std::string> log;
        ProbedEngine run(log);
        ReplayRecorder recorder(run.engine);
        std::string error;
        ReplayHeader header;
        header.scene = "Probe";
        ASSERT_TRUE(recorder.Start(path, header, error)) << error;
        for (int i = 0; i < 3; ++i) run.engine.Frame(0.02);
        // Read while the run goes on, as after a crash: each frame is on disk when the next begins.
        ReplayRecording partial;
        ASSERT_TRUE(ReplayFile::Load(path, partial, error)) << error;
        EXPECT_EQ(partial.frames.size(), 3u);
        EXPECT_FALSE(partial.check.has_value());
    }
    // Read again after the recorder is destroyed without Finish, which must neither lose nor spoil
    // the frames already written.
    ReplayRecording r;
    std::string error;
    ASSERT_TRUE(ReplayFile::Load(path, r, error)) << error;
    EXPECT_EQ(r.frames.size(), 3u);
}

TEST(ReplayRoundTripTest, AnUnwritableFileIsRefusedAtTheStart) {
    std::vector<std::string> log;
    ProbedEngine run(log);
    ReplayRecorder recorder(run.engine);
    std::string error;
    EXPECT_FALSE(recorder.Start("/nonexistent-folder/run.replay", ReplayHeader{}, error));
    EXPECT_NE(error.find("/nonexistent-folder/run.replay cannot be written"), std::string::npos) << error;
    // A refused start must leave the engine as it was, with no observer attached.
    EXPECT_EQ(run.engine.frameObserver(), nullptr);
}

}  // namespace
}  // namespace platform
