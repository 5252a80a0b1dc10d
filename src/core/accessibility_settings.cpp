/*
 * Keeps the accessibility choices as integers in the preferences and maps a text size to its
 * scale, label and successor. Load checks each stored number before using it, so a bad one is
 * logged and the default stands; Save writes the same keys in the form Load accepts.
 */
#include "core/accessibility_settings.h"

#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace game {

using platform::Prefs;

namespace {

// The fallback serves twice: as 0 or 1 it stands in for a missing key, and it is returned for a
// bad value. With fallback true, a stored 7 is logged and gives true.
bool LoadSwitch(const char* key, bool fallback) {
    const int absent = fallback ? 1 : 0;
    const int value = Prefs::GetInt(key, absent);
    if (value == 0 || value == 1) return value == 1;
    platform::Log::Error("the saved \"{}\" {} is neither 0 nor 1; using {}", key, value, absent);
    return fallback;
}

}  // namespace

AccessibilitySettings AccessibilitySettings::Load() {
    AccessibilitySettings s;
    s.slowMotion = LoadSwitch(pref_keys::kSlowMotion, true);
    s.colourBlindHud = LoadSwitch(pref_keys::kColourBlindHud, false);
    const int size = Prefs::GetInt(pref_keys::kHudTextSize, static_cast<int>(HudTextSize::Normal));
    // Tested before the cast, so only 0, 1 or 2 becomes a HudTextSize; otherwise textSize keeps
    // the Normal of its initialiser. The test relies on the enumerators running from Small to
    // Large without gaps.
    if (size >= static_cast<int>(HudTextSize::Small) && size <= static_cast<int>(HudTextSize::Large)) {
        s.textSize = static_cast<HudTextSize>(size);
    } else {
        platform::Log::Error("the saved \"{}\" {} is none of 0 (small), 1 (normal), 2 (large); using 1",
                             pref_keys::kHudTextSize, size);
    }
    return s;
}

void AccessibilitySettings::Save() const {
    Prefs::SetInt(pref_keys::kSlowMotion, slowMotion ? 1 : 0);
    Prefs::SetInt(pref_keys::kColourBlindHud, colourBlindHud ? 1 : 0);
    Prefs::SetInt(pref_keys::kHudTextSize, static_cast<int>(textSize));
}

float AccessibilitySettings::TextScale(HudTextSize size) {
    // Normal, like a value outside the enumerators, leaves the switch and gets 1, the authored
    // size.
    switch (size) {
        case HudTextSize::Small:
            return 0.8f;
        case HudTextSize::Large:
            return 1.25f;
        case HudTextSize::Normal:
            break;
    }
    return 1.0f;
}

const char* AccessibilitySettings::TextSizeName(HudTextSize size) {
    switch (size) {
        case HudTextSize::Small:
            return "SMALL";
        case HudTextSize::Large:
            return "LARGE";
        case HudTextSize::Normal:
            break;
    }
    return "NORMAL";
}

// Repeated calls from Normal give Large, Small, then Normal again.
HudTextSize AccessibilitySettings::NextTextSize(HudTextSize size) {
    switch (size) {
        case HudTextSize::Small:
            return HudTextSize::Normal;
        case HudTextSize::Normal:
            return HudTextSize::Large;
        case HudTextSize::Large:
            break;
    }
    return HudTextSize::Small;
}

}  // namespace game
