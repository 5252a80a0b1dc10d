#include "platform/vehicle/steering_wheel.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui_draw_context.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kRimDots = 24;

// The shortest signed difference between two angles in degrees.
float AngleDelta(float to, float from) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}

}  // namespace

void SteeringWheel::Describe(Fields& f) {
    UiControl::Describe(f);
    f("maxAngle", maxAngle);
    f("returnSpeed", returnSpeed);
    f("rimColor", rimColor);
    f("spokeColor", spokeColor);
}

// Clockwise from straight up, in degrees: turning the top of the wheel right is a positive turn.
float SteeringWheel::FingerAngle(const PointerEvent& e, const UiRect& rect) {
    const Vector2 d = e.position - rect.center();
    return glm::degrees(std::atan2(d.x, d.y));
}

void SteeringWheel::OnPress(const PointerEvent& e, const UiRect& rect) {
    if (!interactable) return;
    held_ = true;
    grabAngle_ = FingerAngle(e, rect);
    grabTurn_ = angle_;
}

void SteeringWheel::OnDrag(const PointerEvent& e, const UiRect& rect) {
    if (!held_) return;
    // Measured from the grab, so the wheel turns with the finger instead of jumping to it; the running sum
    // lets a finger go round past the bottom without flipping sides.
    const float now = FingerAngle(e, rect);
    grabTurn_ += AngleDelta(now, grabAngle_);
    grabAngle_ = now;
    angle_ = std::clamp(grabTurn_, -maxAngle, maxAngle);
    grabTurn_ = angle_;
}

void SteeringWheel::OnRelease(const PointerEvent&, const UiRect&, bool) {
    held_ = false;
}

void SteeringWheel::OnDisable() {
    held_ = false;
    angle_ = 0;
}

void SteeringWheel::Relax(float dt) {
    if (held_) return;
    const float step = returnSpeed * std::max(dt, 0.0f);
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
}

void SteeringWheel::Draw(UiDrawContext& context, const UiRect& rect, Vector2) const {
    const Vector2 c = rect.center();
    const float r = std::min(rect.size().x, rect.size().y) * 0.45f;
    const float dot = r * 0.12f;
    for (int i = 0; i < kRimDots; ++i) {
        const float a = glm::radians(360.0f * static_cast<float>(i) / kRimDots + angle_);
        const Vector2 p = c + Vector2(std::sin(a), std::cos(a)) * r;
        context.Quad(UiRect{p - Vector2(dot), p + Vector2(dot)}, rimColor);
    }
    // The spoke from the hub to the top of the rim shows how far the wheel is turned.
    for (int i = 0; i <= 4; ++i) {
        const float a = glm::radians(angle_);
        const Vector2 p = c + Vector2(std::sin(a), std::cos(a)) * (r * static_cast<float>(i) / 4);
        context.Quad(UiRect{p - Vector2(dot * 1.3f), p + Vector2(dot * 1.3f)}, spokeColor);
    }
}

GRIDLOCK_REGISTER_COMPONENT(SteeringWheel)

}  // namespace platform
