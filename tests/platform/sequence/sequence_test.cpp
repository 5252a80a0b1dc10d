/*
 * Runs coroutine sequences, delayed calls and operations called by name on a single Host, and
 * reads their order from a shared CallLog. StartSequence runs a body up to its first wait at once,
 * and later Engine::Frame calls resume it when that wait is over. Frames last 0.02 s, so the
 * expected moments can be counted in frames.
 */
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "support/call_log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing_support::CallLog;

class Host : public Behaviour {
  public:
    // Borrowed from World. It must be set before a logging member runs, since they use it
    // unchecked.
    CallLog* log = nullptr;
    int ticks = 0;
    bool flag = false;

    Sequence Waits(double game, double real) {
        log->Add("begin");
        co_await WaitSeconds(game);
        log->Add("game");
        co_await WaitRealtime(real);
        log->Add("real");
    }
    Sequence Child() {
        log->Add("child.begin");
        co_await NextFrame();
        log->Add("child.end");
    }
    Sequence Parent() {
        co_await Child();
        log->Add("parent.after");
        // The lambda reads flag through this, so the sequence relies on its Host being alive
        // whenever the condition is tested.
        co_await Until([this] { return flag; });
        log->Add("parent.flag");
    }
    // Has no end of its own. The first tick comes at the start and one more with each frame, so
    // ticks is the number of frames plus one.
    Sequence Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    void Ping() { log->Add("Ping"); }
    void PingWith(int v) { log->Add("Ping" + std::to_string(v)); }
    // Schedule and CallOperation find methods by the names given here; a name that is not listed,
    // such as "Nope", is refused.
    void Describe(Fields& f) override {
        f.op("Ping", &Host::Ping);
        f.op("PingWith", &Host::PingWith);
    }
};

struct World {
    // Declared before the engine and so destroyed after it, which keeps the log alive while the
    // engine and its Host go down.
    CallLog log;
    Engine engine;
    Host* host;
    World() {
        host = &engine.CreateGameObject("host").AddComponent<Host>();
        host->log = &log;
    }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
};

TEST(Sequence, StartsAtOnceAndWaitsOnGameThenRealTime) {
    World w;
    w.host->StartSequence(w.host->Waits(0.1, 0.1));
    EXPECT_EQ(w.log.entries, (std::vector<std::string>{"begin"}));
    // Four frames make 0.08 s, short of the 0.1 s wait; the fifth completes it.
    w.Frames(4);
    EXPECT_EQ(w.log.entries.size(), 1u);
    w.Frames(1);  // 0.1 s of game time
    EXPECT_EQ(w.log.entries.back(), "game");
    w.engine.time().SetTimeScale(0);  // real-time waits go on under time scale 0
    w.Frames(5);
    EXPECT_EQ(w.log.entries.back(), "real");
}

TEST(Sequence, GameTimeWaitsStopUnderTimeScaleZero) {
    World w;
    w.engine.time().SetTimeScale(0);
    w.host->StartSequence(w.host->Waits(0.1, 0));
    // A full second of real time passes but no game time, so the body stays at its first wait.
    w.Frames(50);
    EXPECT_EQ(w.log.entries, (std::vector<std::string>{"begin"}));
}

TEST(Sequence, AwaitedSequenceRunsToItsEndBeforeTheCallerGoesOn) {
    World w;
    w.host->StartSequence(w.host->Parent());
    EXPECT_EQ(w.log.entries, (std::vector<std::string>{"child.begin"}));
    // The child ends and the parent goes on within the same frame; no extra frame is lost on the
    // return.
    w.Frames(1);
    EXPECT_EQ(w.log.entries, (std::vector<std::string>{"child.begin", "child.end", "parent.after"}));
    w.Frames(3);
    EXPECT_EQ(w.log.entries.size(), 3u);
    w.host->flag = true;
    w.Frames(1);
    EXPECT_EQ(w.log.entries.back(), "parent.flag");
}

TEST(Sequence, StopIsSafeOnFinishedSequencesAndEndsRunningOnes) {
    World w;
    SequenceHandle h = w.host->StartSequence(w.host->Forever());
    w.Frames(3);
    EXPECT_EQ(w.host->ticks, 4);
    w.host->StopSequence(h);
    EXPECT_FALSE(w.host->IsSequenceRunning(h));
    w.Frames(3);
    EXPECT_EQ(w.host->ticks, 4);
    w.host->StopSequence(h);  // again: nothing happens
    // An empty Sequence has nothing to run, and the handle for it tests false.
    EXPECT_FALSE(w.host->StartSequence(Sequence{}));
}

TEST(Sequence, GoesOnWhileInactiveAndEndsWithItsBehaviour) {
    World w;
    w.host->StartSequence(w.host->Forever());
    w.host->gameObject().SetActive(false);
    w.Frames(2);
    EXPECT_EQ(w.host->ticks, 3);
    w.engine.Destroy(w.host->gameObject());
    w.Frames(1);
    EXPECT_EQ(w.engine.sequences().runningCount(), 0u);
}

TEST(ScheduledCall, RunsOnceByNameAfterItsDelayAndSurvivesDeactivation) {
    World w;
    w.host->Schedule("Ping", 0.05);
    w.host->gameObject().SetActive(false);
    // Two frames reach 0.04 s, before the 0.05 s delay is over; the third reaches 0.06 s and makes
    // the call.
    w.Frames(2);
    EXPECT_TRUE(w.log.entries.empty());
    EXPECT_TRUE(w.host->IsScheduled("Ping"));
    w.Frames(1);
    EXPECT_EQ(w.log.entries, (std::vector<std::string>{"Ping"}));
    w.Frames(5);
    EXPECT_EQ(w.log.entries.size(), 1u);
    EXPECT_FALSE(w.host->IsScheduled("Ping"));
}

TEST(ScheduledCall, DiesWithItsBehaviourAndRefusesUnknownNames) {
    World w;
    w.host->Schedule("Nope", 0.0);
    EXPECT_FALSE(w.host->IsScheduled("Nope"));
    w.host->Schedule("Ping", 0.1);
    // Destroys the component alone, not its object. The ten frames then go well past the 0.1 s
    // delay, so a call that had outlived its behaviour would show in the log.
    w.engine.Destroy(*w.host);
    w.Frames(10);
    EXPECT_TRUE(w.log.entries.empty());
    EXPECT_EQ(w.engine.calls().pendingCount(), 0u);
}

TEST(NamedOperation, CallsWithAFittingArgumentAndRefusesOthers) {
    World w;
    EXPECT_TRUE(w.host->CallOperation("PingWith", OpArgument{3}));
    // A string does not fit the int parameter, so the method is not entered and the log keeps just
    // "Ping3".
    EXPECT_FALSE(w.host->CallOperation("PingWith", OpArgument{std::string("x")}));
    EXPECT_FALSE(w.host->CallOperation("Missing", OpArgument{}));
    EXPECT_EQ(w.log.entries, (std::vector<std::string>{"Ping3"}));
}

}  // namespace
}  // namespace platform
