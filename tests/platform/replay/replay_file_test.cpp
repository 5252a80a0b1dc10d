/*
 * Writes small replay files to a temporary folder and loads them with ReplayFile::Load, checking
 * either the parsed ReplayRecording or the refusal. A replay is text with one JSON object on a
 * line: a header, frames numbered from 1, then an optional end check. The shared line constants
 * form a valid file, and the bad cases are mostly that file with one line changed, so each error
 * can be traced to a single cause.
 */
#include "platform/replay/replay_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// The two prefs differ in kind: 40 is a whole number and 0.25 is not, which lets the first test
// check that they load as different types. A quality of -1 is accepted here, while a seed of 0 is
// refused in the bad cases.
const std::string kHeader =
    R"({"gridlock-replay": 1, "source": "sim", "scene": "Sandbox", "seed": 3, "screen": [1920, 1080], )"
    R"("quality": -1, "clock": 1780315200000000, "prefs": {"Cash": 40, "MusicVolume": 0.25}})";
const std::string kFrame1 =
    R"({"frame": 1, "dt": 0.02, "input": [["down", 0, 1500.5, 300.0]], "stick": [0.5, -1]})";
// Has no stick entry, so its value must come from frame 1. The two entries in "before" and the two
// in "input" check that lists keep their order.
const std::string kFrame2 =
    R"({"frame": 2, "dt": 0.016, "before": [{"pause": true}, {"screen": [800, 600]}], )"
    R"("input": [["up", 0, 1500.5, 300.0], ["keydown", "Space"]], "tilt": 0.25})";
// The number must equal the count of frames in the file, here 2. The "end count" case below puts 5
// there and is refused.
const std::string kEnd = R"({"end": 2, "check": {"digest": "00ff"}})";

// Ends the last line with a newline too. The "cut off" case relies on this: it appends half a
// frame without one, as a write stopped midway would leave it.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// The temporary stream closes at the end of its statement, so the text is on disk before the path
// is returned. Binary mode keeps newlines and odd bytes as given. Every call overwrites the same
// run.replay in the folder.
std::string Write(const testing_support::TempDir& dir, const std::string& text) {
    const std::string path = dir.File("run.replay");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ReplayFileTest, ReadsHeaderFramesCarriedStickAndTheEndCheck) {
    testing_support::TempDir dir;
    ReplayRecording r;
    std::string error;
    ASSERT_TRUE(ReplayFile::Load(Write(dir, Lines({kHeader, kFrame1, kFrame2, kEnd})), r, error)) << error;
    EXPECT_EQ(r.header.scene, "Sandbox");
    EXPECT_EQ(r.header.seed, 3u);
    ASSERT_EQ(r.header.prefs.size(), 2u);
    // std::get throws if the variant holds another type, so these two lines check the stored type
    // as well as the value: int32_t for 40, float for 0.25.
    EXPECT_EQ(std::get<int32_t>(r.header.prefs[0].second), 40);
    EXPECT_EQ(std::get<float>(r.header.prefs[1].second), 0.25f);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].input[0].position, Vector2(1500.5f, 300));
    // The stick carries over into frame 2, which does not mention it; the tilt starts there.
    EXPECT_EQ(r.frames[1].stick, Vector2(0.5f, -1));
    EXPECT_FALSE(r.frames[0].tilt.has_value());
    EXPECT_EQ(r.frames[1].tilt, 0.25f);
    ASSERT_EQ(r.frames[1].before.size(), 2u);
    EXPECT_EQ(r.frames[1].before[1].kind, ReplayAction::Kind::ScreenSize);
    EXPECT_EQ(r.frames[1].before[1].width, 800);
    EXPECT_EQ(r.frames[1].input[1].key, Key::Space);
    ASSERT_TRUE(r.check.has_value());
    EXPECT_EQ((*r.check)["digest"], "00ff");
}

