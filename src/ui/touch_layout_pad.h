#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace game {

class TouchLayoutEditor;

// The layout mode by pad, beside the touch editing: LB / RB pick the control before or after the one
// selected, the left stick moves it, LT shrinks and RT grows it (as far as each is pressed), X puts it
// back to its place, Y switches between the on-foot and the driving page, and A (or B) is done, saving the
// layout. While it drives the layout the menus' pad frame is held off, so A is done and not a press on the
// toolbar, and the touch controls stay drawn, so the pad player sees what they place. Times are real: the
// game stands still under the layout mode.
class TouchLayoutPad : public platform::Behaviour {
  public:
    platform::Ref<TouchLayoutEditor> editor;
    float moveSpeed = 700;     // reference units per second with the stick pushed fully
    float resizeSpeed = 0.8f;  // size factor per second with a trigger pressed fully

    void Describe(platform::Fields& f) override;

  protected:
    void Update() override;
};

}  // namespace game
