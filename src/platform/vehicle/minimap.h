#pragma once

#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

#include <string>
#include <vector>

namespace platform {

class GameObject;

// The mini-map: a north-up view from above centred on `target` (the player, or the car the player drives):
// the roads (every WaypointRoute of the scene), the buildings (colliders on `buildingLayer`), the mission
// markers (objects tagged `markerTag`) and the target as an arrow pointing its way. `height` is how many
// metres of the city the view spans from bottom to top, like a camera's height above the street; the player's
// zoom is kept in the preferences under kHeightKey.
//
// The roads and buildings are read once, when first drawn (they do not move); markers and the target every
// draw.
class Minimap : public Graphic {
  public:
    static constexpr const char* kHeightKey = "MinimapCameraHeight";

    Ref<GameObject> target;
    float height = 90;      // metres spanned from bottom to top
    float minHeight = 30;   // metres, closest zoom
    float maxHeight = 240;  // metres, farthest zoom
    std::string buildingLayer = "Building";
    std::string markerTag = "Destination";
    float roadWidth = 6;  // metres, as drawn
    Color backgroundColor{0.12f, 0.13f, 0.14f, 0.85f};
    Color roadColor{0.45f, 0.46f, 0.48f, 1};
    Color buildingColor{0.62f, 0.57f, 0.5f, 1};
    Color markerColor{1, 0.85f, 0.1f, 1};
    Color arrowColor{0.2f, 0.75f, 1, 1};

    Minimap();
    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

    void SetTarget(GameObject* followed);
    // Zoom by `factor` (below 1 closer), kept inside minHeight..maxHeight and saved.
    void Zoom(float factor);
    void ZoomIn() { Zoom(0.8f); }
    void ZoomOut() { Zoom(1.25f); }

    void Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const override;
    // Half the width of a mission marker drawn in a view of `rect`, in pixels, whatever the zoom.
    static float MarkerHalfSize(const UiRect& rect);

  protected:
    void Awake() override;

  private:
    struct Footprint {
        Vector2 min, max;  // world x, z
    };
    void Gather() const;
    void DrawWorldRect(UiDrawContext& context, const UiRect& view, Vector2 centre, float scale, Vector2 min,
                       Vector2 max, const Color& color) const;

    mutable std::vector<Footprint> buildings_;
    mutable std::vector<Footprint> roads_;
    mutable bool gathered_ = false;
};

}  // namespace platform
