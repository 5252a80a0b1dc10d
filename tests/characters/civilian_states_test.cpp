// A civilian's machine: stand once, walk from point to point, flee while alarmed, calm down, die.
#include "platform/anim/animator.h"
#include "platform/log/log_capture.h"
#include "support/civilian_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace game::test {
namespace {

using platform::Vector3;

// A civilian with short names for the components the tests read. It holds a reference, so it is
// valid only while the world that made the civilian lives. Each getter looks its component up anew
// and dereferences the result, so the civilian must have it.
struct Civ {
    CivilianStateManager& c;
    HealthManager& health() const { return *c.gameObject().GetComponent<HealthManager>(); }
    AlertManager& alert() const { return *c.gameObject().GetComponent<AlertManager>(); }
    platform::NavMeshAgent& agent() const { return *c.gameObject().GetComponent<platform::NavMeshAgent>(); }
    platform::Animator& animator() const {
        return *c.gameObject().Find("Model")->GetComponent<platform::Animator>();
    }
};

// One small world: the 40 x 40 m floor and one civilian at its centre.
struct Lab {
    CivilianWorld w;
    Lab() { w.Bake(); }
    Civ Make(const CivilianTuning& tuning = {}) { return {w.Civilian("Civilian", {0, 0, 0}, tuning)}; }
    std::string State(const Civ& civ) const { return CivilianWorld::StateName(civ.c); }
    // Each frame is 0.02 s, so 50 frames make one second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.engine.Frame(0.02);
    }
};

// Inheriting Lab gives each test a world of its own and lets it call Make, State and Frames
// directly. Tests that go through a table of cases make a new Lab for every row instead.
class CivilianStates : public ::testing::Test, public Lab {};

TEST_F(CivilianStates, TheTableOfSwitches) {
    struct Case {
        const char* name;
        CivilianTuning tuning;
        std::function<void(Lab&, Civ&)> drive;
        const char* expected;
    };
    // An idleTime of 0.5 s is 25 frames. The rows test 24 (0.48 s) and 26 (0.52 s) and leave out
    // 25, where rounding in the summed time could decide.
    const Case cases[] = {
        {"the first frame stands", {.idleTime = 0.5f}, [](auto& t, Civ&) { t.Frames(1); }, "Idle"},
        {"still standing just before idleTime",
         {.idleTime = 0.5f},
         [](auto& t, Civ&) { t.Frames(24); },
         "Idle"},
        {"walks once idleTime is over", {.idleTime = 0.5f}, [](auto& t, Civ&) { t.Frames(26); }, "Walk"},
        {"idleTime 0 walks on the first frame step",
         {.idleTime = 0},
         [](auto& t, Civ&) { t.Frames(1); },
         "Walk"},
        {"an alarm while standing starts a flight",
         {.idleTime = 5},
         [](auto& t, Civ& civ) {
             t.Frames(1);
             civ.alert().isAlert = true;
             t.Frames(1);
         },
         "Run"},
        {"idle time over and an alarm in one frame step: the walk begins and the flight follows",
         {.idleTime = 0},
         [](auto& t, Civ& civ) {
             // Raised before any frame has run, so a single step meets both the end of the idle
             // time and the alarm.
             civ.alert().isAlert = true;
             t.Frames(1);
         },
         "Run"},
        {"an alarm while walking starts a flight",
         {.idleTime = 0},
         [](auto& t, Civ& civ) {
             t.Frames(5);
             civ.alert().isAlert = true;
             t.Frames(1);
         },
         "Run"},
        {"the flight lasts alertTime",
         {.idleTime = 5, .alertTime = 1},
         [](auto& t, Civ& civ) {
             t.Frames(1);
             civ.alert().isAlert = true;
             // One frame starts the flight and 49 more take it to 0.98 s, just short of alertTime.
             t.Frames(1 + 49);
         },
         "Run"},
        {"then the civilian walks on",
         {.idleTime = 5, .alertTime = 1},
         [](auto& t, Civ& civ) {
             t.Frames(1);
             civ.alert().isAlert = true;
             // 51 frames after the start are 1.02 s, just past alertTime. With idleTime at 5 the
             // walk can only come from the flight's end.
             t.Frames(1 + 51);
         },
         "Walk"},
    };
    for (const Case& k : cases) {
        Lab fresh;
        Civ civ = fresh.Make(k.tuning);
        k.drive(fresh, civ);
        EXPECT_EQ(fresh.State(civ), k.expected) << k.name;
    }
}

