/*
 * Feeds scripted gamepad input through the engine and checks that PadControls turns it into the
 * same bus events as a finger on the on-screen buttons. PadWorld builds the buttons and wires them
 * up, Line sends one piece of pad input and runs two frames, and the recorded events are then
 * compared. Visibility and the time scale decide what gets through: hidden buttons and a stopped
 * game take no presses, but a hold that has begun must still be let go.
 */
#include "player/pad_controls.h"
#include "platform/events/event_trace.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/time/time.h"
#include "player/virtual_aim_button.h"
#include "player/virtual_button_base.h"
#include "support/button_canvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using platform::GameObject;

// The play screen's buttons and the pad's controls wired to them, as the template has them.
struct PadWorld : testing_support::ButtonCanvas {
    // The raw pointers here refer to objects owned by the canvas; they are kept so that tests can
    // hide and show single buttons.
    PadControls* pad = nullptr;
    GameObject *fire, *reload, *jump, *aim, *enterCar, *exitCar;

    PadWorld() {
        fire = &Button<VirtualFireButton>("Fire");
        reload = &Button<VirtualReloadButton>("Reload");
        jump = &Button<VirtualJumpButton>("Jump");
        aim = &Button<VirtualAimButton>("Aim");
        enterCar = &Button<VirtualEnterCarButton>("Enter Car");
        exitCar = &Button<VirtualExitCarButton>("Exit Car");
        // The world starts on foot, with "Enter Car" showing and "Exit Car" hidden. Y serves both
        // buttons, so which one is active decides what it does.
        exitCar->SetActive(false);
        pad = &canvas->AddChild(std::make_unique<GameObject>("Pad")).AddComponent<PadControls>();
        pad->fireButton = platform::Ref<GameObject>(fire);
        pad->reloadButton = platform::Ref<GameObject>(reload);
        pad->jumpButton = platform::Ref<GameObject>(jump);
        pad->aimButton = platform::Ref<GameObject>(aim);
        pad->enterCarButton = platform::Ref<GameObject>(enterCar);
        pad->exitCarButton = platform::Ref<GameObject>(exitCar);
        Line(R"("connect")");
        platform::EventTrace::Get().Clear();  // the tests start from a plugged-in pad
    }
    // One pad line, then two frames: a press has gone down and come up again.
    void Line(const char* json) {
        // The argument must be a complete JSON value, because it is pasted in behind the "pad"
        // key: "connect" with its quotes becomes {"pad": "connect"}. Apply answers with an empty
        // string when it accepts the input, and any other text fails the test with the offending
        // line.
        platform::ScriptedInputBackend& script = *engine.Service<platform::Input>().scripted();
        EXPECT_EQ(script.Apply(nlohmann::json::parse(std::string(R"({"pad": )") + json + "}")), "") << json;
        engine.Frame(0.02);
        engine.Frame(0.02);
    }
};

using Events = std::vector<std::string>;

TEST(PadControls, EachPadButtonPressesItsOnScreenControl) {
    struct Case {
        const char* line;
        Events events;
    };
    // The cases run in order in one world and build on each other. The trigger goes down at 0.7,
    // is still held at 0.4 and is released at 0.1; the first LT press switches aiming on and the
    // second switches it off. Moving or removing a line changes what the later ones should expect.
    const Case cases[] = {
        {R"({"press": "A"})", {"OnJump"}},
        {R"({"press": "X"})", {"OnReloadWeapon"}},
        {R"({"hold": "RT", "down": true})", {"OnShootButtonDown"}},
        {R"({"hold": "RT", "down": false})", {"OnShootButtonUp"}},
        {R"({"rt": 0.7})", {"OnShootButtonDown"}},
        {R"({"rt": 0.4})", {}},  // still held: not let go until well below half way
        {R"({"rt": 0.1})", {"OnShootButtonUp"}},
        {R"({"press": "LT"})", {"OnAim"}},  // the aim button's own toggle
        {R"({"press": "LT"})", {"OnHip"}},
        {R"({"press": "Y"})", {"OnEnterCar"}},                  // "Get in" is showing
        {R"({"press": ["B", "LB", "RB", "Back", "Up"]})", {}},  // nothing to do without a loadout
    };
    PadWorld w;
    for (const Case& c : cases) {
        w.Line(c.line);
        EXPECT_EQ(w.Traced(), c.events) << c.line;
    }
}

// Y is tried with neither car button showing, then with only the exit showing. Hiding fire and
// jump afterwards shows that the same rule holds for the other controls.
TEST(PadControls, GetInAndOutOnlyWhereAFingerCould) {
    PadWorld w;
    w.enterCar->SetActive(false);
    w.Line(R"({"press": "Y"})");
    EXPECT_EQ(w.Traced(), Events{}) << "no car near: no button, nothing to press";
    w.exitCar->SetActive(true);
    w.Line(R"({"press": "Y"})");
    EXPECT_EQ(w.Traced(), Events{"OnExitCar"});
    // Driving: the on-foot controls are away, and so are jump and fire.
    w.fire->SetActive(false);
    w.jump->SetActive(false);
    w.Line(R"({"press": ["A", "RT"]})");
    EXPECT_EQ(w.Traced(), Events{});
}

// With holdToAim set, the trigger's own release raises OnHip. In the default toggle mode that
// takes a second press.
TEST(PadControls, HoldToAimAimsWhileTheTriggerIsHeld) {
    PadWorld w;
    w.aim->GetComponent<VirtualAimButton>()->holdToAim = true;
    w.Line(R"({"lt": 1})");
    EXPECT_EQ(w.Traced(), Events{"OnAim"});
    w.Line(R"({"lt": 0})");
    EXPECT_EQ(w.Traced(), Events{"OnHip"});
}

TEST(PadControls, NothingIsLeftHeldByAPullAPauseOrAControlThatHid) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one
        // receives the world it has to disturb.
        void (*between)(PadWorld&);
    };
    const Case cases[] = {
        {"pad pulled out", [](PadWorld& w) { w.Line(R"("disconnect")"); }},
        {"paused, then let go",
         [](PadWorld& w) {
             platform::Time::SetTimeScale(0);
             w.Line(R"({"rt": 0})");
         }},
        {"fire button hidden, then let go",
         [](PadWorld& w) {
             w.fire->SetActive(false);
             w.Line(R"({"rt": 0})");
         }},
    };
    // A new world for each case keeps a pad that was pulled out, or a hidden button, from reaching
    // the next one. In all three, the hold must end in exactly one OnShootButtonUp.
    for (const Case& c : cases) {
        PadWorld w;
        w.Line(R"({"rt": 1})");
        ASSERT_EQ(w.Traced(), Events{"OnShootButtonDown"}) << c.name;
        c.between(w);
        EXPECT_EQ(w.Traced(), Events{"OnShootButtonUp"}) << c.name;
        // The time scale is global and outlives the world, so it goes back to 1 here; the paused
        // case would otherwise leave the next one standing still.
        platform::Time::SetTimeScale(1);
    }
}

// Presses made at time scale 0 are dropped and not saved up: after the scale returns to 1, only
// the new A press shows, as a single OnJump.
TEST(PadControls, WhileTheGameStandsStillThePadPressesNothing) {
    PadWorld w;
    platform::Time::SetTimeScale(0);
    w.Line(R"({"press": ["A", "X", "RT", "LT", "Y"]})");
    EXPECT_EQ(w.Traced(), Events{});
    platform::Time::SetTimeScale(1);
    w.Line(R"({"press": "A"})");
    EXPECT_EQ(w.Traced(), Events{"OnJump"});
}

}  // namespace
}  // namespace game
