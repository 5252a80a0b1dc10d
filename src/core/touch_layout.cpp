#include "core/touch_layout.h"

#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::Prefs;
using platform::UiRect;
using platform::Vector2;

bool TouchLayout::IsMovable(std::string_view control) {
    return std::find(kControls.begin(), kControls.end(), control) != kControls.end();
}

ControlFrame TouchLayout::Place(const ControlFrame& frame, const ControlPlacement& placement, bool mirror) {
    ControlFrame placed = frame;
    placed.position = frame.position + placement.offset;
    placed.size = frame.size * placement.size;
    if (mirror) {
        placed.anchor.x = 1 - placed.anchor.x;
        placed.pivot.x = 1 - placed.pivot.x;
        placed.position.x = -placed.position.x;
    }
    return placed;
}

UiRect TouchLayout::RectOf(const ControlFrame& frame, Vector2 screen) {
    const Vector2 pivotPoint = frame.anchor * screen + frame.position;
    const Vector2 min = pivotPoint - frame.pivot * frame.size;
    return UiRect{min, min + frame.size};
}

namespace {

// How far an edge interval [low, high] must move to lie inside [0, extent]; a control wider than the screen
// keeps its low edge on the screen.
float ShiftInside(float low, float high, float extent) {
    if (low < 0) return -low;
    if (high > extent) return std::max(extent - high, -low);
    return 0;
}

}  // namespace

ControlPlacement TouchLayout::Clamp(const ControlFrame& authored, ControlPlacement placement, bool mirror,
                                    Vector2 screen) {
    placement.size = std::clamp(placement.size, kMinSize, kMaxSize);
    const UiRect r = RectOf(Place(authored, placement, mirror), screen);
    const float dx = ShiftInside(r.min.x, r.max.x, screen.x);
    const float dy = ShiftInside(r.min.y, r.max.y, screen.y);
    // The offset lives in the right-handed frame: a shift to the right on a mirrored screen is a shift to
    // the left of the unmirrored control.
    placement.offset += Vector2(mirror ? -dx : dx, dy);
    return placement;
}

ControlPlacement TouchLayout::Drag(const ControlFrame& authored, const ControlPlacement& placement,
                                   bool mirror, Vector2 delta, Vector2 screen) {
    ControlPlacement moved = placement;
    moved.offset += Vector2(mirror ? -delta.x : delta.x, delta.y);
    return Clamp(authored, moved, mirror, screen);
}

ControlPlacement TouchLayout::Resize(const ControlFrame& authored, const ControlPlacement& placement,
                                     bool mirror, float size, Vector2 screen) {
    ControlPlacement resized = placement;
    resized.size = std::isfinite(size) ? size : placement.size;
    return Clamp(authored, resized, mirror, screen);
}

float TouchLayout::PinchSize(float startSize, float startSpread, float spread) {
    // Fingers that went down on one spot give no ratio to scale by.
    if (!(startSpread > 1e-3f) || !std::isfinite(spread)) return startSize;
    return std::clamp(startSize * spread / startSpread, kMinSize, kMaxSize);
}

bool TouchLayout::IsSane(const ControlFrame& authored, const ControlPlacement& placement, bool mirror,
                         Vector2 screen) {
    if (!std::isfinite(placement.offset.x) || !std::isfinite(placement.offset.y) ||
        !std::isfinite(placement.size))
        return false;
    // A hair of slack: a size saved as exactly the limit reads back through float storage.
    if (placement.size < kMinSize - 1e-4f || placement.size > kMaxSize + 1e-4f) return false;
    const Vector2 centre = RectOf(Place(authored, placement, mirror), screen).center();
    return centre.x >= 0 && centre.x <= screen.x && centre.y >= 0 && centre.y <= screen.y;
}

std::string TouchLayout::Key(std::string_view control, std::string_view part) {
    return std::string(pref_keys::kTouchLayoutPrefix) + std::string(control) + std::string(part);
}

bool TouchLayout::LoadLeftHanded() {
    const int value = Prefs::GetInt(pref_keys::kLeftHanded, 0);
    if (value == 0 || value == 1) return value == 1;
    platform::Log::Error("the saved \"{}\" {} is neither 0 nor 1; using 0", pref_keys::kLeftHanded, value);
    return false;
}

bool TouchLayout::SavedLeftHanded() {
    return Prefs::GetInt(pref_keys::kLeftHanded, 0) == 1;
}

void TouchLayout::SaveLeftHanded(bool leftHanded) {
    Prefs::SetInt(pref_keys::kLeftHanded, leftHanded ? 1 : 0);
}

ControlPlacement TouchLayout::LoadPlacement(std::string_view control) {
    ControlPlacement p;
    const std::string x = Key(control, "X"), y = Key(control, "Y"), size = Key(control, "Size");
    if (Prefs::HasKey(x)) p.offset.x = Prefs::GetFloat(x, 0);
    if (Prefs::HasKey(y)) p.offset.y = Prefs::GetFloat(y, 0);
    if (Prefs::HasKey(size)) p.size = Prefs::GetFloat(size, 1);
    return p;
}

void TouchLayout::SavePlacement(std::string_view control, const ControlPlacement& placement) {
    const std::string x = Key(control, "X"), y = Key(control, "Y"), size = Key(control, "Size");
    // A control left where the play screen puts it keeps no keys, so a later change of the default layout
    // reaches players who never moved it.
    if (placement == ControlPlacement{}) {
        Prefs::DeleteKey(x);
        Prefs::DeleteKey(y);
        Prefs::DeleteKey(size);
        return;
    }
    Prefs::SetFloat(x, placement.offset.x);
    Prefs::SetFloat(y, placement.offset.y);
    Prefs::SetFloat(size, placement.size);
}

void TouchLayout::ForgetPlacements() {
    for (std::string_view control : kControls) SavePlacement(control, ControlPlacement{});
}

}  // namespace game
