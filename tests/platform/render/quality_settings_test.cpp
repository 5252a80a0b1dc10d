/*
 * Sets quality levels through the static QualitySettings calls and checks what follows: the 3D
 * view size from SceneResolutionFor, shadows and draw distance. Both tests read the chosen level
 * back through current(). Warnings are counted from LogCapture, which is shared by the whole
 * process.
 */
#include "platform/render/quality_settings.h"
#include "platform/log/log_capture.h"
#include "platform/render/scene_resolution.h"
#include "platform/scene/engine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(QualitySettings, LevelsChangeResolutionShadowsAndDrawDistance) {
    Engine engine;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::names()[0], "Low");
    EXPECT_EQ(QualitySettings::names()[1], "Medium");
    EXPECT_EQ(QualitySettings::names()[2], "High");

    struct Expect {
        int level;
        int width, height;
        bool shadows;
    };
    // Medium keeps two thirds of the 1280x720 window: 720 becomes 480, and 1280 becomes 853.3, cut
    // to 853.
    const Expect cases[] = {{0, 640, 360, false}, {1, 853, 480, false}, {2, 1280, 720, true}};
    // Starting at 0 makes even the lowest level prove a positive distance.
    float lastDistance = 0;
    for (const auto& c : cases) {
        QualitySettings::SetQualityLevel(c.level);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        const QualityLevel& q = QualitySettings::current();
        const SceneResolution r = SceneResolutionFor(1280, 720, q);
        EXPECT_EQ(r.width, c.width) << q.name;
        EXPECT_EQ(r.height, c.height) << q.name;
        EXPECT_EQ(q.shadows, c.shadows) << q.name;
        EXPECT_GT(q.drawDistance, lastDistance) << q.name;
        lastDistance = q.drawDistance;
    }
}

TEST(QualitySettings, OutOfRangeLevelsAreClampedAndReported) {
    Engine engine;
    // Empties the shared capture, so the count below covers only the two calls that follow.
    LogCapture::Get().TakeNew();
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    size_t warnings = 0;
    for (const LogLine& line : LogCapture::Get().TakeNew()) {
        if (line.level == LogLevel::Warning && line.text.find("quality level") != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(warnings, 2u);
    // Tiny windows still get at least one pixel of 3D view.
    EXPECT_EQ(SceneResolutionFor(1, 1, QualitySettings::current()).width, 1);
}

}  // namespace
}  // namespace platform
