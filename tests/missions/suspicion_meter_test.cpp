/*
 * Checks the suspicion reading from the bare functions up to the component on screen. Level turns
 * a distance and its range into a value from 0 to 1, and that value selects a band and a gradient
 * colour. SuspicionBar then puts the value on a slider and the colour on its handle, so its test
 * sets a distance by hand and runs a frame before reading either.
 */
#include "missions/suspicion_meter.h"

#include "mission_world.h"
#include "missions/suspicion_bar.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"

#include <gtest/gtest.h>

#include <utility>

namespace game::missions_test {
namespace {

// The expected level is (max - distance) / (max - min), held within 0..1: 20 in 10..50 gives 30 /
// 40 = 0.75. A range of no width, 20..20, reads 0 on both sides of it instead of dividing by zero.
TEST(SuspicionMeter, ReadsZeroFarAwayOneUpCloseAndLinearBetween) {
    const struct {
        float distance, minDistance, maxDistance, level;
    } cases[] = {
        {30, 10, 50, 0.5f},  {50, 10, 50, 0},      {120, 10, 50, 0}, {10, 10, 50, 1}, {0, 10, 50, 1},
        {20, 10, 50, 0.75f}, {45, 10, 50, 0.125f}, {25, 20, 20, 0},  {5, 20, 20, 0},  {6, 4, 8, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " in " << c.minDistance << ".." << c.maxDistance);
        EXPECT_NEAR(suspicion_meter::Level(c.distance, c.minDistance, c.maxDistance), c.level, 1e-6);
    }
}

// Safe includes both its edges, 0.25 and 0.75. Danger takes 0, 1 and whatever lies beyond them,
// which leaves Warning the open gaps between, such as 0.2499.
TEST(SuspicionMeter, BandsForTheColourBlindHandleFollowTheGradientsKeys) {
    using suspicion_meter::Band;
    const std::pair<float, Band> cases[] = {
        {0, Band::Danger},  {0.01f, Band::Warning}, {0.2499f, Band::Warning}, {0.25f, Band::Safe},
        {0.5f, Band::Safe}, {0.75f, Band::Safe},    {0.7501f, Band::Warning}, {0.999f, Band::Warning},
        {1, Band::Danger},  {-0.5f, Band::Danger},  {1.5f, Band::Danger},
    };
    for (const auto& [level, band] : cases) EXPECT_EQ(suspicion_meter::BandOf(level), band) << level;
}

TEST(SuspicionMeter, TheGradientIsRedAtTheEndsYellowAtTheQuartersGreenInTheMiddleAndBlendsBetween) {
    const platform::Gradient g = suspicion_meter::MakeGradient();
    const platform::Color red{1, 0, 0, 1}, yellow{1, 235 / 255.0f, 4 / 255.0f, 1}, green{0, 1, 0, 1};
    // Halfway between two keys a channel is their average: green is (0 + 235) / 2 = 117.5 and blue
    // (0 + 4) / 2 = 2, both out of 255.
    const platform::Color redToYellow{1, 117.5f / 255.0f, 2 / 255.0f, 1};
    const platform::Color yellowToGreen{0.5f, (1 + 235 / 255.0f) / 2, 2 / 255.0f, 1};
    const struct {
        float t;
        platform::Color color;
    } cases[] = {{0, red},      {0.125f, redToYellow}, {0.25f, yellow},       {0.375f, yellowToGreen},
                 {0.5f, green}, {0.75f, yellow},       {0.875f, redToYellow}, {1, red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const platform::Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.color.r, 1e-5);
        EXPECT_NEAR(got.g, c.color.g, 1e-5);
        EXPECT_NEAR(got.b, c.color.b, 1e-5);
        EXPECT_NEAR(got.a, 1, 1e-6);
    }
}

TEST(SuspicionBar, ShowsTheReadingForTheDistanceItIsGivenEveryFrame) {
    MissionWorld w;
    GameObject& meter = w.engine.CreateGameObject("Meter");
    auto& bar = meter.AddComponent<SuspicionBar>();
    bar.suspicionBar = &meter.AddComponent<platform::Slider>();
    auto& handle = w.engine.CreateGameObject("Handle").AddComponent<platform::UiImage>();
    bar.sliderHandle = &handle;
    bar.minDistance = 10;
    bar.maxDistance = 50;
    bar.currentDistance = 30;
    w.Frames(1);
    EXPECT_NEAR(bar.suspicionBar->value(), 0.5f, 1e-6);
    EXPECT_EQ(handle.color, (platform::Color{0, 1, 0, 1}));
    bar.currentDistance = 5;  // closing in: the meter rises to the top and turns red
    w.Frames(1);
    EXPECT_NEAR(bar.suspicionBar->value(), 1, 1e-6);
    EXPECT_EQ(handle.color, (platform::Color{1, 0, 0, 1}));
    bar.currentDistance = 40;  // dropping back: it falls again
    w.Frames(1);
    EXPECT_NEAR(bar.suspicionBar->value(), 0.25f, 1e-6);
    // (50 - 40) / 40 = 0.25 falls on the yellow key, whose green channel is 235 / 255.
    EXPECT_NEAR(handle.color.g, 235 / 255.0f, 1e-5);
}

}  // namespace
}  // namespace game::missions_test
