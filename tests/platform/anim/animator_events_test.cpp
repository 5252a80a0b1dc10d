/*
 * Checks when the events of an animation clip reach the behaviours on the animator's object. An
 * event names an operation; when the clip's time passes the event's time, the animator calls that
 * operation on the components that offer it. EventProbe writes down the name and the engine's
 * frame number, so an entry such as Jumped@5 proves both order and timing. Tests choose a state by
 * trigger or by Play, run frames of a chosen length, and compare the whole log.
 */
#include "anim_test_world.h"
#include "platform/log/log_capture.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using anim_test::AddAnimated;
using Entries = std::vector<std::string>;

constexpr double kDt = 0.125;

void Frames(Engine& engine, int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
}

// Jump lists its event at 0.3 before the one at 0.1, so a log in the right order shows that time
// decides and not the place in the list. NobodyHasThis matches no operation of EventProbe.
const char* kClips = R"({
  "parameters": [{"name": "Jump", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": true}},
    {"name": "Jump", "clip": {"name": "Jump", "length": 1, "events": [
        {"time": 0.3, "operation": "Jumped"}, {"time": 0.1, "operation": "JumpForce"}]}},
    {"name": "Walk", "clip": {"name": "Walk", "length": 1, "loop": true, "events": [
        {"time": 0.25, "operation": "Footstep", "argument": 0},
        {"time": 0.75, "operation": "Footstep", "argument": 1}]}},
    {"name": "Land", "clip": {"name": "Land", "length": 0.5, "events": [
        {"time": 0, "operation": "Hit"}, {"time": 0.5, "operation": "Jumped"}]}},
    {"name": "Odd", "clip": {"name": "Odd", "length": 1, "loop": true, "events": [
        {"time": 0.5, "operation": "NobodyHasThis"}]}}],
   "anyStateTransitions": [{"to": "Jump", "conditions": [{"parameter": "Jump"}]}]}]})";

TEST(AnimatorEvents, EachFiresOnceInTheFrameItsTimeIsCrossed) {
    testing_support::CallLog log;
    Engine engine;
    Animator& a = AddAnimated(engine, kClips, &log);
    Frames(engine, 2);
    a.SetTrigger("Jump");
    Frames(engine, 20);  // windows [0, .125) in frame 3, [.25, .375) in frame 5
    EXPECT_EQ(log.entries, (Entries{"JumpForce@3", "Jumped@5"}));
}

TEST(AnimatorEvents, ALongFrameFiresEveryCrossedEventInTimeOrder) {
    testing_support::CallLog log;
    Engine engine;
    Animator& a = AddAnimated(engine, kClips, &log);
    a.Play("Jump");
    // One frame of 1.5 s runs past the whole one-second clip. The second such frame must add
    // nothing, since Jump does not loop.
    engine.Frame(1.5);
    engine.Frame(1.5);
    EXPECT_EQ(log.entries, (Entries{"JumpForce@1", "Jumped@1"}));

    // This empties the log but not the engine's frame count, so the next entries carry frame 3.
    log.Clear();
    a.Play("Walk");
    engine.Frame(2.5);  // 0.25, 0.75, 1.25, 1.75, 2.25
    EXPECT_EQ(log.entries,
              (Entries{"Footstep0@3", "Footstep1@3", "Footstep0@3", "Footstep1@3", "Footstep0@3"}));
}

TEST(AnimatorEvents, LoopedClipsFireAgainEachLoopAndEventsAtTheEdgesFire) {
    testing_support::CallLog log;
    Engine engine;
    Animator& a = AddAnimated(engine, kClips, &log);
    a.Play("Walk");
    // A frame's window includes its start and leaves out its end: the event at 0.25 belongs to
    // frame 3, [.25, .375), and not to frame 2, [.125, .25).
    Frames(engine, 16);  // two loops
    EXPECT_EQ(log.entries, (Entries{"Footstep0@3", "Footstep1@7", "Footstep0@11", "Footstep1@15"}));

    log.Clear();
    a.Play("Land");  // events at the very start and the very end of a one-shot clip
    Frames(engine, 10);
    // Land starts in frame 17 and reaches its length of 0.5 in frame 20. There the window has to
    // include its end, or an event at the very end of a one-shot clip would be lost.
    EXPECT_EQ(log.entries, (Entries{"Hit@17", "Jumped@20"}));
}