TEST(ReplayFileTest, AFileThatStopsAfterAWholeFrameIsACrashedRunWithNoCheck) {
    testing_support::TempDir dir;
    ReplayRecording r;
    std::string error;
    ASSERT_TRUE(ReplayFile::Load(Write(dir, Lines({kHeader, kFrame1})), r, error)) << error;
    EXPECT_EQ(r.frames.size(), 1u);
    EXPECT_FALSE(r.check.has_value());
}

// Every bad file is refused before anything plays, with the file, the place and what is wrong.
TEST(ReplayFileTest, BadFilesNameTheFileTheFrameAndTheFault) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    auto frame2 = [](const std::string& line) { return Lines({kHeader, kFrame1, line, kEnd}); };
    const std::vector<Case> cases = {
        {"empty", "", "the file is empty"},
        {"not json", "PNG\x89\n", "the header (line 1) is not a JSON object"},
        {"no magic", Lines({R"({"scene": "Sandbox"})"}), "this is no replay"},
        {"newer version", Lines({R"({"gridlock-replay": 2})"}), "version 2 is not one this game reads"},
        {"seed zero",
         Lines({R"({"gridlock-replay": 1, "source": "sim", "scene": "Sandbox", "seed": 0, "screen": [9, 9], )"
                R"("quality": -1, "clock": 0, "prefs": {}})"}),
         "the header: \"seed\""},
        {"saved value not a number",
         Lines({R"({"gridlock-replay": 1, "source": "sim", "scene": "S", "seed": 1, "screen": [9, 9], )"
                R"("quality": -1, "clock": 0, "prefs": {"Level": "3"}})"}),
         "saved value \"Level\" must be a number"},
        {"broken frame", frame2(R"({"frame": 2, "dt": )"), "frame 2 (line 3) is not a JSON object"},
        {"frame skipped", frame2(R"({"frame": 3, "dt": 0.02})"), "frame 2: expected {\"frame\": 2"},
        {"negative dt", frame2(R"({"frame": 2, "dt": -0.02})"), "frame 2: \"dt\""},
        {"huge dt", frame2(R"({"frame": 2, "dt": 1e300})"), "frame 2: \"dt\""},
        {"unknown input", frame2(R"({"frame": 2, "dt": 0.02, "input": [["swipe", 0]]})"),
         "frame 2: input 1: unknown input \"swipe\""},
        {"finger without y", frame2(R"({"frame": 2, "dt": 0.02, "input": [["down", 0, 1]]})"),
         "frame 2: input 1: down: expected"},
        {"unknown key", frame2(R"({"frame": 2, "dt": 0.02, "input": [["keydown", "F13"]]})"),
         "frame 2: input 1: unknown key \"F13\""},
        {"stick out of range", frame2(R"({"frame": 2, "dt": 0.02, "stick": [3, 0]})"), "frame 2: \"stick\""},
        {"bad action", frame2(R"({"frame": 2, "dt": 0.02, "before": [{"pause": 1}]})"),
         "frame 2: action 1: pause"},
        {"unknown entry", frame2(R"({"frame": 2, "dt": 0.02, "gamepad": []})"), "frame 2: unknown entry"},
        {"cut off", Lines({kHeader, kFrame1}) + R"({"frame": 2, "dt": 0.0)", "cut off in frame 2"},
        {"end count", Lines({kHeader, kFrame1, kFrame2, R"({"end": 5, "check": {}})"}),
         "the end check counts 5 frames, the file holds 2"},
        {"after the end", Lines({kHeader, kFrame1, kFrame2, kEnd, kFrame1}), "line 5 follows the end check"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = Write(dir, c.text);
        ReplayRecording r;
        // Leftover frames from an earlier use: a refused load must clear them, or a caller could
        // play stale frames after an error.
        r.frames.resize(3);
        std::string error;
        EXPECT_FALSE(ReplayFile::Load(path, r, error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        // Looks for a part of the message only, so its wording can grow around that part without
        // breaking the row.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(r.frames.empty()) << c.name;
    }
    ReplayRecording r;
    std::string error;
    EXPECT_FALSE(ReplayFile::Load(dir.File("missing.replay"), r, error));
    EXPECT_NE(error.find("missing.replay cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
