/*
 * Turns the pad's state in each frame into calls on the layout editor, which holds the selection,
 * the page and the limits; nothing is remembered here between frames. With no editor, a closed one
 * or no pad in use, the frame is left alone.
 */
#include "ui/touch_layout_pad.h"

#include "platform/input/input.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/time/time.h"
#include "platform/ui/ui_system.h"
#include "ui/touch_layout_editor.h"

namespace game {

using platform::PadButton;

void TouchLayoutPad::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("editor", editor);
    f("moveSpeed", moveSpeed);
    f("resizeSpeed", resizeSpeed);
}

void TouchLayoutPad::Update() {
    TouchLayoutEditor* e = editor.get();
    const platform::Input& input = engine().Service<platform::Input>();
    if (!e || !e->editing() || !input.padInUse()) return;
    platform::UiSystem& ui = engine().Service<platform::UiSystem>();
    ui.SuspendPadFocus();
    ui.ShowTouchControls();
    const platform::Gamepad& pad = input.pad();
    const float dt = static_cast<float>(platform::Time::unscaledDeltaTime());
    // Done returns at once, so a stick or button held in the same frame cannot alter the layout
    // after it.
    if (pad.GetButtonDown(PadButton::A) || pad.GetButtonDown(PadButton::B)) {
        e->Done();
        return;
    }
    if (pad.GetButtonDown(PadButton::Y)) e->SwitchPage();
    if (pad.GetButtonDown(PadButton::LeftShoulder)) e->SelectNext(-1);
    if (pad.GetButtonDown(PadButton::RightShoulder)) e->SelectNext(1);
    if (pad.GetButtonDown(PadButton::X)) e->ResetSelected();
    const platform::Vector2 stick = pad.leftStick();
    // At 700 units per second, full stick in a 0.02 s frame moves the control 14 units.
    if (stick.x != 0 || stick.y != 0) e->MoveSelected(stick * (moveSpeed * dt));
    // Equal pressure on both triggers cancels out.
    const float grow = pad.rightTrigger() - pad.leftTrigger();
    if (grow != 0) e->GrowSelected(grow * resizeSpeed * dt);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TouchLayoutPad)
