/*
 * Reads and writes the window choices as separate whole-number preferences and works out what each
 * settings step leads to. Load passes every value through LoadInt, which checks its range and
 * falls back to the matching DisplayMode default. The Next functions only compute a new choice and
 * store nothing, so a caller saves the result through the matching Save function.
 */
#include "core/window_settings.h"

#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_store.h"

#include <array>
#include <utility>

namespace game {

using platform::DisplayMode;
using platform::Prefs;
using platform::WindowMode;

namespace {

// Keep these in order of rising pixel count: NextResolution takes the first entry larger than the
// current size.
constexpr std::array<std::pair<int, int>, 5> kResolutions{
    {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}}};
// The 0 for no cap must stay first and the rest ascending, since NextFrameRateCap picks entries by
// position.
constexpr std::array<int, 5> kFrameRateCaps{0, 30, 60, 120, 144};

// The saved int under `key` when it is one within min..max; absent: `fallback`; anything else is logged
// and `fallback`.
int LoadInt(const char* key, int min, int max, int fallback, const char* expected) {
    const platform::PrefsStore* store = Prefs::Current();
    if (!store || !store->HasKey(key)) return fallback;
    // Asking the store itself returns an empty optional for a key that exists but holds no whole
    // number, which lets the log tell that case from a number out of range.
    const std::optional<int32_t> value = store->GetInt(key);
    if (value && *value >= min && *value <= max) return *value;
    if (value) {
        platform::Log::Error("the saved \"{}\" {} is not {}; using {}", key, *value, expected, fallback);
    } else {
        platform::Log::Error("the saved \"{}\" is no whole number ({} expected); using {}", key, expected,
                             fallback);
    }
    return fallback;
}

}  // namespace

DisplayMode WindowSettings::Load() {
    const DisplayMode defaults;
    DisplayMode m;
    m.mode = static_cast<WindowMode>(LoadInt(pref_keys::kWindowMode, 0, 2, static_cast<int>(defaults.mode),
                                             "0 (windowed), 1 (borderless) or 2 (fullscreen)"));
    m.width =
        LoadInt(pref_keys::kWindowWidth, kMinSize, kMaxSize, defaults.width, "a width of 320..16384 pixels");
    m.height = LoadInt(pref_keys::kWindowHeight, kMinSize, kMaxSize, defaults.height,
                       "a height of 320..16384 pixels");
    m.frameRateCap = LoadInt(pref_keys::kFrameRateCap, 0, kMaxFrameRateCap, defaults.frameRateCap,
                             "0 (no cap) or frames per second up to 1000");
    m.vsync = LoadInt(pref_keys::kVSync, 0, 1, defaults.vsync ? 1 : 0, "0 or 1") == 1;
    return m;
}

void WindowSettings::SaveMode(WindowMode mode) {
    Prefs::SetInt(pref_keys::kWindowMode, static_cast<int>(mode));
}

// Values are stored as given; the range check waits until Load.
void WindowSettings::SaveResolution(int width, int height) {
    Prefs::SetInt(pref_keys::kWindowWidth, width);
    Prefs::SetInt(pref_keys::kWindowHeight, height);
}

void WindowSettings::SaveFrameRateCap(int cap) {
    Prefs::SetInt(pref_keys::kFrameRateCap, cap);
}

void WindowSettings::SaveVSync(bool on) {
    Prefs::SetInt(pref_keys::kVSync, on ? 1 : 0);
}

WindowMode WindowSettings::NextMode(WindowMode mode) {
    // Relies on the three modes being numbered 0 to 2, so fullscreen, 2, gives 3 % 3 = 0,
    // windowed.
    return static_cast<WindowMode>((static_cast<int>(mode) + 1) % 3);
}

void WindowSettings::NextResolution(int& width, int& height, int maxWidth, int maxHeight) {
    const long long area = static_cast<long long>(width) * height;
    for (const auto& [w, h] : kResolutions) {
        const bool fits = maxWidth <= 0 || maxHeight <= 0 || (w <= maxWidth && h <= maxHeight);
        // Sizes compare by area: 1366 x 768 is 1,049,088 pixels, which passes over 1280 x 720
        // (921,600) and lands on 1600 x 900 (1,440,000). The strict comparison keeps a listed size
        // from choosing itself again.
        if (fits && static_cast<long long>(w) * h > area) {
            width = w;
            height = h;
            return;
        }
    }
    width = kResolutions.front().first;
    height = kResolutions.front().second;
}

int WindowSettings::NextFrameRateCap(int cap) {
    // No cap counts as above every cap: the step after it is the lowest.
    if (cap <= 0) return kFrameRateCaps[1];
    // A cap of 75 goes to 120, while 144 finds nothing higher and wraps to 0, no cap.
    for (int step : kFrameRateCaps) {
        if (step > cap) return step;
    }
    return kFrameRateCaps.front();
}

std::string WindowSettings::ModeName(WindowMode mode) {
    switch (mode) {
        case WindowMode::Windowed:
            return "WINDOWED";
        case WindowMode::Borderless:
            return "BORDERLESS";
        case WindowMode::Fullscreen:
            return "FULLSCREEN";
    }
    return "BORDERLESS";
}

std::string WindowSettings::ResolutionName(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string WindowSettings::FrameRateCapName(int cap) {
    return cap > 0 ? std::to_string(cap) + " FPS" : "OFF";
}

}  // namespace game
