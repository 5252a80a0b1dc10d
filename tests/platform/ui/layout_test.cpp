/*
 * Checks how UI rects and the canvas scale are computed, first through the static functions
 * RectTransform::Layout and Canvas::ScaleFactor with tables of inputs, then through a UiWorld with
 * a nested panel and child. Rects are written as min and max corners in pixels, with y growing
 * upwards, while offsets and sizes are in reference units that the canvas scale multiplies.
 */
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui_world.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using ui_test::UiWorld;

TEST(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRect) {
    const UiRect parent{{100, 50}, {500, 250}};  // 400 x 200
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        float scale;
        UiRect expected;
    };
    // The anchors mark a span of the parent, sizeDelta is added to that span, and the pivot says
    // which point of the result sits at the anchor plus the offset. The inset row spans 400 x 200,
    // loses 20 each way to become 380 x 180, and is centred on (300, 150), giving (110, 60)-(490,
    // 240). At scale 2 the offset (10, 20) moves the corner from (100, 50) to (120, 90) and the
    // size 50 x 60 becomes 100 x 120.
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 40},
         1,
         {{250, 130}, {350, 170}}},
        {"centred, offset right and up",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -10},
         {100, 40},
         1,
         {{280, 120}, {380, 160}}},
        {"bottom-left corner, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {50, 60},
         1,
         {{110, 70}, {160, 130}}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {50, 60},
         1,
         {{440, 180}, {490, 240}}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, parent},
        {"stretched with a 10 px inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         1,
         {{110, 60}, {490, 240}}},
        {"stretched horizontally, bar at the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {0, 30},
         1,
         {{100, 55}, {500, 85}}},
        {"offsets scale with the canvas",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {50, 60},
         2,
         {{120, 90}, {220, 210}}},
        {"pivot moves the rect around the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {0, 0},
         {100, 40},
         1,
         {{200, 150}, {300, 190}}},
    };
    for (const Case& c : cases) {
        const UiRect r = RectTransform::Layout(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition,
                                               c.sizeDelta, c.scale);
        EXPECT_EQ(r, c.expected) << c.what << ": got (" << r.min.x << "," << r.min.y << ")-(" << r.max.x
                                 << "," << r.max.y << ")";
    }
}

TEST(CanvasScaleTest, HalfMatchBlendsWidthAndHeightInLogSpace) {
    const Vector2 reference(1920, 1080);
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    // Match 0 takes the width ratio alone and 1 the height ratio alone. At 0.5 the result is their
    // geometric mean: 3840 x 1080 has ratios 2 and 1 and gives 1.414, where a plain average would
    // give 1.5.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1},
        {{3840, 2160}, 0.5f, 2},
        {{960, 540}, 0.5f, 0.5f},
        {{3840, 1080}, 0.5f, 1.41421356f},  // sqrt(2 * 1)
        {{3840, 1080}, 0, 2},
        {{3840, 1080}, 1, 1},
        {{1920, 540}, 0.5f, 0.70710678f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ScaleFactor(c.screen, reference, c.match), c.expected, 1e-5)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(RectLayoutTest, NestedRectsFollowTheCanvasScaleAndTheTransformScaleAboutThePivot) {
    UiWorld w;
    w.engine.SetScreenSize(3840, 2160);  // canvas scale 2
    GameObject& panel = UiWorld::Element(*w.canvas, "Panel", {100, 100}, {400, 200});
    auto& layout = *panel.GetComponent<RectTransform>();
    layout.pivot = Vector2(0.5f, 0.5f);
    // Replaces the position passed to Element above; the size of 400 x 200 stays.
    layout.anchoredPosition = Vector2(300, 200);  // pivot point at (300, 200) reference units
    GameObject& child = UiWorld::Element(panel, "Child", {0, 0}, {100, 50});
    w.ui().Layout();
    // At scale 2 the pivot lands on (600, 400) and the size is 800 x 400, so the rect reaches 400
    // pixels left and right of the pivot and 200 below and above it.
    EXPECT_EQ(layout.screenRect(), (UiRect{{200, 200}, {1000, 600}}));
    EXPECT_EQ(child.GetComponent<RectTransform>()->screenRect(), (UiRect{{200, 200}, {400, 300}}));

    panel.transform().SetLocalScale(Vector3(0.5f));
    w.ui().Layout();
    // Halved about the panel's centre (600, 400); the child shrinks towards it as well.
    EXPECT_EQ(layout.screenRect(), (UiRect{{400, 300}, {800, 500}}));
    // Distances from the panel's pivot are halved: the child's left edge goes from 200 to 600 -
    // 400 / 2 = 400, its right edge from 400 to 500. Its pixel scale is the canvas scale 2 times
    // the panel's 0.5.
    EXPECT_EQ(child.GetComponent<RectTransform>()->screenRect(), (UiRect{{400, 300}, {500, 350}}));
    EXPECT_EQ(child.GetComponent<RectTransform>()->pixelScale(), Vector2(1, 1));
}

}  // namespace
}  // namespace platform
