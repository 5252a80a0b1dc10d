#pragma once

#include "platform/scene/component.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_rect.h"

namespace platform {

struct UiDrawContext;

// An interactive widget (button, slider, thumbstick). It takes presses that land on a raycast-target
// graphic of its own object or of an object below it with no receiver of its own. The UI system calls these
// in the pointer phase; `rect` is the widget's screen rect.
class UiControl : public Component {
  public:
    bool interactable = true;

    void Describe(Fields& f) override;

    virtual void OnPress(const PointerEvent&, const UiRect& /*rect*/) {}
    virtual void OnDrag(const PointerEvent&, const UiRect& /*rect*/) {}
    // `over`: the pointer was let go over the widget.
    virtual void OnRelease(const PointerEvent&, const UiRect& /*rect*/, bool /*over*/) {}
    // Parts the widget draws itself, after the graphics of its own object.
    virtual void Draw(UiDrawContext&, const UiRect& /*rect*/, Vector2 /*pixelScale*/) const {}
    // A widget that draws its own face is hit on its own rect: without this, one authored with no graphic
    // would show and take no finger.
    virtual bool HitsOwnRect() const { return false; }
};

}  // namespace platform
