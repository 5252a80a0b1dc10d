#include "core/event_manager.h"
#include "platform/events/event_trace.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "player/virtual_button_base.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::GameObject;

struct ButtonsWorld {
    platform::Engine engine;
    GameObject* canvas;
    ButtonsWorld() {
        platform::Log::SetConsoleEnabled(false);
        engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        auto c = std::make_unique<GameObject>("Canvas");
        c->AddComponent<platform::Canvas>();
        c->AddComponent<platform::RectTransform>();
        canvas = &engine.AddRoot(std::move(c));
        platform::EventTrace::Get().Clear();
        platform::EventTrace::Get().SetEnabled(true);
    }
    ~ButtonsWorld() { platform::EventTrace::Get().SetEnabled(false); }
    template <class B>
    GameObject& Button(const char* name) {
        auto o = std::make_unique<GameObject>(name);
        o->AddComponent<platform::RectTransform>().sizeDelta = {100, 100};
        o->AddComponent<platform::UiImage>();
        o->AddComponent<B>();
        return canvas->AddChild(std::move(o));
    }
    std::vector<std::string> Traced() {
        std::vector<std::string> names;
        for (const auto& e : platform::EventTrace::Get().Take("bus")) names.push_back(e.event);
        return names;
    }
    void Tap(GameObject& b) {
        engine.Service<platform::UiSystem>().Press(b);
        engine.Service<platform::UiSystem>().Release(b);
    }
};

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

TEST(VirtualButtons, TheAimToggleAlternatesAimAndHipStartingWithAim) {
    ButtonsWorld w;
    GameObject& aim = w.Button<VirtualAimButton>("Aim");
    w.engine.Frame(0.02);
    for (int i = 0; i < 4; ++i) w.Tap(aim);
    EXPECT_EQ(w.Traced(), (std::vector<std::string>{"OnAim", "OnHip", "OnAim", "OnHip"}));
    EXPECT_FALSE(aim.GetComponent<VirtualAimButton>()->isAiming);
}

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
