// The display settings between the game and the window loop: a change asked for waits for the loop when
// there is a window, and is taken at once when there is none (a scripted or headless run).
#include "platform/render/display_settings.h"

#include "platform/scene/engine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DisplaySettings, AChangeWaitsForTheWindowLoopOnlyWhereThereIsOne) {
    Engine engine;
    DisplaySettings& display = engine.Service<DisplaySettings>();
    EXPECT_FALSE(display.configured());
    DisplayMode start;
    start.mode = WindowMode::Windowed;
    display.Configure(start);

    DisplayMode capped = start;
    capped.frameRateCap = 30;
    display.Request(capped);  // no window: in force at once
    EXPECT_EQ(display.current(), capped);
    EXPECT_FALSE(display.TakeRequest());

    display.AttachWindow(1920, 1080);
    EXPECT_EQ(display.desktopWidth(), 1920);
    DisplayMode full = capped;
    full.mode = WindowMode::Fullscreen;
    display.Request(capped);
    display.Request(full);  // the later change replaces the one not yet taken
    EXPECT_EQ(display.current(), capped);
    EXPECT_EQ(display.wanted(), full);
    const auto taken = display.TakeRequest();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, full);
    EXPECT_FALSE(display.TakeRequest());
    display.Applied(*taken);
    EXPECT_EQ(display.current(), full);
    EXPECT_EQ(display.wanted(), full);
}

}  // namespace
}  // namespace platform
