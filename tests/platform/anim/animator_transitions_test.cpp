/*
 * Checks how an animator moves between states: by conditions on its parameters, by exit times,
 * from any state, and with a cross-fade. The tests describe a controller in JSON, change
 * parameters or call Play, run frames, and then read the current state. Parameter changes take
 * effect when a frame runs, and that frame takes at most one transition per layer before the new
 * state advances. The later tests cover what surrounds this: layer weights, wrong parameter names
 * or types, and what survives switching the object off and on.
 */
#include "anim_test_world.h"
#include "platform/log/log_capture.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using anim_test::AddAnimated;

// Frames of 1/8 s keep every clip time exact.
constexpr double kDt = 0.125;

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
}

// Idle and Run are not linked directly, so a way from one to the other passes through Walk. The
// two Speed conditions share the threshold 0.5 and are both strict, so at exactly 0.5 neither
// applies and the state stays as it is.
const char* kLocomotion = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Moving", "type": "bool"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": true},
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "Moving", "mode": "True"}]}]},
    {"name": "Walk", "clip": {"name": "Walk", "length": 1, "loop": true},
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Moving", "mode": "False"}]},
                     {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]},
    {"name": "Run", "clip": {"name": "Run", "length": 1, "loop": true},
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]}]}
  ]}]})";

TEST(AnimatorTransitions, BoolAndFloatConditionsMoveOneStateAtATime) {
    Engine engine;
    Animator& a = AddAnimated(engine, kLocomotion);
    Frames(engine, 2);
    EXPECT_EQ(a.GetCurrentState().name, "Idle");
    a.SetBool("Moving", true);
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState().name, "Walk");
    a.SetFloat("Speed", 0.5f);  // not greater than the threshold
    Frames(engine, 3);
    EXPECT_EQ(a.GetCurrentState().name, "Walk");
    a.SetFloat("Speed", 0.6f);
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState().name, "Run");
    a.SetBool("Moving", false);  // Run has no way to Idle
    Frames(engine, 2);
    EXPECT_EQ(a.GetCurrentState().name, "Run");
    // Moving is already false, so Walk's own way to Idle is open as soon as Run is left. Idle must
    // still wait for the next frame.
    a.SetFloat("Speed", 0.2f);
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState().name, "Walk") << "one transition per layer per frame";
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState().name, "Idle");
    EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, kDt)
        << "a state entered this frame advanced this frame";
}

TEST(AnimatorTransitions, IntConditions) {
    struct Case {
        const char* mode;
        int threshold;
        int value;
        bool leaves;
    };
    // Each mode is tried with a value that meets it and one that does not. Greater and Less are
    // strict, so 2 against a threshold of 2 stays in A, and the last case covers a negative value.
    const Case cases[] = {{"Equals", 2, 2, true},     {"Equals", 2, 3, false}, {"NotEquals", 2, 3, true},
                          {"NotEquals", 2, 2, false}, {"Greater", 2, 3, true}, {"Greater", 2, 2, false},
                          {"Less", 2, 1, true},       {"Less", 2, 2, false},   {"Less", 0, -1, true}};
    for (const Case& c : cases) {
        // A new engine and animator for each case, so neither the state nor the parameter carries
        // over from the case before.
        Engine engine;
        // The first piece is made a std::string because a string literal and a char pointer cannot
        // be joined with +.
        const std::string json = std::string(R"({"parameters": [{"name": "Weapon", "type": "int"}],
          "layers": [{"name": "Base", "states": [
            {"name": "A", "clip": {"name": "A", "length": 1, "loop": true},
             "transitions": [{"to": "B", "conditions": [{"parameter": "Weapon", "mode": ")") +
                                 c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + R"(}]}]},
            {"name": "B", "clip": {"name": "B", "length": 1}}]}]})";
        Animator& a = AddAnimated(engine, json);
        a.SetInteger("Weapon", c.value);
        Frames(engine, 1);
        EXPECT_EQ(a.GetCurrentState().name, c.leaves ? "B" : "A")
            << c.mode << " " << c.threshold << " with " << c.value;
    }
}

TEST(AnimatorTransitions, ExitTimeOfAOneShotClipAndLaterConditionsStillLeaveIt) {
    Engine engine;
    Animator& a = AddAnimated(engine, R"({"parameters": [{"name": "Go", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
        {"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": true}},
        {"name": "Jump", "clip": {"name": "Jump", "length": 1},
         "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.75}]},
        {"name": "Land", "clip": {"name": "Land", "length": 0.5},
         "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1,
                          "conditions": [{"parameter": "Go", "mode": "True"}]}]}]}]})");
    a.Play("Jump");
    // Six frames bring the clip to 6 x 0.125 = 0.75, exactly the exit time, and Jump is still
    // current. The transition is taken in the following frame.
    Frames(engine, 6);
    EXPECT_EQ(a.GetCurrentState().name, "Jump");
    EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 0.75);
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState().name, "Idle");

    a.Play("Land");
    Frames(engine, 10);  // well past the end: held by the condition
    EXPECT_EQ(a.GetCurrentState().name, "Land");
    // In a one-shot clip the exit time stays reached once it has passed, so a condition met long
    // after the end still lets the state go.
    a.SetBool("Go", true);
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState().name, "Idle");
}

