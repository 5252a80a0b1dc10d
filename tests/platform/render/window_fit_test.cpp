// A saved window larger than the screen is shrunk to fit, keeping its shape; one that fits is left alone.
#include "platform/render/window_fit.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WindowFit, ALargerWindowShrinksToTheScreenKeepingItsShape) {
    struct Case {
        int w, h, maxW, maxH, fitW, fitH;
    };
    const Case cases[] = {
        {3840, 2160, 1920, 1080, 1920, 1080},  // the same shape: the whole screen
        {3840, 2160, 1920, 1040, 1848, 1040},  // a panel takes 40 rows: the height decides
        {2560, 1440, 1280, 1024, 1280, 720},   // a 5:4 screen: the width decides
        {1600, 900, 1920, 1080, 1600, 900},    // fits: untouched
        {1920, 1080, 1920, 1080, 1920, 1080},  // exactly
        {3840, 2160, 0, 0, 3840, 2160},        // no screen known
        {2000, 500, 1920, 1080, 1920, 480},    // wider than the screen only
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        FitWindowWithin(w, h, c.maxW, c.maxH);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
    }
}

}  // namespace
}  // namespace platform
