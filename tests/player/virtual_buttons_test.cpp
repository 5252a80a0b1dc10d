/*
 * Presses the on-screen buttons through the UI system and compares the bus events they raise, in
 * order. ButtonsWorld adds a tap to the shared button canvas, and the aim tests press and release
 * by hand where the time between matters. Each test runs one frame after creating its buttons and
 * before touching them.
 */
#include "platform/ui/ui_system.h"
#include "player/virtual_aim_button.h"
#include "player/virtual_button_base.h"
#include "support/button_canvas.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::GameObject;

struct ButtonsWorld : testing_support::ButtonCanvas {
    // Press and release follow each other with no frame between, so the buttons have to answer
    // inside the calls themselves.
    void Tap(GameObject& b) {
        engine.Service<platform::UiSystem>().Press(b);
        engine.Service<platform::UiSystem>().Release(b);
    }
};

// Five taps give six events: fire answers both the press and the release, and the other four stay
// silent on release.
TEST(VirtualButtons, EachPressRaisesItsEventAndOnlyFireHasARelease) {
    ButtonsWorld w;
    GameObject& fire = w.Button<VirtualFireButton>("Fire");
    GameObject& reload = w.Button<VirtualReloadButton>("Reload");
    GameObject& jump = w.Button<VirtualJumpButton>("Jump");
    GameObject& enter = w.Button<VirtualEnterCarButton>("Enter");
    GameObject& exit = w.Button<VirtualExitCarButton>("Exit");
    w.engine.Frame(0.02);
    for (GameObject* b : {&fire, &reload, &jump, &enter, &exit}) w.Tap(*b);
    EXPECT_EQ(w.Traced(), (std::vector<std::string>{"OnShootButtonDown", "OnShootButtonUp", "OnReloadWeapon",
                                                    "OnJump", "OnEnterCar", "OnExitCar"}));
}

// An even number of taps brings the toggle back to where it began, so isAiming must be false at
// the end as well as the events alternating.
TEST(VirtualButtons, TheAimToggleAlternatesAimAndHipStartingWithAim) {
    ButtonsWorld w;
    GameObject& aim = w.Button<VirtualAimButton>("Aim");
    w.engine.Frame(0.02);
    for (int i = 0; i < 4; ++i) w.Tap(aim);
    EXPECT_EQ(w.Traced(), (std::vector<std::string>{"OnAim", "OnHip", "OnAim", "OnHip"}));
    EXPECT_FALSE(aim.GetComponent<VirtualAimButton>()->isAiming);
}

// The button is held for three frames to show that aiming neither lapses nor is raised again while
// held. The second round shows that a release leaves the button ready for the next press, with
// OnAim first again.
TEST(VirtualButtons, HoldToAimAimsOnlyWhileTheButtonIsHeld) {
    ButtonsWorld w;
    GameObject& aim = w.Button<VirtualAimButton>("Aim");
    w.engine.Frame(0.02);
    auto& button = *aim.GetComponent<VirtualAimButton>();
    button.holdToAim = true;
    auto& ui = w.engine.Service<platform::UiSystem>();
    for (int round = 0; round < 2; ++round) {
        ui.Press(aim);
        for (int i = 0; i < 3; ++i) w.engine.Frame(0.02);
        EXPECT_TRUE(button.isAiming) << round;
        ui.Release(aim);
        EXPECT_FALSE(button.isAiming) << round;
    }
    EXPECT_EQ(w.Traced(), (std::vector<std::string>{"OnAim", "OnHip", "OnAim", "OnHip"}));
}

}  // namespace
}  // namespace game
