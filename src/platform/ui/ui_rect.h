#pragma once

#include "platform/math/types.h"

namespace platform {

// An axis-aligned screen rectangle in pixels, bottom-left origin.
struct UiRect {
    Vector2 min{0, 0};
    Vector2 max{0, 0};

    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside on the low side only, so two rects sharing an edge never both take a press.
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace platform