TEST(AnimatorEvents, NoneWhileTheAnimatorIsDisabledOrItsObjectInactive) {
    testing_support::CallLog log;
    Engine engine;
    Animator& a = AddAnimated(engine, kClips, &log);
    // Without this, switching the animator back on would start over from the default state, and
    // Walk would not resume.
    a.keepStateOnDisable = true;
    a.Play("Walk");
    Frames(engine, 1);
    a.SetEnabled(false);
    Frames(engine, 12);
    // The object goes inactive before the animator is enabled again, so no frame runs with both
    // switched on.
    a.gameObject().SetActive(false);
    a.SetEnabled(true);
    Frames(engine, 12);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, kDt) << "time stood still";
    a.gameObject().SetActive(true);
    Frames(engine, 1);  // [.125, .25): nothing; the clip goes on where it stopped
    Frames(engine, 1);
    // The 24 frames spent switched off still count for the engine: 1 + 24 + 2 = 27.
    EXPECT_EQ(log.entries, (Entries{"Footstep0@27"}));
}

TEST(AnimatorEvents, EveryComponentWithTheOperationHearsIt) {
    testing_support::CallLog log;
    testing_support::CallLog other;
    Engine engine;
    auto object = std::make_unique<GameObject>("Body");
    auto& animator = object->AddComponent<Animator>();
    animator.controller = anim_test::Controller(kClips);
    object->AddComponent<anim_test::EventProbe>().log = &log;
    // This probe shares its log with the one on the child. A single entry there shows that the
    // second probe was called and the child's was not.
    object->AddComponent<anim_test::EventProbe>().log = &other;
    auto child = std::make_unique<GameObject>("Hand");
    child->AddComponent<anim_test::EventProbe>().log = &other;  // not on the animator's object: not called
    object->AddChild(std::move(child));
    engine.AddRoot(std::move(object));
    animator.Play("Walk");
    Frames(engine, 3);
    EXPECT_EQ(log.entries, (Entries{"Footstep0@3"}));
    EXPECT_EQ(other.entries, (Entries{"Footstep0@3"}));
}

TEST(AnimatorEvents, AHandlerThatDisablesTheAnimatorStopsTheRestOfTheFrame) {
    testing_support::CallLog log;
    Engine engine;
    Animator& a = AddAnimated(engine, kClips, &log);
    class Stopper : public Behaviour {
      public:
        Animator* animator = nullptr;
        void JumpForce() { animator->SetEnabled(false); }
        void Describe(Fields& f) override { f.op("JumpForce", &Stopper::JumpForce); }
    };
    a.gameObject().AddComponent<Stopper>().animator = &a;
    a.Play("Jump");
    // Both Jump events fall into this one frame, so the animator has to notice that it was
    // disabled between two calls, not just at the next frame.
    engine.Frame(1.5);
    EXPECT_EQ(log.entries, (Entries{"JumpForce@1"})) << "Jumped comes after the animator was switched off";
}

TEST(AnimatorEvents, AnOperationNobodyHasIsLoggedOnceAndDisabledHandlersAreSkipped) {
    // The captured log outlives a single test, so earlier lines must go before counting.
    LogCapture::Get().Clear();
    testing_support::CallLog log;
    Engine engine;
    Animator& a = AddAnimated(engine, kClips, &log);
    a.Play("Odd");
    // Forty frames are five loops of Odd, so its event is crossed five times but may leave one log
    // line.
    Frames(engine, 40);
    EXPECT_EQ(LogCapture::Get().Count("NobodyHasThis"), 1u);

    a.gameObject().GetComponent<anim_test::EventProbe>()->SetEnabled(false);
    a.Play("Jump");
    Frames(engine, 10);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(LogCapture::Get().Count("JumpForce"), 0u) << "a disabled handler is not a missing one";
}

}  // namespace
}  // namespace platform
