// Every kind of call the engine makes into game code, throwing in turn from the middle one of three
// behaviours: the throw is logged once with the object's path, the type and the message, the thrower is
// switched off, and the behaviour after it still gets its call.
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller_loader.h"
#include "platform/events/event.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_call.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "support/call_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// Logs each call as "<name>.<kind>"; throws "boom" from the one kind it is told to.
class GuardProbe : public Behaviour {
  public:
    // Build sets this while the object is still detached, so Awake and OnEnable, which run on
    // attaching, are logged too. Hit skips logging while it is null.
    testing_support::CallLog* log = nullptr;
    GameCall throwOn = GameCall::Update;
    bool armed = false;  // only the middle probe throws
    // Target of the tween in the TweenCompletion case; nothing else reads or writes it.
    float value = 0;
    std::string label;

    // Logs before it throws, so the throwing call is counted too: "Thrower.Update" stands once in
    // the log when the guard works, and a second entry means the thrower was called again. The
    // label in the message lets the table count the reports that come from Thrower.
    void Hit(GameCall call) {
        if (log) log->Add(label + "." + GameCallName(call));
        if (armed && call == throwOn) throw std::runtime_error("boom from " + label);
    }
    void Awake() override { Hit(GameCall::Awake); }
    void OnEnable() override { Hit(GameCall::OnEnable); }
    void Start() override { Hit(GameCall::Start); }
    void FixedUpdate() override { Hit(GameCall::FixedUpdate); }
    void Update() override { Hit(GameCall::Update); }
    void LateUpdate() override { Hit(GameCall::LateUpdate); }
    void OnDisable() override { Hit(GameCall::OnDisable); }
    void OnDestroy() override { Hit(GameCall::OnDestroy); }
    void OnTriggerEnter(Collider&) override { Hit(GameCall::OnTriggerEnter); }
    void OnTriggerExit(Collider&) override { Hit(GameCall::OnTriggerExit); }
    void OnCollisionEnter(const Collision&) override { Hit(GameCall::OnCollisionEnter); }
    void OnPointerDown(const PointerEvent&) override { Hit(GameCall::OnPointerDown); }
    void OnPointerUp(const PointerEvent&) override { Hit(GameCall::OnPointerUp); }
    void OnApplicationPause(bool) override { Hit(GameCall::OnApplicationPause); }
    void Scheduled() { Hit(GameCall::ScheduledCall); }
    void Clip() { Hit(GameCall::ClipEvent); }
    void Heard() { Hit(GameCall::Listener); }
    void Bound() { Hit(GameCall::UiBinding); }
    // The await comes before Hit, so the throw comes out of a resumed sequence and not out of the
    // call that starts it.
    Sequence AfterAFrame() {
        co_await NextFrame();
        Hit(GameCall::Sequence);
    }
    // These names are how the engine finds the methods: Schedule asks for "Scheduled", the clip's
    // event for "Clip" and UiBinding for "Bound", so a rename must be made in both places. Heard
    // is not listed because Event::Add takes it as a member pointer.
    void Describe(Fields& f) override {
        Behaviour::Describe(f);
        f.op("Scheduled", &GuardProbe::Scheduled);
        f.op("Clip", &GuardProbe::Clip);
        f.op("Bound", &GuardProbe::Bound);
    }
};

// One object carrying three probes, First, Thrower and Last, in that order (also their frame order).
struct GuardWorld {
    // Declared ahead of the engine, so it is destroyed after it and the probes can still log while
    // the engine tears down.
    testing_support::CallLog log;
    Engine engine;
    GameObject* object = nullptr;
    // Not owned: the engine owns the object and its components, so these pointers and `object`
    // dangle once the object is destroyed.
    GuardProbe* probes[3] = {};
    GuardProbe& first() { return *probes[0]; }
    GuardProbe& thrower() { return *probes[1]; }
    GuardProbe& last() { return *probes[2]; }
    Event event{"OnProbe"};

