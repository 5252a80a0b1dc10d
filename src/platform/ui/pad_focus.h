#pragma once

#include "platform/math/types.h"
#include "platform/ui/ui_rect.h"

#include <optional>
#include <vector>

namespace platform {

class Gamepad;

// How a pad moves the menu focus: the D-pad or the left stick picks a direction, once on the push and again
// while held (after a pause, then steadily), and the focus goes to the nearest focusable element that way.
// Pure logic over screen rects, so the UI system owns the elements and this owns only the timing.
class PadFocus {
  public:
    static constexpr float kRepeatDelay = 0.45f;  // seconds held before the first repeat
    static constexpr float kRepeatEvery = 0.15f;  // seconds between repeats after that

    // The direction to move this frame (unit x or y, screen axes, up positive), or none. `dt` is real time:
    // menus are driven while the game's time stands still.
    std::optional<Vector2> Step(const Gamepad& pad, float dt);
    void Reset();

    // Index in `rects` of the element to go to from `from` in `direction`, or -1 when nothing lies that way.
    // Nearer along the direction wins, and a step sideways counts twice as far, so a move down a column
    // stays in the column.
    static int Next(const std::vector<UiRect>& rects, int from, Vector2 direction);
    // Where the focus starts: the highest element, the leftmost of those level with it.
    static int First(const std::vector<UiRect>& rects);
    // The element standing where `was` stood (centres less than half its height apart), or -1.
    static int SamePlace(const std::vector<UiRect>& rects, const UiRect& was);

  private:
    std::optional<Vector2> held_;
    float untilRepeat_ = 0;
};

}  // namespace platform
