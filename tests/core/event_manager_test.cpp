/*
 * Checks the event board by raising its events on a live engine and reading back what the trace or
 * a call log recorded. Managers are found through an instance slot, and two cases pin who holds it
 * when a second object wakes and after the scene is reset. The listener cases share a pair of
 * states that add themselves to OnJump on entry and withdraw on exit. A table row prepares them,
 * then two raises in a row are compared with the expected calls, since a change made during the
 * first raise shows in the second.
 */
#include "core/event_manager.h"
#include "core/state_machine.h"
#include "platform/events/event_trace.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "support/call_log.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

using platform::Engine;
using testing_support::CallLog;

// Pins these payload types at compile time: changing one of them stops the build here instead of
// failing a test.
static_assert(std::is_same_v<decltype(EventManager::OnSwapWeapon), platform::IntEvent>);
static_assert(std::is_same_v<decltype(EventManager::OnLevelFailed), platform::StringEvent>);
static_assert(std::is_same_v<decltype(EventManager::OnAddCash), platform::IntEvent>);
static_assert(std::is_same_v<decltype(EventManager::OnDeductCash), platform::IntEvent>);
static_assert(std::is_same_v<decltype(EventManager::OnJump), platform::Event>);

// The component belongs to the created object, so the returned reference is good while that
// object's scene stays loaded.
EventManager& MakeBoard(Engine& engine, const char* name = "EventManager") {
    return engine.CreateGameObject(name).AddComponent<EventManager>();
}

TEST(EventManager, HasTheTwentyOneEventsSpelledAsTheGameNamesThem) {
    platform::Log::SetConsoleEnabled(false);
    Engine engine;
    EventManager& b = MakeBoard(engine);
    // The trace is shared by the whole process, so entries left by earlier tests are cleared
    // before recording starts.
    platform::EventTrace::Get().Clear();
    platform::EventTrace::Get().SetEnabled(true);
    b.OnShootButtonDown.Raise();
    b.OnShootButtonUp.Raise();
    b.OnReloadWeapon.Raise();
    b.OnSwapWeapon.Raise(2);
    b.OnJump.Raise();
    b.OnAim.Raise();
    b.OnHip.Raise();
    b.OnEnterCar.Raise();
    b.OnExitCar.Raise();
    b.OnLevelComplete.Raise();
    b.OnLevelFailed.Raise("You Died");
    b.OnLoadNextLevel.Raise();
    b.OnCashCollected.Raise();
    b.OnAddCash.Raise(10);
    b.OnDeductCash.Raise(5);
    b.OnUpdateCashUI.Raise();
    b.OnPlayerHurt.Raise();
    b.OnPlayerReachedDestination.Raise();
    b.OnStartChase.Raise();
    b.OnTargetDied.Raise();
    b.OnTriggerSlowmo.Raise();
    platform::EventTrace::Get().SetEnabled(false);
    std::vector<std::string> names, payloads;
    for (const auto& e : platform::EventTrace::Get().Take("bus")) {
        names.push_back(e.event);
        // Events without an argument have an empty payload and are skipped, so the 21 raises give
        // 21 names but four payloads.
        if (!e.payload.empty()) payloads.push_back(e.payload);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"OnShootButtonDown",
                                               "OnShootButtonUp",
                                               "OnReloadWeapon",
                                               "OnSwapWeapon",
                                               "OnJump",
                                               "OnAim",
                                               "OnHip",
                                               "OnEnterCar",
                                               "OnExitCar",
                                               "OnLevelComplete",
                                               "OnLevelFailed",
                                               "OnLoadNextLevel",
                                               "OnCashCollected",
                                               "OnAddCash",
                                               "OnDeductCash",
                                               "OnUpdateCashUI",
                                               "OnPlayerHurt",
                                               "OnPlayerReachedDestination",
                                               "OnStartChase",
                                               "OnTargetDied",
                                               "OnTriggerSlowmo"}));
    // Text is traced in quotes and numbers bare, in the order they were raised.
    EXPECT_EQ(payloads, (std::vector<std::string>{"2", "\"You Died\"", "10", "5"}));
}

TEST(EventManager, TheNewestBoardTakesTheSlotAndAnUnloadedOneReadsEmpty) {
    platform::Log::SetConsoleEnabled(false);
    Engine engine;
    EventManager& first = MakeBoard(engine, "first");
    EXPECT_EQ(EventManager::instance.Get(), &first);
    EventManager& second = MakeBoard(engine, "second");
    EXPECT_EQ(EventManager::instance.Get(), &second);
    // Unloads the scene holding both boards; the slot must then read null rather than fall back to
    // the first.
    engine.ResetActiveScene("Next", -1);
    EXPECT_EQ(EventManager::instance.TryGet(), nullptr);
    EXPECT_EQ(EventManager::instance.Get(), nullptr);  // logged once, never dangling
}

// A manager whose first state stays in the slot while it exists (the sound manager's rule).
struct FirstStays : platform::Behaviour {
    static inline InstanceSlot<FirstStays> instance{"FirstStays"};
    // Writes just when the slot is free, so a later object waking beside a live one does not
    // displace it.
    void Awake() override { instance.WriteIfEmpty(this); }
};