    // The capture is shared by the whole process, so it is emptied here; otherwise reports from an
    // earlier case would spoil the count of "boom from Thrower".
    GuardWorld() {
        Log::SetConsoleEnabled(false);
        LogCapture::Get().Clear();
    }
    // `extra` adds engine parts to the object before it is attached.
    void Build(GameCall kind, const std::function<void(GameObject&)>& extra = {},
               GameObject* parent = nullptr) {
        // The object is put together detached, because attaching it delivers Awake and OnEnable at
        // once and the probes need their log, label and arming by then.
        auto o = std::make_unique<GameObject>("Probes");
        // Runs ahead of the probes, so the colliders, animator or UI parts are already there when
        // the probes are added.
        if (extra) extra(*o);
        const char* labels[] = {"First", "Thrower", "Last"};
        for (int i = 0; i < 3; ++i) {
            GuardProbe& p = o->AddComponent<GuardProbe>();
            p.log = &log;
            p.label = labels[i];
            p.throwOn = kind;
            p.armed = i == 1;
            probes[i] = &p;
        }
        // For the Awake and OnEnable cases the throw happens inside this call, and the guard has
        // to catch it there for Build to return normally.
        object = parent ? &parent->AddChild(std::move(o)) : &engine.AddRoot(std::move(o));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    // Counts exact matches; each comparison adds 0 or 1.
    size_t Heard(const std::string& entry) const {
        size_t n = 0;
        for (const std::string& e : log.entries) n += e == entry;
        return n;
    }
};

struct GuardCase {
    GameCall kind;
    // Builds the world and makes the engine deliver `kind` to the three probes twice where it can.
    std::function<void(GuardWorld&)> drive;
    bool objectGone = false;     // destroyed: nothing left to look at
    bool objectStopped = false;  // inactive: no frame steps for anyone afterwards
};
// GoogleTest finds this by argument lookup and prints the kind in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << GameCallName(c.kind);
}

const char* kClipController = R"({
  "parameters": [],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "clip": {"name": "Idle", "length": 0.2, "loop": true, "events": [
        {"time": 0.05, "operation": "Clip"}]}}]}]})";

// Three frames give a per-frame call such as Update three chances, so a thrower that was left on
// would show up more than once in the log.
void DriveFrames(GuardWorld& w, GameCall kind) {
    w.Build(kind);
    w.Frames(3);
}

// A pressable image on a canvas, pressed and released twice: the second round shows the report stays single.
void PressTwice(GuardWorld& w, GameCall kind) {
    // The canvas becomes the parent of the probes' object, so the reported path is "Canvas/Probes"
    // here and plain "Probes" in the other cases; the table accepts both.
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject& c = w.engine.AddRoot(std::move(canvas));
    w.Build(
        kind,
        [](GameObject& o) {
            auto& r = o.AddComponent<RectTransform>();
            r.sizeDelta = {200, 200};
            o.AddComponent<UiImage>().raycastTarget = true;
        },
        &c);
    UiSystem& ui = w.engine.Service<UiSystem>();
    for (int i = 0; i < 2; ++i) {
        ui.Press(*w.object);
        w.Frames(1);
        ui.Release(*w.object);
        w.Frames(1);
    }
}

