/*
 * Feeds scripted touches, keys and stick values into Input and checks the state that each engine
 * frame exposes. Events wait until a frame runs, and phases and key edges then last one frame, so
 * the number of Frame calls between two checks is part of what is tested. The later tests cover
 * the JSON form of the same input, including the errors it returns, and the mapping between keys
 * and their names.
 */
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/scene/engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

// Engine must be declared first, since input comes from it and script comes from input.
struct InputWorld {
    Engine engine;
    Input& input = engine.Service<Input>();
    ScriptedInputBackend& script = *input.scripted();
    void Frame() { engine.Frame(0.02); }
    // Looks a touch up by finger id, whereas GetTouch takes a position in the list. A missing
    // finger fails the test here, and the Canceled fallback only avoids dereferencing null so that
    // the remaining checks can still run.
    TouchPhase PhaseOf(int finger) const {
        const Touch* t = input.FindTouch(finger);
        EXPECT_NE(t, nullptr) << "finger " << finger << " is not down";
        return t ? t->phase : TouchPhase::Canceled;
    }
};

TEST(InputTouchTest, PhasesGoBeganMovedStationaryEndedOnceThenGone) {
    InputWorld w;
    w.script.Touch(0, TouchPhase::Began, {100, 200});
    w.Frame();
    ASSERT_EQ(w.input.touchCount(), 1);
    EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(w.input.GetTouch(0).position, Vector2(100, 200));

    w.script.Touch(0, TouchPhase::Moved, {130, 190});
    w.Frame();
    EXPECT_EQ(w.PhaseOf(0), TouchPhase::Moved);
    EXPECT_EQ(w.input.GetTouch(0).deltaPosition, Vector2(30, -10));

    // No event arrives before this frame, so the finger must fall back to Stationary with its
    // delta reset instead of repeating the last move.
    w.Frame();
    EXPECT_EQ(w.PhaseOf(0), TouchPhase::Stationary);
    EXPECT_EQ(w.input.GetTouch(0).deltaPosition, Vector2(0, 0));

    w.script.Touch(0, TouchPhase::Ended, {130, 190});
    w.Frame();
    EXPECT_EQ(w.PhaseOf(0), TouchPhase::Ended);
    // An ended touch stays listed for one frame so that its end can be read, and this next frame
    // drops it.
    w.Frame();
    EXPECT_EQ(w.input.touchCount(), 0);
}

TEST(InputTouchTest, DownAndUpBetweenTwoFramesStillReadsBeganFirst) {
    InputWorld w;
    // All three events arrive before one frame. The position jumps straight to the latest value,
    // (20, 10), but the end is held back a frame so that Began is not lost.
    w.script.Touch(3, TouchPhase::Began, {10, 10});
    w.script.Touch(3, TouchPhase::Moved, {20, 10});
    w.script.Touch(3, TouchPhase::Ended, {20, 10});
    w.Frame();
    EXPECT_EQ(w.PhaseOf(3), TouchPhase::Began);
    EXPECT_EQ(w.input.GetTouch(0).position, Vector2(20, 10));
    w.Frame();
    EXPECT_EQ(w.PhaseOf(3), TouchPhase::Ended);
    w.Frame();
    EXPECT_EQ(w.input.touchCount(), 0);
}

TEST(InputTouchTest, FingersKeepTheOrderTheyWentDownInAndCancelIsReported) {
    InputWorld w;
    // The higher id goes down first, which tells order of arrival apart from order by id.
    w.script.Touch(5, TouchPhase::Began, {1, 1});
    w.script.Touch(2, TouchPhase::Began, {2, 2});
    w.Frame();
    ASSERT_EQ(w.input.touchCount(), 2);
    EXPECT_EQ(w.input.GetTouch(0).fingerId, 5);
    EXPECT_EQ(w.input.GetTouch(1).fingerId, 2);
    w.script.Touch(5, TouchPhase::Canceled, {1, 1});
    w.Frame();
    EXPECT_EQ(w.PhaseOf(5), TouchPhase::Canceled);
    EXPECT_EQ(w.PhaseOf(2), TouchPhase::Stationary);
    // Once finger 5 is dropped, finger 2 moves from index 1 to index 0, so an index cannot stand
    // for a finger across frames.
    w.Frame();
    ASSERT_EQ(w.input.touchCount(), 1);
    EXPECT_EQ(w.input.GetTouch(0).fingerId, 2);
}