TEST(AnimatorTransitions, ALoopingClipOffersItsExitTimeOncePerLoop) {
    Engine engine;
    Animator& a = AddAnimated(engine, R"({"parameters": [{"name": "Go", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
        {"name": "Loop", "clip": {"name": "Loop", "length": 1, "loop": true},
         "transitions": [{"to": "Out", "hasExitTime": true, "exitTime": 0.5,
                          "conditions": [{"parameter": "Go", "mode": "True"}]}]},
        {"name": "Out", "clip": {"name": "Out", "length": 1}}]}]})");
    Frames(engine, 5);  // normalized 0.625: this loop's exit point has passed
    a.SetBool("Go", true);
    // The exit point at 0.5 went by while Go was false, so the next chance is 0.5 into the second
    // loop, at 1.5. As with Jump above, the frame that arrives there does not leave yet; the one
    // after it does.
    Frames(engine, 7);  // up to 1.5
    EXPECT_EQ(a.GetCurrentState().name, "Loop");
    EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 1.5);
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState().name, "Out");
}

// The Hit trigger is used in both layers, by the any-state transition in Base and by Rest in
// Upper, so a test can tell which layer got it. Reload needs its trigger and Weapon equal to 1
// together. Hit gives no exitTime of its own, and the test below expects it to leave when the clip
// ends.
const char* kHits = R"({
  "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Reload", "type": "trigger"},
                 {"name": "Weapon", "type": "int"}],
  "layers": [
    {"name": "Base", "states": [
      {"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": true},
       "transitions": [{"to": "Reload", "conditions": [{"parameter": "Reload"},
                                                      {"parameter": "Weapon", "mode": "Equals", "threshold": 1}]}]},
      {"name": "Walk", "clip": {"name": "Walk", "length": 1, "loop": true}},
      {"name": "Reload", "clip": {"name": "Reload", "length": 1}},
      {"name": "Hit", "clip": {"name": "Hit", "length": 0.5, "events": [{"time": 0, "operation": "Hit"}]},
       "transitions": [{"to": "Idle", "hasExitTime": true}]}],
     "anyStateTransitions": [{"to": "Hit", "conditions": [{"parameter": "Hit"}]}]},
    {"name": "Upper", "weight": 0.25, "states": [
      {"name": "Rest", "clip": {"name": "Rest", "length": 1, "loop": true},
       "transitions": [{"to": "Flinch", "conditions": [{"parameter": "Hit"}]}]},
      {"name": "Flinch", "clip": {"name": "Flinch", "length": 1}}]}
  ]})";

TEST(AnimatorTransitions, AnyStateTriggerIsConsumedOnceByTheFirstLayerThatUsesIt) {
    testing_support::CallLog log;
    Engine engine;
    Animator& a = AddAnimated(engine, kHits, &log);
    // Walk has no transitions of its own here, so leaving it proves that the any-state transition
    // was used.
    a.Play("Walk", 0);
    a.SetTrigger("Hit");
    a.SetTrigger("Hit");  // a trigger is a flag, not a count
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState(0).name, "Hit");
    // GetBool also reads triggers, and tells whether one is still waiting to be used.
    EXPECT_FALSE(a.GetBool("Hit"));
    EXPECT_EQ(a.GetCurrentState(1).name, "Rest") << "layer 0 consumed the trigger first";
    // The clip got its first 0.125 s in the frame that entered it. Three more frames bring it to
    // its length of 0.5, and the fourth moves on to Idle.
    Frames(engine, 4);  // the hit clip ends, exit time takes it to Idle
    EXPECT_EQ(a.GetCurrentState(0).name, "Idle");
    // Had the second SetTrigger been stored, Hit would play again within these frames and the log
    // would hold a second entry.
    Frames(engine, 8);
    EXPECT_EQ(a.GetCurrentState(0).name, "Idle");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Hit@1"}));
}