// Awake and OnEnable need no more than Build, since attaching delivers them. A new kind of call
// needs a row here, or EveryKindOfCallIsInTheTable fails.
const GuardCase kCases[] = {
    {GameCall::Awake, [](GuardWorld& w) { w.Build(GameCall::Awake); }},
    {GameCall::OnEnable, [](GuardWorld& w) { w.Build(GameCall::OnEnable); }},
    {GameCall::Start, [](GuardWorld& w) { DriveFrames(w, GameCall::Start); }},
    {GameCall::FixedUpdate, [](GuardWorld& w) { DriveFrames(w, GameCall::FixedUpdate); }},
    {GameCall::Update, [](GuardWorld& w) { DriveFrames(w, GameCall::Update); }},
    {GameCall::LateUpdate, [](GuardWorld& w) { DriveFrames(w, GameCall::LateUpdate); }},
    {GameCall::OnDisable,
     [](GuardWorld& w) {
         w.Build(GameCall::OnDisable);
         w.Frames(1);
         // Deactivating the object delivers OnDisable but leaves each behaviour's own enabled flag
         // alone, so the table can still expect First and Last to be enabled and Thrower not.
         w.object->SetActive(false);
     },
     false, true},
    {GameCall::OnDestroy,
     [](GuardWorld& w) {
         w.Build(GameCall::OnDestroy);
         w.Frames(1);
         w.log.entries.clear();
         w.engine.Destroy(*w.object);
         // Destroy is deferred to the end of a frame, so OnDestroy arrives during this one.
         w.Frames(1);
     },
     true},
    {GameCall::OnTriggerEnter,
     [](GuardWorld& w) {
         // The zone reaches 1 unit from its centre and the mover 0.25, so they overlap at x = 0
         // and are well apart at x = 5.
         w.Build(GameCall::OnTriggerEnter, [](GameObject& o) {
             auto& zone = o.AddComponent<BoxCollider>();
             zone.SetSize({2, 2, 2});
             zone.SetTrigger(true);
         });
         auto mover = std::make_unique<GameObject>("Mover");
         mover->transform().SetLocalPosition({5, 0, 0});
         // Kinematic, so the mover goes where SetPosition puts it and does not fall out of the
         // zone.
         mover->AddComponent<Rigidbody>().isKinematic = true;
         mover->AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
         GameObject& m = w.engine.AddRoot(std::move(mover));
         // In, out and in again makes two entries; Thrower may be called for the first one alone.
         for (float x : {0.0f, 5.0f, 0.0f}) {
             m.transform().SetPosition({x, 0, 0});
             w.Frames(2);
         }
     }},
    {GameCall::OnTriggerExit,
     [](GuardWorld& w) {
         w.Build(GameCall::OnTriggerExit, [](GameObject& o) {
             auto& zone = o.AddComponent<BoxCollider>();
             zone.SetSize({2, 2, 2});
             zone.SetTrigger(true);
         });
         auto mover = std::make_unique<GameObject>("Mover");
         mover->transform().SetLocalPosition({5, 0, 0});
         mover->AddComponent<Rigidbody>().isKinematic = true;
         mover->AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
         GameObject& m = w.engine.AddRoot(std::move(mover));
         // One move more than in the enter case, since the mover has to leave twice to offer a
         // second OnTriggerExit.
         for (float x : {0.0f, 5.0f, 0.0f, 5.0f}) {
             m.transform().SetPosition({x, 0, 0});
             w.Frames(2);
         }
     }},
    {GameCall::OnCollisionEnter,
     [](GuardWorld& w) {
         auto ground = std::make_unique<GameObject>("Ground");
         ground->AddComponent<BoxCollider>().SetSize({20, 1, 20});
         w.engine.AddRoot(std::move(ground));
         // The ground's top is at y = 0.5 and the box's underside starts at 1.5, so the body has 1
         // unit to fall before it touches; 100 frames give it 2 seconds for that.
         w.Build(GameCall::OnCollisionEnter, [](GameObject& o) {
             o.transform().SetLocalPosition({0, 2, 0});
             o.AddComponent<Rigidbody>();
             o.AddComponent<BoxCollider>().SetSize({1, 1, 1});
         });
         w.Frames(100);
     }},
    {GameCall::OnPointerDown, [](GuardWorld& w) { PressTwice(w, GameCall::OnPointerDown); }},
    {GameCall::OnPointerUp, [](GuardWorld& w) { PressTwice(w, GameCall::OnPointerUp); }},
    {GameCall::OnApplicationPause,
     [](GuardWorld& w) {
         // The frames run first so that the probes have started. Pausing and resuming then both
         // deliver OnApplicationPause, as the probe ignores the flag; Thrower fails on the pause
         // and must be left out of the resume.
         DriveFrames(w, GameCall::OnApplicationPause);
         w.engine.SetApplicationPaused(true);
         w.engine.SetApplicationPaused(false);
     }},
    {GameCall::Sequence,
     [](GuardWorld& w) {
         w.Build(GameCall::Sequence);
         for (int round = 0; round < 2; ++round) {
             // The test starts the sequences itself, so it has to skip the probe that the first
             // round switched off; the second round shows that First and Last still work.
             for (GuardProbe* p : w.probes)
                 if (p->enabled()) p->StartSequence(p->AfterAFrame());
             w.Frames(2);
         }
     }},
    {GameCall::ScheduledCall,
     [](GuardWorld& w) {
         w.Build(GameCall::ScheduledCall);
         for (int round = 0; round < 2; ++round) {
             // With a delay of 0 the call is due in the next frame, so one frame a round is
             // enough.
             for (GuardProbe* p : w.probes)
                 if (p->enabled()) p->Schedule("Scheduled", 0);
             w.Frames(1);
         }
     }},
    {GameCall::TweenCompletion,
     [](GuardWorld& w) {
         w.Build(GameCall::TweenCompletion);
         for (int round = 0; round < 2; ++round) {
             // The completion is a bare lambda, so the probe passed to Tween::To is what ties a
             // throw in it to its owner. The tween lasts 0.02 s, one frame's length, and three
             // frames leave room for it to finish.
             for (GuardProbe* p : w.probes) {
                 if (p->enabled())
                     Tween::To(p, p->value, 1, 0.02f).OnComplete([p] { p->Hit(GameCall::TweenCompletion); });
             }
             w.Frames(3);
         }
     }},
    {GameCall::ClipEvent,
     [](GuardWorld& w) {
         w.Build(GameCall::ClipEvent, [](GameObject& o) {
             std::vector<std::string> errors;
             auto controller = ParseAnimatorController(kClipController, "guard.json", errors);
             ASSERT_TRUE(errors.empty());
             o.AddComponent<Animator>().controller = AssetRef<AnimatorController>(controller, "Guard");
         });
         // 25 frames of 0.02 s make 0.5 s, and with a 0.2 s loop the event at 0.05 s falls due
         // again at 0.25 and 0.45.
         w.Frames(25);  // the clip loops twice
     }},
    {GameCall::Listener,
     [](GuardWorld& w) {
         w.Build(GameCall::Listener);
         // Raise calls the listeners directly, so no frame is needed. Thrower throws in the first
         // Raise, and the second must pass it over though it was never removed from the event.
         for (GuardProbe* p : w.probes) w.event.Add(p, &GuardProbe::Heard);
         w.event.Raise();
         w.event.Raise();
     }},
    {GameCall::UiBinding,
     [](GuardWorld& w) {
         w.Build(GameCall::UiBinding);
         for (int round = 0; round < 2; ++round) {
             for (GuardProbe* p : w.probes)
                 if (p->enabled()) UiBinding::To(*p, "Bound").Invoke();
         }
     }},
};

