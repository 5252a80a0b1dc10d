/*
 * Lets the player rearrange the touch controls on the screen itself, working on the layout of the
 * page on show. Finger drags, pinches, the slider and the step calls change the selected control
 * through SetPlacement, which shows at once. Open notes which objects were active and brings up
 * the on-foot page; Done saves both layouts, then Close puts the objects back. selected_ is an
 * index into the current page's layout, so a page change has to select anew. The mirror switch is
 * the one edit that goes to both layouts together.
 */
#include "ui/touch_layout_editor.h"

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_context.h"
#include "ui/touch_controls_layout.h"

#include <algorithm>
#include <cctype>

namespace game {

using platform::Vector2;

namespace {

// A label that is not set is skipped, so the texts are optional.
void SetLabel(const platform::Ref<platform::Text>& label, std::string_view text) {
    if (platform::Text* t = label.get()) t->text.assign(text.begin(), text.end());
}

}  // namespace

void TouchLayoutEditor::Awake() {
    if (!layout) platform::Log::Error("{}: TouchLayoutEditor has no layout to edit", gameObject().Path());
}

// Without a driving layout this stays on the on-foot one, whatever carPage_ says. It can still be
// nullptr when neither is set.
TouchControlsLayout* TouchLayoutEditor::Current() const {
    return carPage_ && carLayout ? carLayout.get() : layout.get();
}

void TouchLayoutEditor::Open() {
    TouchControlsLayout* l = layout.get();
    // Opening twice must do nothing: the second pass would note the editing state as the one to
    // restore.
    if (!l || editing_) return;
    if (!carLayout) {
        // Used only when no driving layout was assigned. The search does not stop at a match, so
        // with several others the last one found is kept.
        for (TouchControlsLayout* other : engine().FindObjectsOfType<TouchControlsLayout>(true))
            if (other != l) carLayout = platform::Ref<TouchControlsLayout>(other);
    }
    editing_ = true;
    carPage_ = false;
    for (const auto& h : hideWhileEditing)
        if (platform::GameObject* o = h.get()) o->SetActive(false);
    wasActive_.clear();
    for (const auto& s : showWhileEditing) {
        const platform::GameObject* o = s.get();
        // A missing object adds false instead of being skipped, so wasActive_ keeps the same
        // indices as showWhileEditing for Close.
        wasActive_.push_back(o && o->activeSelf());
    }
    TouchControlsLayout* car = carLayout.get();
    // Noted before ShowPage, which switches this object off for the on-foot page.
    carWasActive_ = car && car->gameObject().activeSelf();
    // Read now: the mirror switch and the page change act on it before it ever showed.
    if (car) car->EnsureLoaded();
    if (platform::GameObject* b = pageButton.get()) b->SetActive(car != nullptr);
    gameObject().SetActive(true);
    ShowPage();
    ShowMirror();
}

// One page at a time: the on-foot controls, or the driving controls by themselves.
void TouchLayoutEditor::ShowPage() {
    for (const auto& s : showWhileEditing)
        if (platform::GameObject* o = s.get()) o->SetActive(!carPage_);
    if (TouchControlsLayout* car = carLayout.get()) {
        car->gameObject().SetActive(carPage_);
        car->EnsureLoaded();
    }
    SetLabel(pageText, carPage_ ? "ON FOOT" : "IN CAR");
    // A finger held across the page change would otherwise go on dragging, now moving a control of
    // the new page.
    fingers_[0].down = fingers_[1].down = false;
    // The first control on show: the driving page holds the steering block or the wheel, by the driving mode.
    const TouchControlsLayout* l = Current();
    int first = -1;
    for (size_t i = 0; l && i < l->controlCount() && first < 0; ++i) {
        const platform::GameObject* o = l->control(i);
        if (o && o->activeInHierarchy()) first = static_cast<int>(i);
    }
    // With no control visible this passes -1, which clears the selection and its label.
    Select(first);
}

void TouchLayoutEditor::SwitchPage() {
    if (!editing_ || !carLayout) return;
    carPage_ = !carPage_;
    ShowPage();
}

void TouchLayoutEditor::Done() {
    if (!editing_) return;
    // The car's layout first: both write the mirror, and the on-foot one is the one the player looked at.
    if (const TouchControlsLayout* car = carLayout.get()) car->Save();
    if (const TouchControlsLayout* l = layout.get()) l->Save();
    Close();
}

// Restores the screen without saving; Done saves before it calls this.
void TouchLayoutEditor::Close() {
    editing_ = false;
    carPage_ = false;
    fingers_[0].down = fingers_[1].down = false;
    for (size_t i = 0; i < showWhileEditing.size(); ++i) {
        platform::GameObject* o = showWhileEditing[i].get();
        // The size test covers a list that has grown since Open, for which no earlier state was
        // noted.
        if (o && i < wasActive_.size()) o->SetActive(wasActive_[i]);
    }
    if (TouchControlsLayout* car = carLayout.get()) car->gameObject().SetActive(carWasActive_);
    // Unlike the objects above, these are switched on whatever their state was before Open.
    for (const auto& h : hideWhileEditing)
        if (platform::GameObject* o = h.get()) o->SetActive(true);
    gameObject().SetActive(false);
}

// Resets the page on show only. The other page and the mirror keep their state, and nothing is
// saved before Done.
void TouchLayoutEditor::ResetLayout() {
    if (TouchControlsLayout* l = Current()) l->ResetPlacements();
    // The selection is the same, but selecting again brings the slider to the reset size.
    Select(selected_);
}

void TouchLayoutEditor::ResetSelected() {
    TouchControlsLayout* l = Current();
    if (!editing_ || !l || selected_ < 0) return;
    l->SetPlacement(static_cast<size_t>(selected_), ControlPlacement{});
    Select(selected_);
}

void TouchLayoutEditor::SelectNext(int step) {
    const TouchControlsLayout* l = Current();
    if (!editing_ || !l || l->controlCount() == 0) return;
    const int n = static_cast<int>(l->controlCount());
    // With nothing selected, the start is chosen so that the first step lands on an end of the
    // list: of 4 controls, a step of 1 goes from -1 to 0, and a step of -1 goes from 0 to 3.
    int at = selected_ < 0 ? (step > 0 ? -1 : 0) : selected_;
    for (int tried = 0; tried < n; ++tried) {
        // Adding n keeps the sum from going negative when stepping back: with 4 controls, (0 - 1 +
        // 4) % 4 is 3. Steps of 1 or -1 visit each control once, ending on the starting one, so
        // the loop ends even if all are hidden.
        at = (at + step + n) % n;
        const platform::GameObject* o = l->control(static_cast<size_t>(at));
        if (o && o->activeInHierarchy()) {
            Select(at);
            return;
        }
    }
}

// The delta is in canvas reference units, not pixels; OnDrag converts before it makes the same
// call.
void TouchLayoutEditor::MoveSelected(Vector2 delta) {
    TouchControlsLayout* l = Current();
    if (!editing_ || !l || selected_ < 0) return;
    const auto index = static_cast<size_t>(selected_);
    l->SetPlacement(index, TouchLayout::Drag(l->authored(index), l->placement(index), l->leftHanded(), delta,
                                             l->ReferenceScreen()));
}

void TouchLayoutEditor::ToggleLeftHanded() {
    TouchControlsLayout* l = layout.get();
    if (!l) return;
    const bool mirrored = !l->leftHanded();
    l->SetLeftHanded(mirrored);
    // The car layout is given the on-foot layout's new value instead of flipping its own, so the
    // two end up alike even if they differed before.
    if (TouchControlsLayout* car = carLayout.get()) car->SetLeftHanded(mirrored);
    ShowMirror();
}

// Leaves the slider alone, because SizeChanged calls this with the slider's own value. Callers
// that get the size elsewhere update the slider themselves.
void TouchLayoutEditor::SetSelectedSize(float size) {
    TouchControlsLayout* l = Current();
    if (!l || selected_ < 0) return;
    const auto index = static_cast<size_t>(selected_);
    l->SetPlacement(index, TouchLayout::Resize(l->authored(index), l->placement(index), l->leftHanded(), size,
                                               l->ReferenceScreen()));
}

void TouchLayoutEditor::GrowSelected(float by) {
    const TouchControlsLayout* l = Current();
    if (!editing_ || !l || selected_ < 0) return;
    const auto index = static_cast<size_t>(selected_);
    SetSelectedSize(l->placement(index).size + by);
    // The size is read back from the layout, which may have limited it, so the slider shows what
    // was really applied. Not notifying keeps the slider from sending the value round again.
    if (platform::Slider* s = sizeSlider.get()) s->SetValueWithoutNotify(l->placement(index).size);
}

void TouchLayoutEditor::SizeChanged() {
    if (const platform::Slider* s = sizeSlider.get()) SetSelectedSize(s->value());
}

void TouchLayoutEditor::Select(int index) {
    const TouchControlsLayout* l = Current();
    // An index outside the current layout becomes -1, the one value for no selection, so the other
    // methods need only test for a negative.
    selected_ = l && index >= 0 && static_cast<size_t>(index) < l->controlCount() ? index : -1;
    if (selected_ < 0) {
        SetLabel(selectedText, "");
        return;
    }
    std::string name;
    for (char c : l->controlName(static_cast<size_t>(selected_))) {
        // "EnterCar" reads "ENTER CAR".
        if (!name.empty() && std::isupper(static_cast<unsigned char>(c))) name += ' ';
        // The character functions are undefined for negative values, which a plain char above 127
        // can be; hence the casts to unsigned char.
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    SetLabel(selectedText, name);
    if (platform::Slider* s = sizeSlider.get())
        s->SetValueWithoutNotify(l->placement(static_cast<size_t>(selected_)).size);
}

void TouchLayoutEditor::ShowMirror() {
    const TouchControlsLayout* l = layout.get();
    SetLabel(mirrorText, l && l->leftHanded() ? "ON" : "OFF");
}

// Measured in screen pixels, and of use only while both fingers are down.
float TouchLayoutEditor::Spread() const {
    return glm::length(fingers_[0].position - fingers_[1].position);
}

void TouchLayoutEditor::OnPress(const platform::PointerEvent& e, const platform::UiRect&) {
    TouchControlsLayout* l = Current();
    if (!editing_ || !l) return;
    if (!fingers_[0].down) {
        fingers_[0] = Finger{e.pointerId, e.position, true};
        // A press that hits no control keeps the selection, so a small control can be dragged from
        // empty space without the finger covering it.
        if (const int hit = l->ControlAt(e.position); hit >= 0) Select(hit);
        return;
    }
    // A third finger is ignored until one of the two lifts.
    if (fingers_[1].down) return;
    // A second finger pinches the selected control, wherever it lands.
    fingers_[1] = Finger{e.pointerId, e.position, true};
    if (selected_ >= 0) {
        // Size and spread are noted once, as the second finger lands. Each later move is worked
        // out from this start, so rounding or a limit reached on the way does not build up.
        pinchStartSize_ = l->placement(static_cast<size_t>(selected_)).size;
        pinchStartSpread_ = Spread();
    }
}

void TouchLayoutEditor::OnDrag(const platform::PointerEvent& e, const platform::UiRect&) {
    TouchControlsLayout* l = Current();
    if (!editing_ || !l || selected_ < 0) return;
    const auto index = static_cast<size_t>(selected_);
    // Matches the event to a tracked finger by its id; a pointer that is in neither slot moves
    // nothing.
    Finger* finger = fingers_[0].down && fingers_[0].id == e.pointerId   ? &fingers_[0]
                     : fingers_[1].down && fingers_[1].id == e.pointerId ? &fingers_[1]
                                                                         : nullptr;
    if (!finger) return;
    const Vector2 previous = finger->position;
    // Stored before the spread is measured, and during a pinch too, so the finger left at the end
    // drags on from its present place without a jump.
    finger->position = e.position;
    if (fingers_[0].down && fingers_[1].down) {
        const float size = TouchLayout::PinchSize(pinchStartSize_, pinchStartSpread_, Spread());
        SetSelectedSize(size);
        if (platform::Slider* s = sizeSlider.get()) s->SetValueWithoutNotify(l->placement(index).size);
        return;
    }
    // Pixels become reference units: at a scale of 1.5, a move of 30 pixels shifts the control by
    // 20 units. Only the difference counts, so the control does not snap its centre to the finger.
    const Vector2 delta = (e.position - previous) / l->CanvasScale();
    l->SetPlacement(index, TouchLayout::Drag(l->authored(index), l->placement(index), l->leftHanded(), delta,
                                             l->ReferenceScreen()));
}

void TouchLayoutEditor::OnRelease(const platform::PointerEvent& e, const platform::UiRect&, bool) {
    for (Finger& f : fingers_)
        if (f.down && f.id == e.pointerId) f.down = false;
    // The finger left down keeps dragging from where it is.
    if (!fingers_[0].down && fingers_[1].down) {
        // Slot 1 may be in use only while slot 0 is; OnPress relies on this when it takes a finger
        // in slot 0 as the first and the next one as a pinch.
        fingers_[0] = fingers_[1];
        fingers_[1].down = false;
    }
}

void TouchLayoutEditor::Draw(platform::UiDrawContext& context, const platform::UiRect&,
                             Vector2 pixelScale) const {
    const TouchControlsLayout* l = Current();
    if (!editing_ || !l) return;
    for (size_t i = 0; i < l->controlCount(); ++i) {
        const platform::GameObject* o = l->control(i);
        if (!o || !o->activeInHierarchy()) continue;
        const platform::RectTransform* rect = o->GetComponent<platform::RectTransform>();
        if (!rect) continue;
        const bool chosen = static_cast<int>(i) == selected_;
        const platform::Color& c = chosen ? selectedColor : outlineColor;
        // With an outline width of 4 and a pixel scale of 2, the frame is 8 pixels thick, and 12
        // round the selected control.
        const float w = outlineWidth * pixelScale.x * (chosen ? 1.5f : 1.0f);
        const platform::UiRect r = rect->screenRect();
        // The frame lies outside the control's rectangle. The first two strips run w past both
        // ends and fill the corners; the other two stop short of them, so a translucent colour is
        // not laid twice there.
        context.Quad({{r.min.x - w, r.min.y - w}, {r.max.x + w, r.min.y}}, c);
        context.Quad({{r.min.x - w, r.max.y}, {r.max.x + w, r.max.y + w}}, c);
        context.Quad({{r.min.x - w, r.min.y}, {r.min.x, r.max.y}}, c);
        context.Quad({{r.max.x, r.min.y}, {r.max.x + w, r.max.y}}, c);
    }
}

void TouchLayoutEditor::Describe(platform::Fields& f) {
    UiControl::Describe(f);
    f("layout", layout);
    f("carLayout", carLayout);
    f("pageButton", pageButton);
    f("pageText", pageText);
    f("sizeSlider", sizeSlider);
    f("selectedText", selectedText);
    f("mirrorText", mirrorText);
    f("hideWhileEditing", hideWhileEditing);
    f("showWhileEditing", showWhileEditing);
    f("outlineColor", outlineColor);
    f("selectedColor", selectedColor);
    f("outlineWidth", outlineWidth);
    f("editing", editing_);
    f("selected", selected_);
    f("carPage", carPage_);
    f.op("Open", &TouchLayoutEditor::Open);
    f.op("Done", &TouchLayoutEditor::Done);
    f.op("ResetLayout", &TouchLayoutEditor::ResetLayout);
    f.op("ResetSelected", &TouchLayoutEditor::ResetSelected);
    f.op("ToggleLeftHanded", &TouchLayoutEditor::ToggleLeftHanded);
    f.op("SwitchPage", &TouchLayoutEditor::SwitchPage);
    f.op("SizeChanged", &TouchLayoutEditor::SizeChanged);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TouchLayoutEditor)
