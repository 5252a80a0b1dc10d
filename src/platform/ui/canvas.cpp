/*
 * Keeps the canvas listed with the UiSystem while it is enabled, and computes how many pixels one
 * reference unit covers.
 */
#include "platform/ui/canvas.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Canvas::Describe(Fields& f) {
    Component::Describe(f);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("sortOrder", sortOrder);
}

float Canvas::ScaleFactor(Vector2 screen) const {
    return ScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

float Canvas::ScaleFactor(Vector2 screen, Vector2 reference, float match) {
    // A zero or negative size would break the division or the logarithm, so the scale falls back
    // to 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    // On a 3840x540 screen with a 1920x1080 reference the logs are 1 and -1; a match of 0.5
    // averages them to 0, and 2^0 gives a scale of 1.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void Canvas::OnEnable() {
    engine().Service<UiSystem>().AddCanvas(*this);
}
void Canvas::OnDisable() {
    engine().Service<UiSystem>().RemoveCanvas(*this);
}

GRIDLOCK_REGISTER_COMPONENT(Canvas)

}  // namespace platform