class GameCallGuardTable : public testing::TestWithParam<GuardCase> {};

TEST_P(GameCallGuardTable, AThrowIsReportedOnceTheThrowerStopsAndTheOthersGoOn) {
    const GuardCase& c = GetParam();
    GuardWorld w;
    c.drive(w);
    const std::string kind = GameCallName(c.kind);
    // At least once, not exactly, because the healthy probes get the repeated calls as well: three
    // Updates in three frames, for example.
    EXPECT_GE(w.Heard("First." + kind), 1u);
    EXPECT_GE(w.Heard("Last." + kind), 1u) << "the behaviour after the thrower still got its call";
    EXPECT_EQ(w.Heard("Thrower." + kind), 1u) << "the thrower is not called again";
    EXPECT_EQ(LogCapture::Get().Count("boom from Thrower"), 1u) << "reported once";
    EXPECT_TRUE(LogCapture::Get().Contains(kind)) << "names the kind of call";
    EXPECT_TRUE(LogCapture::Get().Contains("GuardProbe on Probes") ||
                LogCapture::Get().Contains("GuardProbe on Canvas/Probes"))
        << "names the type and the object's path";
    // The probes died with their object, so the checks below would read freed memory.
    if (c.objectGone) return;
    EXPECT_FALSE(w.thrower().enabled()) << "the thrower is switched off";
    EXPECT_TRUE(w.first().enabled());
    EXPECT_TRUE(w.last().enabled());
    // The frames go on afterwards for the others.
    if (c.objectStopped) return;
    // Starting from an empty log shows that the switch-off covers more than the kind that threw: a
    // probe that threw in Start, say, must get no Update either.
    w.log.entries.clear();
    w.Frames(2);
    EXPECT_GE(w.Heard("Last.Update"), 1u);
    EXPECT_EQ(w.Heard("Thrower.Update"), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, GameCallGuardTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GuardCase>& info) {
                             std::string name = GameCallName(info.param.kind);
                             // GoogleTest allows just letters, digits and underscores in test
                             // names, so spaces in the kind's name are dropped.
                             std::erase(name, ' ');
                             return name;
                         });

TEST(GameCallGuard, EveryKindOfCallIsInTheTable) {
    // UiBinding has to stay the last kind in the enum, since it both sizes this array and ends the
    // loop below.
    bool seen[static_cast<int>(GameCall::UiBinding) + 1] = {};
    for (const GuardCase& c : kCases) seen[static_cast<int>(c.kind)] = true;
    for (int k = 0; k <= static_cast<int>(GameCall::UiBinding); ++k)
        EXPECT_TRUE(seen[k]) << GameCallName(static_cast<GameCall>(k));
}

}  // namespace
}  // namespace platform

GRIDLOCK_REGISTER_COMPONENT(platform::GuardProbe)
