/*
 * Exposes the anchors, pivot and offsets as fields and computes an element's rect from its
 * parent's.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace platform {

void RectTransform::Describe(Fields& f) {
    Component::Describe(f);
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

// With equal anchors the box is empty and sizeDelta is the whole size. In a parent 0 to 200 wide,
// with anchors and pivot at 0.5, sizeDelta 50 and scale 2, the size is 100, the pivot point 100
// and the rect 50 to 150.
UiRect RectTransform::Layout(const UiRect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                             Vector2 anchoredPosition, Vector2 sizeDelta, float canvasScale) {
    const Vector2 boxMin = parent.min + parent.size() * anchorMin;
    const Vector2 boxMax = parent.min + parent.size() * anchorMax;
    const Vector2 size = (boxMax - boxMin) + sizeDelta * canvasScale;
    const Vector2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition * canvasScale;
    UiRect r;
    r.min = pivotPoint - size * pivot;
    r.max = r.min + size;
    return r;
}

GRIDLOCK_REGISTER_COMPONENT(RectTransform)

}  // namespace platform