TEST(InputKeyTest, PressedKeyReadsDownForExactlyOneFrame) {
    InputWorld w;
    w.script.PressKey(Key::Space);
    EXPECT_FALSE(w.input.GetKeyDown(Key::Space));  // only the next frame sees it
    w.Frame();
    EXPECT_TRUE(w.input.GetKeyDown(Key::Space));
    EXPECT_TRUE(w.input.GetKey(Key::Space));
    w.Frame();
    EXPECT_FALSE(w.input.GetKeyDown(Key::Space));
    EXPECT_FALSE(w.input.GetKey(Key::Space));
    EXPECT_TRUE(w.input.GetKeyUp(Key::Space));
    w.Frame();
    EXPECT_FALSE(w.input.GetKeyUp(Key::Space));
}

TEST(InputKeyTest, HeldMouseButtonStaysDownUntilLetGo) {
    InputWorld w;
    w.script.HoldKey(Key::Mouse2, true);
    w.Frame();
    EXPECT_TRUE(w.input.GetMouseButtonDown(2));
    // The down edge shows only in the first frame, while the held state has to survive frames in
    // which no event arrives.
    for (int i = 0; i < 3; ++i) {
        w.Frame();
        EXPECT_TRUE(w.input.GetMouseButton(2));
        EXPECT_FALSE(w.input.GetMouseButtonDown(2));
    }
    EXPECT_FALSE(w.input.GetMouseButton(0));
    w.script.HoldKey(Key::Mouse2, false);
    w.Frame();
    EXPECT_FALSE(w.input.GetMouseButton(2));
    EXPECT_TRUE(w.input.GetMouseButtonUp(2));
}

TEST(InputKeyTest, MovementKeysDriveTheStickAndAScriptedStickWins) {
    InputWorld w;
    // One key from the letters and one from the arrows are held together. Up plus right would be
    // (1, 1), and scaling that to length 1 gives 0.7071 on both axes.
    w.script.HoldKey(Key::W, true);
    w.script.HoldKey(Key::RightArrow, true);
    w.Frame();
    EXPECT_NEAR(w.input.stick().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(w.input.stick().y, 0.70710678f, 1e-5f);
    w.script.SetStick({-0.5f, 0.25f});
    w.Frame();
    EXPECT_EQ(w.input.stick(), Vector2(-0.5f, 0.25f));
    // A zero scripted stick hands control back to the keys. W is released too, but RightArrow is
    // still held from the start, hence (1, 0).
    w.script.SetStick({0, 0});
    w.script.HoldKey(Key::W, false);
    w.Frame();
    EXPECT_EQ(w.input.stick(), Vector2(1, 0));
}

TEST(ScriptedInputTest, ScenarioLinesQueueInputOrNameWhatIsWrong) {
    InputWorld w;
    using nlohmann::json;
    EXPECT_EQ(w.script.Apply(json::parse(R"({"touch": {"id":0,"phase":"began","x":1500,"y":500}})")), "");
    EXPECT_EQ(w.script.Apply(json::parse(R"({"key": "G"})")), "");
    EXPECT_EQ(w.script.Apply(json::parse(R"({"hold": "Mouse2", "down": true})")), "");
    EXPECT_EQ(w.script.Apply(json::parse(R"({"stick": [0.5, -1]})")), "");
    // One frame takes in all four accepted lines, so different kinds of input can share a frame.
    w.Frame();
    ASSERT_EQ(w.input.touchCount(), 1);
    EXPECT_EQ(w.input.GetTouch(0).position, Vector2(1500, 500));
    EXPECT_TRUE(w.input.GetKeyDown(Key::G));
    EXPECT_TRUE(w.input.GetMouseButton(2));
    EXPECT_EQ(w.input.stick(), Vector2(0.5f, -1));

    // Each bad line is paired with a fragment that its error must contain, so the message may be
    // reworded as long as it still names the faulty field or value.
    struct Bad {
        const char* line;
        const char* mentions;
    };
    const Bad bad[] = {
        {R"({"touch": {"id":0,"phase":"tapped","x":1,"y":1}})", "tapped"},
        {R"({"touch": {"id":0,"phase":"began","x":1}})", "touch.x"},
        {R"({"touch": {"phase":"began","x":1,"y":1}})", "touch.id"},
        {R"({"key": "F13"})", "F13"},
        {R"({"hold": "Mouse2"})", "down"},
        {R"({"stick": [1]})", "stick"},
    };
    for (const auto& b : bad) {
        const std::string error = w.script.Apply(json::parse(b.line));
        EXPECT_NE(error.find(b.mentions), std::string::npos) << b.line << " -> " << error;
    }
}

TEST(KeyNameTest, EveryKeyRoundTripsThroughItsName) {
    // Casting each index to Key relies on the keys being numbered from 0 to kKeyCount - 1 without
    // gaps.
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    // Up is a second name for UpArrow and is accepted on input. Names are case-sensitive, so
    // lower-case space yields no key.
    EXPECT_EQ(KeyFromName("Up"), Key::UpArrow);
    EXPECT_FALSE(KeyFromName("space").has_value());
}

}  // namespace
}  // namespace platform
