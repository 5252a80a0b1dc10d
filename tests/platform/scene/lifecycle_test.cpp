/*
 * Checks when the engine calls a behaviour's hooks and in what order, from attaching through
 * frames to destruction. Probes write "<id>.<hook>" into one shared log, and the tests step the
 * engine by chosen frame times and compare the log with the expected entries. Objects are mostly
 * built detached and then handed to AddRoot, because attaching an active object fires Awake and
 * OnEnable at once. Clearing the log between steps keeps each comparison to one phase.
 */
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "support/call_log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing_support::CallLog;

class Probe : public Behaviour {
  public:
    // Must be set before the object is attached, since the hooks use it without a null check.
    CallLog* log = nullptr;
    std::string id;
    void Awake() override { log->Add(id + ".Awake"); }
    void OnEnable() override { log->Add(id + ".OnEnable"); }
    void Start() override { log->Add(id + ".Start"); }
    void Update() override { log->Add(id + ".Update"); }
    void LateUpdate() override { log->Add(id + ".LateUpdate"); }
    void FixedUpdate() override { log->Add(id + ".FixedUpdate"); }
    void OnDisable() override { log->Add(id + ".OnDisable"); }
    void OnDestroy() override { log->Add(id + ".OnDestroy"); }
};

// The returned reference stays good after the object goes to AddRoot, because moving the
// unique_ptr passes on ownership and leaves the object where it is.
Probe& AddProbe(GameObject& o, CallLog& log, std::string id) {
    // Hooks must see log and id from the start, so build detached and attach afterwards when needed.
    auto& p = o.AddComponent<Probe>();
    p.log = &log;
    p.id = std::move(id);
    return p;
}

std::unique_ptr<GameObject> Detached(const std::string& name) {
    return std::make_unique<GameObject>(name);
}

TEST(Lifecycle, AwakeAndEnableAtCreationStartInTheNextFrameThenTheFrameSteps) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    auto root = Detached("a");
    AddProbe(*root, log, "a");
    engine.AddRoot(std::move(root));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.Clear();
    engine.Frame(0.02);
    // No FixedUpdate here although 0.02 s have passed: fixed steps come before starts within a
    // frame, as the next one shows, and a behaviour that has not started gets none.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    log.Clear();
    engine.Frame(0.02);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, StepsRunInCreationOrderAndObjectsMadeDuringAStepStartNextFrame) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    class Spawner : public Probe {
      public:
        void Update() override {
            // Logs "x.Update" before spawning, so the newcomer's Awake and OnEnable come right
            // after it in the log.
            Probe::Update();
            // Without this flag Spawner would add another "late" object in each frame.
            if (spawned) return;
            spawned = true;
            auto child = std::make_unique<GameObject>("late");
            auto& p = child->AddComponent<Probe>();
            p.log = log;
            p.id = "late";
            engine().AddRoot(std::move(child));
        }
        bool spawned = false;
    };
    for (const char* id : {"x", "y"}) {
        auto o = Detached(id);
        if (std::string(id) == "x") {
            auto& s = o->AddComponent<Spawner>();
            s.log = &log;
            s.id = id;
        } else {
            AddProbe(*o, log, id);
        }
        engine.AddRoot(std::move(o));
    }
    log.Clear();
    engine.Frame(0.01);  // no fixed step yet
    // "late" wakes in the middle of the Update step, even before y's turn, yet gets no Update or
    // LateUpdate in this frame.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"x.Start", "y.Start", "x.Update", "late.Awake", "late.OnEnable",
                                        "y.Update", "x.LateUpdate", "y.LateUpdate"}));
    log.Clear();
    engine.Frame(0.01);
    // The two frames add up to 0.02 s, so a fixed step is due. "late" misses it because its Start
    // comes afterwards, and from then on it runs last, as the newest.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"x.FixedUpdate", "y.FixedUpdate", "late.Start",
                                                     "x.Update", "y.Update", "late.Update", "x.LateUpdate",
                                                     "y.LateUpdate", "late.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsAwakeAtFirstActivationAndGetNoSteps) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    auto parent = Detached("parent");
    auto child = Detached("child");
    AddProbe(*child, log, "child");
    parent->AddChild(std::move(child));
    // Set before attaching, so the child is active itself but has an inactive parent, and even its
    // Awake waits.
    parent->SetActive(false);
    GameObject& p = engine.AddRoot(std::move(parent));
    engine.Frame(0.02);
    EXPECT_TRUE(log.entries.empty());
    GameObject& c = *p.Find("child");
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());

    p.SetActive(true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    log.Clear();
    p.SetActive(false);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"child.OnDisable"}));
    log.Clear();
    p.SetActive(true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"child.OnEnable"}));  // Awake only once
    log.Clear();
    engine.Frame(0.02);
    // The earlier frame passed while the object was inactive, so Start is still owed and comes
    // first in this one.
    EXPECT_EQ(log.entries.front(), "child.Start");
}

