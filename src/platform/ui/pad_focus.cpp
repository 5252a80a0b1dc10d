/*
 * Turns a held pad direction into single focus moves and picks the element each move lands on.
 * Step keeps the held direction and a countdown between frames, so it should run once per frame
 * with that frame's dt. Next, First and SamePlace keep no state: they compare rect centres and
 * return an index into the caller's list, or -1.
 */
#include "platform/ui/pad_focus.h"

#include "platform/input/gamepad.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// The D-pad wins over the stick. A diagonal stick snaps to its longer axis, and an exact tie goes
// vertical, so the result is one unit axis.
std::optional<Vector2> DirectionOf(const Gamepad& pad) {
    if (pad.GetButton(PadButton::DpadUp)) return Vector2(0, 1);
    if (pad.GetButton(PadButton::DpadDown)) return Vector2(0, -1);
    if (pad.GetButton(PadButton::DpadLeft)) return Vector2(-1, 0);
    if (pad.GetButton(PadButton::DpadRight)) return Vector2(1, 0);
    const Vector2 stick = pad.leftStick();
    if (glm::length(stick) < Gamepad::kUseThreshold) return std::nullopt;
    if (std::abs(stick.x) > std::abs(stick.y)) return Vector2(stick.x > 0 ? 1 : -1, 0);
    return Vector2(0, stick.y > 0 ? 1 : -1);
}

}  // namespace

void PadFocus::Reset() {
    held_.reset();
    untilRepeat_ = 0;
}

std::optional<Vector2> PadFocus::Step(const Gamepad& pad, float dt) {
    const std::optional<Vector2> now = DirectionOf(pad);
    if (!now) {
        Reset();
        return std::nullopt;
    }
    // A button let go and pressed again between two frames is a new push too.
    const bool pressedAgain =
        pad.GetButtonDown(PadButton::DpadUp) || pad.GetButtonDown(PadButton::DpadDown) ||
        pad.GetButtonDown(PadButton::DpadLeft) || pad.GetButtonDown(PadButton::DpadRight);
    // A new direction moves at once and restarts the long delay, even when the last one was never
    // released.
    if (!held_ || *held_ != *now || pressedAgain) {
        held_ = now;
        untilRepeat_ = kRepeatDelay;
        return now;
    }
    untilRepeat_ -= dt;
    if (untilRepeat_ > 0) return std::nullopt;
    // Adding instead of assigning carries the overshoot into the next wait: a countdown at -0.05
    // becomes 0.10, so the average rate holds.
    untilRepeat_ += kRepeatEvery;
    return now;
}

int PadFocus::Next(const std::vector<UiRect>& rects, int from, Vector2 direction) {
    if (from < 0 || from >= static_cast<int>(rects.size())) return First(rects);
    const Vector2 origin = rects[static_cast<size_t>(from)].center();
    const Vector2 side(direction.y, -direction.x);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Vector2 d = rects[i].center() - origin;
        const float along = glm::dot(d, direction);
        if (along < 1) continue;  // level with it or behind: not that way
        // Lower is better: an element 100 below and straight in line scores 100, while one 50
        // below but 40 aside scores 130 and loses. On a tie the earlier index stays.
        const float score = along + 2 * std::abs(glm::dot(d, side));
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int PadFocus::First(const std::vector<UiRect>& rects) {
    int best = -1;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const Vector2 c = rects[i].center(), b = rects[static_cast<size_t>(best)].center();
        // Centres within one pixel in height count as one row, so rounding in the layout does not
        // override left-to-right order.
        if (c.y > b.y + 1 || (std::abs(c.y - b.y) <= 1 && c.x < b.x)) best = static_cast<int>(i);
    }
    return best;
}

int PadFocus::SamePlace(const std::vector<UiRect>& rects, const UiRect& was) {
    const Vector2 point = was.center();
    int best = -1;
    // The floor of 1 leaves a flat rect a search radius of half a pixel.
    float bestDistance = std::max(was.size().y, 1.0f) / 2;
    for (size_t i = 0; i < rects.size(); ++i) {
        const float d = glm::length(rects[i].center() - point);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace platform
