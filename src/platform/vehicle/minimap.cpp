#include "platform/vehicle/minimap.h"

#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/vehicle/waypoint_route.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kArrowSize = 0.06f;  // share of the view's height
// A marker's half-width, a share of the view's height: the same size on the map at every zoom, so a far
// zoom does not blow it up into a block and a close one does not shrink it to a speck.
constexpr float kMarkerSize = 0.03f;
constexpr float kMarkerMinPixels = 3;  // still seen on a very small map

}  // namespace

Minimap::Minimap() {
    // The map shows; it takes no presses, so a finger on it still reaches the controls below.
    raycastTarget = false;
}

void Minimap::Describe(Fields& f) {
    Graphic::Describe(f);
    f("target", target);
    f("height", height);
    f("minHeight", minHeight);
    f("maxHeight", maxHeight);
    f("buildingLayer", buildingLayer);
    f("markerTag", markerTag);
    f("roadWidth", roadWidth);
    f("backgroundColor", backgroundColor);
    f("roadColor", roadColor);
    f("buildingColor", buildingColor);
    f("markerColor", markerColor);
    f("arrowColor", arrowColor);
    f.op("ZoomIn", &Minimap::ZoomIn);
    f.op("ZoomOut", &Minimap::ZoomOut);
}

bool Minimap::Validate(std::vector<std::string>& errors) const {
    if (!(minHeight > 0) || !(maxHeight >= minHeight) || !std::isfinite(maxHeight)) {
        errors.push_back(gameObject().Path() + ": Minimap needs 0 < minHeight <= maxHeight");
        return false;
    }
    return true;
}

void Minimap::Awake() {
    // A saved zoom outside the allowed range (an older build, a damaged store) is brought back inside it.
    const float saved = Prefs::GetFloat(kHeightKey, height);
    height = std::clamp(std::isfinite(saved) ? saved : height, minHeight, maxHeight);
}

void Minimap::SetTarget(GameObject* followed) {
    target = Ref<GameObject>(followed);
}

void Minimap::Zoom(float factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    height = std::clamp(height * factor, minHeight, maxHeight);
    Prefs::SetFloat(kHeightKey, height);
}

void Minimap::Gather() const {
    gathered_ = true;
    const int layer = Layers::NameToLayer(buildingLayer);
    for (Collider* c : engine().FindObjectsOfType<Collider>()) {
        if (c->isTrigger() || c->layer() != layer || c->attachedRigidbody()) continue;
        const Bounds b = c->bounds();
        buildings_.push_back({{b.min.x, b.min.z}, {b.max.x, b.max.z}});
    }
    const float half = roadWidth * 0.5f;
    for (WaypointRoute* route : engine().FindObjectsOfType<WaypointRoute>()) {
        for (size_t i = 0; i < route->count(); ++i) {
            const Vector3 a = route->Point(static_cast<long>(i)), b = route->Point(static_cast<long>(i) + 1);
            // Each leg as boxes a road wide, a box every few metres so that slanted legs read as roads too.
            const float length = glm::length(Vector2(b.x - a.x, b.z - a.z));
            const int steps = std::max(1, static_cast<int>(length / half));
            for (int k = 0; k <= steps; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                const Vector2 p(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t);
                roads_.push_back({p - Vector2(half), p + Vector2(half)});
            }
        }
    }
}

// A world box (x, z) mapped into the view and cut to its edges.
void Minimap::DrawWorldRect(UiDrawContext& context, const UiRect& view, Vector2 centre, float scale,
                            Vector2 min, Vector2 max, const Color& color) const {
    const Vector2 mid = view.center();
    UiRect r{mid + (min - centre) * scale, mid + (max - centre) * scale};
    r.min = glm::max(r.min, view.min);
    r.max = glm::min(r.max, view.max);
    context.Quad(r, color);
}

float Minimap::MarkerHalfSize(const UiRect& rect) {
    return std::max(kMarkerMinPixels, rect.size().y * kMarkerSize);
}

void Minimap::Draw(UiDrawContext& context, const UiRect& rect, Vector2) const {
    if (!gathered_) Gather();
    context.Quad(rect, backgroundColor);
    const GameObject* object = target.get();
    const Transform* followed = object ? &object->transform() : nullptr;
    const Vector3 at = followed ? followed->position() : Vector3(0);
    const Vector2 centre(at.x, at.z);
    const float scale = rect.size().y / std::max(height, 1.0f);  // pixels per metre
    for (const Footprint& f : roads_) DrawWorldRect(context, rect, centre, scale, f.min, f.max, roadColor);
    for (const Footprint& f : buildings_)
        DrawWorldRect(context, rect, centre, scale, f.min, f.max, buildingColor);
    const float marker = MarkerHalfSize(rect) / scale;  // metres
    // From the engine's index of tagged objects: a walk of the whole city for them cost more than the rest
    // of the frame's game logic.
    for (const GameObject* m : engine().TaggedObjects(markerTag)) {
        if (!m->activeInHierarchy()) continue;
        const Vector3 p = m->transform().position();
        DrawWorldRect(context, rect, centre, scale, Vector2(p.x, p.z) - Vector2(marker),
                      Vector2(p.x, p.z) + Vector2(marker), markerColor);
    }
    if (!followed) return;
    // The arrow: a chevron of dots pointing the way the target faces.
    const Vector3 fwd3 = followed->forward();
    Vector2 fwd(fwd3.x, fwd3.z);
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vector2(0, 1);
    const Vector2 side(fwd.y, -fwd.x);
    const float size = rect.size().y * kArrowSize;
    const Vector2 tip = rect.center() + fwd * size;
    const float dot = size * 0.18f;
    for (int i = 0; i <= 5; ++i) {
        const float t = static_cast<float>(i) / 5;
        for (float s : {-1.0f, 1.0f}) {
            const Vector2 p = tip - fwd * (2 * size * t) + side * (s * size * 0.8f * t);
            context.Quad(UiRect{p - Vector2(dot), p + Vector2(dot)}, arrowColor);
        }
    }
    context.Quad(UiRect{rect.center() - Vector2(dot * 1.5f), rect.center() + Vector2(dot * 1.5f)},
                 arrowColor);
}

GRIDLOCK_REGISTER_COMPONENT(Minimap)

}  // namespace platform