TEST_F(CivilianStates, TheFlightsEndLowersTheAlertFlag) {
    Civ civ = Make({.idleTime = 5, .alertTime = 0.5f});
    Frames(1);
    civ.alert().isAlert = true;
    Frames(1);
    ASSERT_EQ(State(civ), "Run");
    EXPECT_TRUE(civ.alert().isAlert) << "raised for the whole flight";
    ASSERT_TRUE(w.RunUntil(civ.c, "Walk", 1));
    // A flag left up would send the walker straight back into flight, since walking reacts to it
    // too.
    EXPECT_FALSE(civ.alert().isAlert);
    // A fresh alarm while walking starts a new flight.
    civ.alert().isAlert = true;
    Frames(1);
    EXPECT_EQ(State(civ), "Run");
}

TEST_F(CivilianStates, HealthAtOrBelowZeroEndsEveryLivingStateForGood) {
    struct Case {
        const char* from;
        float damage;  // of 100 health: 100 leaves exactly 0 (alive for the body, dead for the machine)
    };
    const Case cases[] = {{"Idle", 100}, {"Idle", 150}, {"Walk", 100},
                          {"Walk", 150}, {"Run", 100},  {"Run", 150}};
    for (const Case& k : cases) {
        Lab lab;
        CivilianWorld& world = lab.w;
        // 5 s keeps it standing for the two frames before the hit; 0 has it walking after the
        // first, from where an alarm makes it run in the second.
        Civ civ = lab.Make({.idleTime = std::string(k.from) == "Idle" ? 5.0f : 0.0f});
        world.engine.Frame(0.02);
        if (std::string(k.from) == "Run") civ.alert().isAlert = true;
        world.engine.Frame(0.02);
        ASSERT_EQ(CivilianWorld::StateName(civ.c), k.from);
        civ.health().TakeDamage(k.damage);
        world.engine.Frame(0.02);
        EXPECT_EQ(CivilianWorld::StateName(civ.c), "Death") << k.from << " hit for " << k.damage;
        // Death is final: an alarm, time and a further hit change nothing.
        civ.alert().isAlert = true;
        world.Seconds(1);
        // In the rows hit for 100 this second hit is the one that makes the body a ragdoll: health
        // goes from 0 to -50 and the agent is turned off. In the rows hit for 150 health is
        // already at -50 and the hit changes nothing.
        civ.health().TakeDamage(50);
        world.Seconds(1);
        EXPECT_EQ(CivilianWorld::StateName(civ.c), "Death") << k.from << " hit for " << k.damage;
        EXPECT_FALSE(civ.agent().enabled()) << "the body is a ragdoll once health is below 0";
    }
}

TEST_F(CivilianStates, AShotWhileWalkingFleesForAlertTimeThenWalksWithItsFlagLowered) {
    Civ civ = Make({.walkSpeed = 1.5f, .runSpeed = 5, .idleTime = 0, .alertTime = 1});
    Frames(10);
    ASSERT_EQ(State(civ), "Walk");
    EXPECT_FLOAT_EQ(civ.agent().speed, 1.5f);
    civ.health().TakeDamage(10);
    EXPECT_TRUE(civ.alert().isAlert) << "the hit alarms";
    Frames(1);
    ASSERT_EQ(State(civ), "Run");
    EXPECT_FLOAT_EQ(civ.agent().speed, 5);
    EXPECT_TRUE(civ.agent().enabled());
    float fastest = 0;
    for (int i = 0; i < 51; ++i) {  // 1.02 s of flight
        Frames(1);
        // The speed varies along the flight, so the highest is kept; the 2.5 m/s it is held
        // against lies between walkSpeed 1.5 and runSpeed 5.
        fastest = std::max(fastest, glm::length(civ.agent().velocity()));
    }
    EXPECT_GT(fastest, 2.5f) << "fleeing faster than a walk";
    EXPECT_EQ(State(civ), "Walk");
    EXPECT_FALSE(civ.alert().isAlert);
    EXPECT_FLOAT_EQ(civ.agent().speed, 1.5f);
    EXPECT_EQ(civ.health().health, 90);
}

TEST_F(CivilianStates, KilledWhileWalkingItStaysDeadWithItsAgentOffAndNeverFlees) {
    Civ civ = Make({.idleTime = 0});
    Frames(10);
    ASSERT_EQ(State(civ), "Walk");
    civ.health().TakeDamage(1000);
    // Read before any frame: TakeDamage turns the agent off at once, while the state becomes Death
    // in the machine's next step.
    EXPECT_FALSE(civ.agent().enabled()) << "the ragdoll switch turned the agent off";
    Frames(1);
    EXPECT_EQ(State(civ), "Death");
    EXPECT_TRUE(civ.alert().isAlert) << "the flag stays raised, nobody lowers it";
    EXPECT_FALSE(civ.c.HasArrived()) << "a disabled agent never arrives, so no search is made";
    // Two seconds with the alert flag still up: a machine that let the flag override its death
    // would start to flee here.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        ASSERT_EQ(State(civ), "Death");
        ASSERT_FALSE(civ.agent().enabled());
        ASSERT_FALSE(civ.animator().GetBool("Run"));
    }
}

