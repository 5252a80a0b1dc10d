/*
 * Pins down the order in which an event calls its listeners and what happens when registrations
 * change while it is being raised. Listeners write each call to a shared CallLog, and the tests
 * compare that log with the expected sequence. The table-driven cases raise the event twice,
 * because a change made during the first raise may show only in the second. Separate tests cover a
 * receiver destroyed in the middle of a raise, and the payload together with its trace, which goes
 * through a process-wide EventTrace.
 */
#include "platform/events/event.h"
#include "platform/scene/trackable.h"
#include "support/call_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace platform {
namespace {

using testing_support::CallLog;

struct Listener : Trackable {
    // Not owned; the tests declare the log before the listeners, so it outlives them.
    CallLog* log;
    std::string id;
    // Optional action run from inside A, which lets a test change registrations or destroy a
    // receiver while the event is being raised.
    std::function<void()> onA;
    Listener(CallLog& l, std::string i) : log(&l), id(std::move(i)) {}
    void A() {
        // Logged before the action runs, so the entry stands ahead of whatever the action causes.
        // The check for an empty action is needed because calling an empty std::function throws.
        log->Add(id + ".A");
        if (onA) onA();
    }
    void B() { log->Add(id + ".B"); }
    void Value(int v) { log->Add(id + "=" + std::to_string(v)); }
};

// Each case scripts registrations and what a listener does during the first raise, then checks two raises.
struct Case {
    const char* name;
    // Receives the event and the listeners x and y, in that order. Actions it installs may capture
    // them by reference, since they live until the test body ends.
    std::function<void(Event&, Listener&, Listener&)> setup;
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
};
// A failing row names itself instead of printing its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class EventRules : public testing::TestWithParam<Case> {};

TEST_P(EventRules, FollowTheSnapshotRules) {
    CallLog log;
    Event ev;
    Listener x(log, "x"), y(log, "y");
    GetParam().setup(ev, x, y);
    ev.Raise();
    EXPECT_EQ(log.entries, GetParam().firstRaise) << "first raise";
    log.Clear();
    // The action belongs to the first raise only; clearing it keeps the second from changing the
    // registrations again.
    x.onA = nullptr;
    ev.Raise();
    EXPECT_EQ(log.entries, GetParam().secondRaise) << "second raise";
}

INSTANTIATE_TEST_SUITE_P(Event, EventRules,
                         testing::Values(Case{"CalledInOrderAdded",
                                              [](Event& e, Listener& x, Listener& y) {
                                                  // y goes first, so the expected order can only come
                                                  // from the order of adding.
                                                  e.Add(&y, &Listener::B);
                                                  e.Add(&x, &Listener::A);
                                              },
                                              {"y.B", "x.A"},
                                              {"y.B", "x.A"}},
                                         Case{"DoubleAddCalledTwice",
                                              [](Event& e, Listener& x, Listener&) {
                                                  e.Add(&x, &Listener::B);
                                                  e.Add(&x, &Listener::B);
                                              },
                                              {"x.B", "x.B"},
                                              {"x.B", "x.B"}},
                                         Case{"RemoveDropsEveryRegistrationOfThePairOnly",
                                              [](Event& e, Listener& x, Listener&) {
                                                  e.Add(&x, &Listener::B);
                                                  e.Add(&x, &Listener::A);
                                                  e.Add(&x, &Listener::B);
                                                  // One call removes both registrations of x with B,
                                                  // the one before A and the one after it, and leaves
                                                  // A in place.
                                                  e.Remove(&x, &Listener::B);
                                              },
                                              {"x.A"},
                                              {"x.A"}},
                                         Case{"RemovingAnAbsentPairDoesNothing",
                                              [](Event& e, Listener& x, Listener& y) {
                                                  e.Add(&x, &Listener::A);
                                                  // Each removal matches half of what is registered:
                                                  // first the method with another receiver, then the
                                                  // receiver with another method. Both halves must
                                                  // match for anything to be dropped.
                                                  e.Remove(&y, &Listener::A);
                                                  e.Remove(&x, &Listener::B);
                                              },
                                              {"x.A"},
                                              {"x.A"}},
                                         // A listener that switches its machine: the old state withdraws, the
                                         // new state adds on the same event.
                                         Case{"AddAndRemoveDuringARaiseTakeEffectNextRaise",
                                              [](Event& e, Listener& x, Listener& y) {
                                                  e.Add(&x, &Listener::A);
                                                  e.Add(&y, &Listener::B);
                                                  // The first raise works from the list as it stood at
                                                  // its start, x.A then y.B. So y.B is still called
                                                  // after x.A has removed it, and the newly added y.A
                                                  // has to wait. The second raise finds y.A alone.
                                                  x.onA = [&e, &x, &y] {
                                                      e.Remove(&x, &Listener::A);
                                                      e.Remove(&y, &Listener::B);
                                                      e.Add(&y, &Listener::A);
                                                  };
                                              },
                                              {"x.A", "y.B"},
                                              {"y.A"}}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Event, SkipsReceiversDestroyedDuringTheRaise) {
    CallLog log;
    Event ev;
    Listener first(log, "first");
    auto doomed = std::make_unique<Listener>(log, "doomed");
    ev.Add(&first, &Listener::A);
    ev.Add(doomed.get(), &Listener::B);
    // The receiver goes away while its call is still pending, so first must be registered ahead of
    // it. Unlike a listener that was merely removed, which still gets its call in the current
    // raise, a destroyed one is skipped.
    first.onA = [&] { doomed.reset(); };
    ev.Raise();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"first.A"}));
}

TEST(Event, CarriesItsPayloadAndIsTracedOnItsChannel) {
    CallLog log;
    IntEvent ev("OnAddCash", "bus");
    Listener x(log, "x");
    ev.Add(&x, &Listener::Value);
    // The trace is shared by the whole process, so entries left by earlier tests are dropped
    // before recording starts.
    EventTrace::Get().Clear();
    EventTrace::Get().SetEnabled(true);
    ev.Raise(10);
    EventTrace::Get().SetEnabled(false);
    // Raised with tracing off: the listener still receives 11, but the trace must hold only the
    // entry for 10.
    ev.Raise(11);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"x=10", "x=11"}));
    auto traced = EventTrace::Get().Take("bus");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].event, "OnAddCash");
    // The trace keeps the payload as text, so the integer 10 is compared as a string.
    EXPECT_EQ(traced[0].payload, "10");
}

}  // namespace
}  // namespace platform
