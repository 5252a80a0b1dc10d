// The window settings: the DISPLAY page's steps, and the saved values surviving a restart or, when damaged,
// each falling back to its own default with a line in the log.
#include "core/window_settings.h"

#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace game {
namespace {

using platform::DisplayMode;
using platform::Prefs;
using platform::WindowMode;

TEST(WindowSettings, PageStepsGoRoundAndSnapUpFromBetweenSteps) {
    EXPECT_EQ(WindowSettings::NextMode(WindowMode::Windowed), WindowMode::Borderless);
    EXPECT_EQ(WindowSettings::NextMode(WindowMode::Fullscreen), WindowMode::Windowed);

    struct Size {
        int w, h, desktopW, desktopH, nextW, nextH;
    };
    // 1000 x 700 (a --size run) goes to the first step larger than it; the largest wraps to the smallest;
    // on a 1920 x 1080 desktop the steps above it are passed over (0 x 0: no window to measure).
    const Size sizes[] = {{1280, 720, 0, 0, 1600, 900},        {1920, 1080, 0, 0, 2560, 1440},
                          {3840, 2160, 0, 0, 1280, 720},       {1000, 700, 0, 0, 1280, 720},
                          {1700, 1000, 0, 0, 1920, 1080},      {5000, 3000, 0, 0, 1280, 720},
                          {1600, 900, 1920, 1080, 1920, 1080}, {1920, 1080, 1920, 1080, 1280, 720},
                          {1280, 720, 1600, 1200, 1600, 900},  {1280, 720, 1024, 768, 1280, 720}};
    for (const Size& s : sizes) {
        int w = s.w, h = s.h;
        WindowSettings::NextResolution(w, h, s.desktopW, s.desktopH);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(s.nextW, s.nextH))
            << s.w << "x" << s.h << " on " << s.desktopW << "x" << s.desktopH;
    }
    const std::pair<int, int> caps[] = {{0, 30}, {30, 60}, {60, 120}, {144, 0}, {75, 120}, {500, 0}};
    for (const auto& [from, to] : caps) EXPECT_EQ(WindowSettings::NextFrameRateCap(from), to) << from;
    EXPECT_EQ(WindowSettings::FrameRateCapName(0), "OFF");
    EXPECT_EQ(WindowSettings::FrameRateCapName(144), "144 FPS");
    EXPECT_EQ(WindowSettings::ResolutionName(2560, 1440), "2560 x 1440");
}

struct WindowSettingsStore : ::testing::Test {
    platform::MemoryPrefsStore store;
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        platform::LogCapture::Get().Clear();
        Prefs::Use(&store);
    }
    void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(WindowSettingsStore, NothingSavedIsTheBorderlessDefaultAndEverySettingSurvivesARestart) {
    EXPECT_EQ(WindowSettings::Load(), DisplayMode{});
    EXPECT_EQ(DisplayMode{}.mode, WindowMode::Borderless);

    WindowSettings::SaveMode(WindowMode::Fullscreen);
    WindowSettings::SaveResolution(2560, 1440);
    WindowSettings::SaveFrameRateCap(120);
    WindowSettings::SaveVSync(false);
    const DisplayMode again = WindowSettings::Load();
    EXPECT_EQ(again.mode, WindowMode::Fullscreen);
    EXPECT_EQ(again.width, 2560);
    EXPECT_EQ(again.height, 1440);
    EXPECT_EQ(again.frameRateCap, 120);
    EXPECT_FALSE(again.vsync);
    // Under keys of their own: the graphics level beside them is another setting.
    EXPECT_FALSE(Prefs::HasKey(pref_keys::kGraphics));
}

// Each damaged key is logged by name and falls back alone; the sound one beside it is kept.
TEST_F(WindowSettingsStore, DamagedValuesAreLoggedAndReplacedOneByOne) {
    struct Case {
        const char* key;
        bool asFloat;
        float value;
    };
    const Case cases[] = {{pref_keys::kWindowMode, false, 7},       {pref_keys::kWindowMode, true, 1},
                          {pref_keys::kWindowWidth, false, 100},    {pref_keys::kWindowHeight, false, 99999},
                          {pref_keys::kWindowHeight, true, 720.5f}, {pref_keys::kFrameRateCap, false, -30},
                          {pref_keys::kFrameRateCap, false, 5000},  {pref_keys::kVSync, false, 2}};
    for (const Case& c : cases) {
        store.DeleteAll();
        // Sound values everywhere, then the one damaged key.
        WindowSettings::SaveMode(WindowMode::Windowed);
        WindowSettings::SaveResolution(1600, 900);
        WindowSettings::SaveFrameRateCap(60);
        WindowSettings::SaveVSync(false);
        if (c.asFloat) {
            Prefs::SetFloat(c.key, c.value);
        } else {
            Prefs::SetInt(c.key, static_cast<int>(c.value));
        }
        platform::LogCapture::Get().Clear();
        const DisplayMode loaded = WindowSettings::Load();
        const DisplayMode defaults;
        const std::string key = c.key;
        EXPECT_EQ(loaded.mode, key == pref_keys::kWindowMode ? defaults.mode : WindowMode::Windowed) << key;
        EXPECT_EQ(loaded.width, key == pref_keys::kWindowWidth ? defaults.width : 1600) << key;
        EXPECT_EQ(loaded.height, key == pref_keys::kWindowHeight ? defaults.height : 900) << key;
        EXPECT_EQ(loaded.frameRateCap, key == pref_keys::kFrameRateCap ? defaults.frameRateCap : 60) << key;
        EXPECT_EQ(loaded.vsync, key == pref_keys::kVSync ? defaults.vsync : false) << key;
        const auto lines = platform::LogCapture::Get().TakeNew();
        ASSERT_EQ(lines.size(), 1u) << key;
        EXPECT_NE(lines[0].text.find("\"" + key + "\""), std::string::npos) << lines[0].text;
    }
}

}  // namespace
}  // namespace game