TEST(AnimatorTransitions, ATriggerWaitsForItsTransitionsOtherConditionsOrAReset) {
    Engine engine;
    Animator& a = AddAnimated(engine, kHits);
    a.SetTrigger("Reload");
    Frames(engine, 3);  // Weapon is 0: the transition cannot be taken
    EXPECT_EQ(a.GetCurrentState().name, "Idle");
    EXPECT_TRUE(a.GetBool("Reload"));
    a.SetInteger("Weapon", 1);
    Frames(engine, 1);
    EXPECT_EQ(a.GetCurrentState().name, "Reload");
    EXPECT_FALSE(a.GetBool("Reload"));

    // Weapon is still 1, so a waiting Reload would be taken in the next frame. Staying in Idle is
    // therefore due to the reset alone.
    a.Play("Idle");
    a.SetTrigger("Reload");
    a.ResetTrigger("Reload");
    Frames(engine, 2);
    EXPECT_EQ(a.GetCurrentState().name, "Idle");
}

TEST(AnimatorTransitions, CrossFadeKeepsThePreviousStateUntilTheDurationPasses) {
    Engine engine;
    Animator& a = AddAnimated(engine, R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"name": "Base", "states": [
        {"name": "A", "clip": {"name": "A", "length": 1, "loop": true},
         "transitions": [{"to": "B", "duration": 0.25, "conditions": [{"parameter": "Go"}]}]},
        {"name": "B", "clip": {"name": "B", "length": 1, "loop": true}}]}]})");
    Frames(engine, 2);
    a.SetTrigger("Go");
    // This frame starts the fade and advances both states: A goes from 0.25 to 0.375, and the fade
    // stands at 0.125 / 0.25 = 0.5. The target B already counts as the current state. One more
    // frame fills the duration and ends the fade.
    Frames(engine, 1);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.GetCurrentState().name, "B");
    EXPECT_EQ(a.GetPreviousState().name, "A");
    EXPECT_DOUBLE_EQ(a.GetPreviousState().normalizedTime, 0.375);
    EXPECT_FLOAT_EQ(a.TransitionProgress(), 0.5f);
    Frames(engine, 1);
    EXPECT_FALSE(a.IsInTransition());
}

TEST(AnimatorTransitions, LayerWeightsStartFromTheControllerAndAreClamped) {
    LogCapture::Get().Clear();
    Engine engine;
    Animator& a = AddAnimated(engine, kHits);
    // No frame has run yet: layers and their weights can be read as soon as the object is attached
    // to the engine.
    EXPECT_EQ(a.layerCount(), 2);
    // Base gives no weight in the JSON and reads 1, while Upper reads the 0.25 it was given.
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.25f);
    EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
    a.SetLayerWeight(1, 2);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1);
    a.SetLayerWeight(1, -1);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0);
    // The layers are 0 and 1, so index 3 is out of range. Setting it does nothing, reading it
    // gives 0, and repeating the mistake adds no second log line.
    a.SetLayerWeight(3, 1);
    a.SetLayerWeight(3, 1);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(3), 0);
    EXPECT_EQ(LogCapture::Get().Count("has no layer 3"), 1u);
}

TEST(AnimatorTransitions, WrongParameterUseIsLoggedOnceAndChangesNothing) {
    LogCapture::Get().Clear();
    Engine engine;
    Animator& a = AddAnimated(engine, kLocomotion);
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("Sped", 1);
        a.SetTrigger("Moving");  // a bool, not a trigger
    }
    Frames(engine, 1);
    // If SetTrigger had switched Moving on, the frame above would have gone to Walk.
    EXPECT_EQ(a.GetCurrentState().name, "Idle");
    EXPECT_EQ(LogCapture::Get().Count("no parameter \"Sped\""), 1u);
    EXPECT_EQ(LogCapture::Get().Count("is a bool, not a trigger"), 1u);
}

TEST(AnimatorTransitions, ReEnablingStartsOverUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        Engine engine;
        Animator& a = AddAnimated(engine, kLocomotion);
        a.keepStateOnDisable = keep;
        a.SetBool("Moving", true);
        // The first of these frames already takes Idle to Walk, so there is a state worth keeping
        // before the object goes inactive.
        Frames(engine, 2);
        a.gameObject().SetActive(false);
        Frames(engine, 2);
        a.gameObject().SetActive(true);
        // Read before another frame runs, so the result comes from the switching itself and not
        // from a transition. When the state is not kept, the parameters fall back as well and
        // Moving is false again; otherwise the animator would walk off on the next frame.
        EXPECT_EQ(a.GetCurrentState().name, keep ? "Walk" : "Idle");
        EXPECT_EQ(a.GetBool("Moving"), keep);
    }
}

}  // namespace
}  // namespace platform