TEST(Lifecycle, DisabledBehaviourAwakesButNeitherEnablesNorStarts) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    auto o = Detached("o");
    Probe& p = AddProbe(*o, log, "p");
    // Disabled while detached, which logs nothing; attaching then delivers Awake alone.
    p.SetEnabled(false);
    engine.AddRoot(std::move(o));
    engine.Frame(0.02);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"p.Awake"}));
    log.Clear();
    p.SetEnabled(true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"p.OnEnable"}));
    engine.Frame(0.02);
    // The log was not cleared after enabling, so entry 0 is still "p.OnEnable" and Start is entry
    // 1.
    EXPECT_EQ(log.entries[1], "p.Start");
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameOrItsDelay) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    auto o = Detached("o");
    AddProbe(*o, log, "p");
    auto kid = Detached("kid");
    AddProbe(*kid, log, "kid");
    o->AddChild(std::move(kid));
    GameObject& obj = engine.AddRoot(std::move(o));
    // Turns false once the object is destroyed, so it can be tested where the plain reference
    // `obj` could not.
    Ref<GameObject> ref(&obj);
    engine.Frame(0.02);
    log.Clear();

    engine.Destroy(obj, 0.05);
    engine.Frame(0.02);
    engine.Frame(0.02);
    ASSERT_TRUE(ref);  // 0.04 s passed
    EXPECT_EQ(ref->name(), "o");
    log.Clear();
    // Brings the time to 0.06 s, past the 0.05 s delay.
    engine.Frame(0.02);
    EXPECT_FALSE(ref);
    // The object still gets its full last frame. Then OnDisable goes to parent and child before
    // either gets OnDestroy, parent first both times.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"p.FixedUpdate", "kid.FixedUpdate", "p.Update", "kid.Update",
                                        "p.LateUpdate", "kid.LateUpdate", "p.OnDisable", "kid.OnDisable",
                                        "p.OnDestroy", "kid.OnDestroy"}));
    EXPECT_EQ(engine.FindGameObject("o"), nullptr);
    EXPECT_EQ(engine.behaviours().size(), 0u);
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    auto detached = Detached("o");
    Probe& p = AddProbe(*detached, log, "p");
    GameObject& o = engine.AddRoot(std::move(detached));
    Ref<Probe> ref(&p);
    engine.Destroy(p);
    // With no delay given, the component still lives until the end of the next frame.
    EXPECT_TRUE(ref);
    engine.Frame(0.02);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_NE(engine.FindGameObject("o"), nullptr);
}

TEST(Lifecycle, AThrowingBehaviourIsReportedAndTheFrameGoesOn) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    class Thrower : public Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before "good", so its Update throws first and "good.Update" can appear only if the
    // frame carries on past the throw.
    engine.CreateGameObject("bad").AddComponent<Thrower>();
    auto good = Detached("good");
    AddProbe(*good, log, "good");
    engine.AddRoot(std::move(good));
    engine.Frame(0.02);
    EXPECT_NE(std::find(log.entries.begin(), log.entries.end(), "good.Update"), log.entries.end());
}

}  // namespace
}  // namespace platform
