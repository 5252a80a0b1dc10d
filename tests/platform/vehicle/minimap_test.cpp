// The mini-map's zoom: kept in the preferences under "MinimapCameraHeight", read back by the next map, held
// inside its range whatever was saved (a value that is not a number gives the default). Its mission markers
// keep one size on the map at every zoom.
#include "platform/vehicle/minimap.h"

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

struct MinimapPrefs : ::testing::Test {
    Engine engine;
    MemoryPrefsStore store;
    MinimapPrefs() { Prefs::Use(&store); }
    ~MinimapPrefs() override { Prefs::Use(nullptr); }
    Minimap& Map() { return engine.CreateGameObject("Minimap").AddComponent<Minimap>(); }
};

TEST_F(MinimapPrefs, TheZoomIsSavedAndReadBackByTheNextMap) {
    Minimap& first = Map();
    EXPECT_EQ(first.height, 90);
    first.ZoomIn();
    EXPECT_FLOAT_EQ(first.height, 72);
    EXPECT_FLOAT_EQ(*store.GetFloat(Minimap::kHeightKey), 72);
    for (int i = 0; i < 20; ++i) first.ZoomIn();
    EXPECT_EQ(first.height, first.minHeight);
    for (int i = 0; i < 20; ++i) first.ZoomOut();
    EXPECT_EQ(first.height, first.maxHeight);
    first.Zoom(0.5f);
    EXPECT_FLOAT_EQ(Map().height, 120);
}

TEST_F(MinimapPrefs, ASavedZoomOutsideTheRangeIsBroughtBackInside) {
    struct Case {
        float saved;
        float read;
    } cases[] = {{5, 30}, {1e6f, 240}, {-40, 30}, {std::numeric_limits<float>::infinity(), 90}};
    for (const Case& c : cases) {
        store.SetFloat(Minimap::kHeightKey, c.saved);
        EXPECT_EQ(Map().height, c.read) << c.saved;
    }
}

// The marker's drawn square, in pixels, with the map drawn over `rect` at `height` metres.
Vector2 MarkerSizeOnMap(Engine& engine, Minimap& map, const UiRect& rect, float height) {
    map.height = height;
    OverlayDrawList list;
    UiDrawContext context{list, engine.Service<UiSystem>()};
    map.Draw(context, rect, Vector2(1));
    for (const OverlayQuad& q : list.quads()) {
        if (q.color == map.markerColor) return q.max - q.min;
    }
    return Vector2(0);
}

TEST_F(MinimapPrefs, AMarkerKeepsOneReadableSizeOnTheMapAtEveryZoom) {
    Minimap& map = Map();
    GameObject& marker = engine.CreateGameObject("Marker");
    marker.SetTag(map.markerTag);
    marker.transform().SetPosition(Vector3(4, 0, 3));  // near the centre: never cut by the map's edge
    struct Case {
        UiRect rect;
        float height;
        float side;  // pixels
    } cases[] = {
        {{{0, 0}, {300, 300}}, 30, 18},     {{{0, 0}, {300, 300}}, 90, 18}, {{{0, 0}, {300, 300}}, 240, 18},
        {{{50, 700}, {650, 1300}}, 90, 36}, {{{0, 0}, {40, 40}}, 240, 6},  // a tiny map still shows it
    };
    for (const Case& c : cases) {
        const Vector2 side = MarkerSizeOnMap(engine, map, c.rect, c.height);
        EXPECT_NEAR(side.x, c.side, 0.01f) << c.height << " m over " << c.rect.size().y << " px";
        EXPECT_NEAR(side.y, c.side, 0.01f) << c.height << " m over " << c.rect.size().y << " px";
    }
}

}  // namespace
}  // namespace platform
