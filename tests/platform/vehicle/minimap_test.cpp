// The mini-map's zoom: kept in the preferences under "MinimapCameraHeight", read back by the next map, held
// inside its range whatever was saved (a value that is not a number gives the default).
#include "platform/vehicle/minimap.h"

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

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

}  // namespace
}  // namespace platform