TEST_F(CivilianStates, AlertTimeZeroFleesForOneFrameStepTowardsAPointWithinFleeRadius) {
    // A walk radius of half a metre tells the flight's first point (within 12 m) from every other.
    Civ civ = Make({.idleTime = 0, .wanderRadius = 0.5f, .fleeRadius = 12, .alertTime = 0});
    Frames(3);
    ASSERT_EQ(State(civ), "Walk");
    civ.alert().isAlert = true;
    Frames(1);
    ASSERT_EQ(State(civ), "Run");
    const Vector3 from = civ.c.transform().position();
    const Vector3 flight = civ.agent().destination();
    const float d = glm::length(Vector3(flight.x - from.x, 0, flight.z - from.z));
    EXPECT_GT(d, 0.5f) << "the flight's search used fleeRadius";
    EXPECT_LE(d, 12.05f);
    // With alertTime 0 the flight is over at the next step, not in the one that began it.
    Frames(1);
    EXPECT_EQ(State(civ), "Walk");
    EXPECT_FALSE(civ.alert().isAlert);
}

TEST_F(CivilianStates, TheAnimatorBoolsFollowTheStates) {
    struct Expect {
        const char* state;
        bool idle, walk, run;
    };
    // In each state exactly one bool is set, so a switch also has to clear the one it leaves.
    const Expect idle{"Idle", true, false, false}, walk{"Walk", false, true, false},
        run{"Run", false, false, true};
    Civ civ = Make({.idleTime = 0.5f, .alertTime = 1});
    platform::Animator& a = civ.animator();
    // The bools are written on the switch; the controller follows once its cross-fade (at most 0.25 s) is
    // over. "Speed", which paces the body's walk and run cycles, is the ground speed the agent had when the
    // frame began (0 while the agent is off).
    auto check = [&](const Expect& e) {
        EXPECT_EQ(State(civ), e.state);
        EXPECT_EQ(a.GetBool("Idle"), e.idle) << e.state;
        EXPECT_EQ(a.GetBool("Walk"), e.walk) << e.state;
        EXPECT_EQ(a.GetBool("Run"), e.run) << e.state;
        EXPECT_EQ(civ.agent().enabled(), !e.idle) << "a standing civilian's agent is off";
        float fastest = 0;
        // 15 frames are 0.3 s, longer than the cross-fade and shorter than what is left of
        // idleTime (0.5 s) or alertTime (1 s), so the state holds throughout.
        for (int i = 0; i < 15; ++i) {
            const platform::NavMeshAgent& agent = civ.agent();
            // Taken before the frame runs, because that frame sets "Speed" from the velocity it
            // starts with.
            const float ground = agent.enabled() ? glm::length(agent.velocity()) : 0.0f;
            Frames(1);
            // A failed ASSERT leaves only the lambda; the test goes on after the call to check.
            ASSERT_NEAR(a.GetFloat("Speed"), ground, 1e-4f) << e.state;
            fastest = std::max(fastest, ground);
        }
        EXPECT_EQ(State(civ), e.state) << "still in the state";
        EXPECT_EQ(a.GetCurrentState(0).name, e.state) << "the controller follows the bools";
        // Two bools are compared: a standing civilian must stay at or below 0.1 m/s, and a moving
        // one must exceed it at least once.
        EXPECT_EQ(fastest > 0.1f, !e.idle) << e.state;
    };
    Frames(1);
    check(idle);
    ASSERT_TRUE(w.RunUntil(civ.c, "Walk"));
    check(walk);
    civ.alert().isAlert = true;
    Frames(1);
    check(run);
    ASSERT_TRUE(w.RunUntil(civ.c, "Walk"));
    check(walk);
}

TEST_F(CivilianStates, ACivilianWithoutItsCollaboratorsSaysSoAndStands) {
    auto o = std::make_unique<platform::GameObject>("Lonely");
    auto& c = o->AddComponent<CivilianStateManager>();
    // With 0 a working machine would walk at its first step, so a state that stays null is due to
    // the missing components and not to waiting.
    c.idleTime = 0;
    w.engine.AddRoot(std::move(o));
    // The capture is shared through Get(), so earlier messages are dropped and the match below has
    // to come from these frames.
    platform::LogCapture::Get().Clear();
    Frames(3);
    EXPECT_FALSE(c.ready());
    EXPECT_EQ(c.currentState(), nullptr);
    EXPECT_TRUE(platform::LogCapture::Get().Contains("CivilianStateManager needs a NavMeshAgent"));
}

}  // namespace
}  // namespace game::test
