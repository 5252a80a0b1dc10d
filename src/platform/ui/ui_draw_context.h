#pragma once

#include "platform/math/types.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class Font;
class UiSystem;

// What an element draws into: the overlay list plus what text needs. Valid only during a draw pass.
struct UiDrawContext {
    OverlayDrawList& list;
    UiSystem& ui;

    void Quad(const UiRect& r, const Color& color, const Image* image = nullptr, Vector2 uvMin = {0, 0},
              Vector2 uvMax = {1, 1}) {
        if (color.a <= 0 || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
        list.Add(OverlayQuad{r.min, r.max, uvMin, uvMax, color, image});
    }
};

}  // namespace platform
