/*
 * Draws a coloured or sprite rectangle, trimming its width and its texture range by the same
 * fraction when filled, so a sprite is cut off rather than squeezed.
 */
#include "platform/ui/ui_image.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui_draw_context.h"

#include <algorithm>

namespace platform {

void UiImage::Describe(Fields& f) {
    Graphic::Describe(f);
    f("sprite", sprite);
    f("imageType", imageType);
    f("fillOrigin", fillOrigin);
    f("fillAmount", fillAmount_);
}

void UiImage::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::Draw(UiDrawContext& context, const UiRect& rect, Vector2) const {
    UiRect r = rect;
    Vector2 uvMin(0, 0), uvMax(1, 1);
    if (imageType == ImageType::Filled) {
        const float fill = std::clamp(fillAmount_, 0.0f, 1.0f);  // content may write past the range
        const float width = rect.size().x * fill;
        // With x from 100 to 300 and a fill of 0.25, Left draws 100 to 150 with u 0 to 0.25, and
        // Right 250 to 300 with u 0.75 to 1.
        if (fillOrigin == FillOrigin::Left) {
            r.max.x = r.min.x + width;
            uvMax.x = fill;
        } else {
            r.min.x = r.max.x - width;
            uvMin.x = 1 - fill;
        }
    }
    context.Quad(r, color, sprite.get(), uvMin, uvMax);
}

GRIDLOCK_REGISTER_COMPONENT_NAMED(UiImage, "Image")

}  // namespace platform
