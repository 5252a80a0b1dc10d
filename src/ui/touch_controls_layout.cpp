/*
 * Turns saved placements into positions and scales on the live controls. Capture records each
 * control's authored frame once, Reload reads the saved placements and checks them against those
 * frames, and Apply writes the outcome to the transforms. Later changes also start from the
 * authored frame and not from where the control now stands, so repeated edits do not pile up.
 * Edits live in entries_ until Save. An index is a place in entries_, which can differ from the
 * one in `controls`, because Capture leaves out what it cannot move.
 */
#include "ui/touch_controls_layout.h"

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace game {

using platform::Vector2;

namespace {

// The result is part of the saved keys, so two controls must still differ once their spaces are
// gone.
std::string KeyName(const std::string& objectName) {
    std::string name = objectName;
    std::erase(name, ' ');
    return name;
}

}  // namespace

void TouchControlsLayout::OnEnable() {
    EnsureLoaded();
}

void TouchControlsLayout::Capture() {
    // A second pass would read transforms that Apply has already moved and take those places for
    // the authored ones.
    if (captured_) return;
    captured_ = true;
    auto take = [&](const platform::Ref<platform::GameObject>& object, bool movable) {
        platform::GameObject* o = object.get();
        if (!o) return;
        platform::RectTransform* rect = o->GetComponent<platform::RectTransform>();
        // The layout moves a control by its anchor point; a stretched one has no single point to move.
        if (!rect || rect->anchorMin != rect->anchorMax) {
            platform::Log::Error("{}: {} needs a point-anchored RectTransform; it stays where it is",
                                 o->Path(), TypeName());
            return;
        }
        Entry e{platform::Ref<platform::RectTransform>(rect), KeyName(o->name()),
                ControlFrame{rect->anchorMin, rect->pivot, rect->anchoredPosition, rect->sizeDelta},
                ControlPlacement{}};
        if (movable && !TouchLayout::IsMovable(e.name)) {
            platform::Log::Error(
                "{}: \"{}\" is no control the touch layout knows; it only follows the mirror", o->Path(),
                e.name);
            movable = false;
        }
        // A mirror-only entry keeps the default placement it was built with; the empty name marks
        // that it has no saved keys.
        if (!movable) e.name.clear();
        (movable ? entries_ : followers_).push_back(std::move(e));
    };
    for (const auto& c : controls) take(c, true);
    for (const auto& m : mirrored) take(m, false);
}

void TouchControlsLayout::Reload() {
    // Must come first: it fills the entries that the loop below loads placements into.
    Capture();
    loaded_ = true;
    leftHanded_ = TouchLayout::LoadLeftHanded();
    const Vector2 screen = ReferenceScreen();
    for (Entry& e : entries_) {
        ControlPlacement saved = TouchLayout::LoadPlacement(e.name);
        // The check comes before the clamp, so a damaged value is reported and dropped instead of
        // being pulled to some odd spot at the edge.
        if (!TouchLayout::IsSane(e.authored, saved, leftHanded_, screen)) {
            platform::Log::Error(
                "the saved touch layout of {} (offset {} {}, size {}) is off the screen or of "
                "no usable size; it goes back to its default place",
                e.name, saved.offset.x, saved.offset.y, saved.size);
            saved = ControlPlacement{};
        }
        // A layout saved on a wider screen may hang over this one's edge: pull it in.
        e.placement = TouchLayout::Clamp(e.authored, saved, leftHanded_, screen);
    }
    ApplyAll();
}

// The index must be below controlCount(); it is not checked here. The result is nullptr when the
// entry's transform is gone.
platform::GameObject* TouchControlsLayout::control(size_t index) const {
    platform::RectTransform* rect = entries_[index].rect.get();
    return rect ? &rect->gameObject() : nullptr;
}

float TouchControlsLayout::CanvasScale() const {
    const Vector2 screen(static_cast<float>(engine().screenWidth()),
                         static_cast<float>(engine().screenHeight()));
    const platform::Canvas* canvas = gameObject().GetComponentInParent<platform::Canvas>();
    const float k = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    // ReferenceScreen and the editor's drag divide by this, so a zero or negative factor counts as
    // 1.
    return k > 0 ? k : 1.0f;
}

Vector2 TouchControlsLayout::ReferenceScreen() const {
    const Vector2 screen(static_cast<float>(engine().screenWidth()),
                         static_cast<float>(engine().screenHeight()));
    // At a scale of 1.5, a screen of 1920 by 1080 pixels is 1280 by 720 units.
    return screen / CanvasScale();
}

int TouchControlsLayout::ControlAt(Vector2 point) const {
    // Later controls draw on top, so they are asked first.
    for (size_t i = entries_.size(); i-- > 0;) {
        // Hidden controls are passed over, so one that is off cannot take a press meant for a
        // visible control beneath it.
        const platform::RectTransform* rect = entries_[i].rect.get();
        if (rect && rect->gameObject().activeInHierarchy() && rect->screenRect().Contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

void TouchControlsLayout::SetPlacement(size_t index, const ControlPlacement& placement) {
    if (index >= entries_.size()) return;
    Entry& e = entries_[index];
    e.placement = TouchLayout::Clamp(e.authored, placement, leftHanded_, ReferenceScreen());
    Apply(e);
}

void TouchControlsLayout::SetLeftHanded(bool leftHanded) {
    leftHanded_ = leftHanded;
    const Vector2 screen = ReferenceScreen();
    // The offsets are kept but clamped again, since the mirrored control stands near other edges.
    // Followers have no offset of their own and are only applied.
    for (Entry& e : entries_) e.placement = TouchLayout::Clamp(e.authored, e.placement, leftHanded_, screen);
    ApplyAll();
}

// Handedness is left as it is, and the saved values stay until Save.
void TouchControlsLayout::ResetPlacements() {
    for (Entry& e : entries_) e.placement = ControlPlacement{};
    ApplyAll();
}

void TouchControlsLayout::Save() const {
    TouchLayout::SaveLeftHanded(leftHanded_);
    for (const Entry& e : entries_) TouchLayout::SavePlacement(e.name, e.placement);
}

void TouchControlsLayout::Apply(Entry& e) const {
    platform::RectTransform* rect = e.rect.get();
    if (!rect) return;
    // Size 1 is passed because the transform's scale below carries the real size.
    const ControlFrame placed =
        TouchLayout::Place(e.authored, ControlPlacement{e.placement.offset, 1}, leftHanded_);
    // Both anchor corners get the same point, keeping the control point-anchored as Capture
    // requires.
    rect->anchorMin = rect->anchorMax = placed.anchor;
    rect->pivot = placed.pivot;
    rect->anchoredPosition = placed.position;
    // The size goes through the transform's scale about the pivot, so the icon and the label inside grow
    // with the button.
    platform::Transform& t = rect->gameObject().transform();
    t.SetLocalScale(platform::Vector3(e.placement.size, e.placement.size, t.localScale().z));
}

void TouchControlsLayout::ApplyAll() {
    for (Entry& e : entries_) Apply(e);
    for (Entry& e : followers_) Apply(e);
}

void TouchControlsLayout::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("controls", controls);
    f("mirrored", mirrored);
    f("leftHanded", leftHanded_);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TouchControlsLayout)