TEST(InstanceSlot, FirstStaysUntilItIsGoneThenALaterOneTakesIt) {
    platform::Log::SetConsoleEnabled(false);
    Engine engine;
    auto& a = engine.CreateGameObject("a").AddComponent<FirstStays>();
    engine.CreateGameObject("b").AddComponent<FirstStays>();
    EXPECT_EQ(FirstStays::instance.Get(), &a);
    // Takes a and b away together, so the slot is free again when c wakes.
    engine.ResetActiveScene("Later", -1);
    auto& c = engine.CreateGameObject("c").AddComponent<FirstStays>();
    EXPECT_EQ(FirstStays::instance.Get(), &c);
}

// A two-state machine in the style of the player's: each state listens to OnJump while it is current, and
// the idle state's listener switches to the jump state in the middle of the raise.
struct Machine;
// The method bodies come after Machine, because they need its members and it is still incomplete
// here.
struct IdleLike : BaseState {
    Machine& m;
    explicit IdleLike(Machine& owner) : m(owner) {}
    void EnterState() override;
    void ExitState() override;
    void OnJump();
};
struct JumpLike : BaseState {
    Machine& m;
    explicit JumpLike(Machine& owner) : m(owner) {}
    void EnterState() override;
    void ExitState() override;
    void OnJump();
};
// The states keep a reference back to this object, so it must stay at one address: a copied
// Machine would have states that still point at the old one.
struct Machine {
    EventManager& board;
    CallLog& log;
    IdleLike idle{*this};
    JumpLike jump{*this};
    StateMachine machine;
};
void IdleLike::EnterState() {
    m.board.OnJump.Add(this, &IdleLike::OnJump);
}
// Must name the same object and method as the Add in EnterState, or the listener would stay on
// after the state is left.
void IdleLike::ExitState() {
    m.board.OnJump.Remove(this, &IdleLike::OnJump);
}
// Logs first, then switches: the switch withdraws this listener and adds the jump state's while
// OnJump is still being raised.
void IdleLike::OnJump() {
    m.log.Add("idle");
    m.machine.SwitchState(m.jump);
}
void JumpLike::EnterState() {
    m.board.OnJump.Add(this, &JumpLike::OnJump);
}
void JumpLike::ExitState() {
    m.board.OnJump.Remove(this, &JumpLike::OnJump);
}
void JumpLike::OnJump() {
    m.log.Add("jump");
}

// One row of the table: setup prepares the machine, then the two lists give the calls expected
// from the first and the second raise, in order.
struct BusCase {
    const char* name;
    std::function<void(Machine&)> setup;
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
};
// A failing row names itself instead of printing its bytes.
void PrintTo(const BusCase& c, std::ostream* os) {
    *os << c.name;
}

class BusEdgeCases : public testing::TestWithParam<BusCase> {};

TEST_P(BusEdgeCases, HoldForTheBoardsEvents) {
    platform::Log::SetConsoleEnabled(false);
    CallLog log;
    Engine engine;
    EventManager& board = MakeBoard(engine);
    // The states take a reference to m while it is still being built, which works because their
    // constructors just store it.
    Machine m{board, log, IdleLike(m), JumpLike(m), {}};
    GetParam().setup(m);
    board.OnJump.Raise();
    EXPECT_EQ(log.entries, GetParam().firstRaise);
    // Emptied so that the next comparison sees the second raise alone.
    log.Clear();
    board.OnJump.Raise();
    EXPECT_EQ(log.entries, GetParam().secondRaise);
}

INSTANTIATE_TEST_SUITE_P(
    EventManager, BusEdgeCases,
    testing::Values(
        // The new state's listener on the same event does not run in the raise that switched to it.
        BusCase{"SwitchDuringARaiseWaitsForTheNextRaise",
                [](Machine& m) { m.machine.SwitchState(m.idle); },
                {"idle"},
                {"jump"}},
        BusCase{"DoubleAddIsCalledTwice",
                [](Machine& m) {
                    // Added directly, without entering the state, so both registrations come from
                    // here; the same pair added twice is kept twice.
                    m.board.OnJump.Add(&m.jump, &JumpLike::OnJump);
                    m.board.OnJump.Add(&m.jump, &JumpLike::OnJump);
                },
                {"jump", "jump"},
                {"jump", "jump"}},
        BusCase{"RemovingAnAbsentPairChangesNothing",
                [](Machine& m) {
                    m.machine.SwitchState(m.jump);
                    // The idle state was never entered, so this pair is not on the event; the jump
                    // state's own listener must survive.
                    m.board.OnJump.Remove(&m.idle, &IdleLike::OnJump);
                },
                {"jump"},
                {"jump"}},
        BusCase{"ExitWithdrawsExactlyItsOwnListeners",
                [](Machine& m) {
                    // Passes through jump before settling in idle. Had jump's exit left its
                    // listener behind, the first raise would log jump as well as idle.
                    m.machine.SwitchState(m.jump);
                    m.machine.SwitchState(m.idle);
                },
                {"idle"},
                {"jump"}}),
    [](const testing::TestParamInfo<BusCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
