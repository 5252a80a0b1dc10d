/*
 * Moves the look and rumble settings between the preferences store and a plain struct, and turns
 * swipes and stick positions into camera angles. Load judges each stored value by itself, so one
 * bad entry costs only its own setting. The turn methods read the struct alone, so a preference
 * changed elsewhere reaches them only through another Load.
 */
#include "core/look_settings.h"

#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

#include <array>
#include <cmath>

namespace game {

using platform::Prefs;

namespace {

float LoadSensitivity(const char* key) {
    if (!Prefs::HasKey(key)) return 1.0f;
    const float value = Prefs::GetFloat(key, 1.0f);
    if (std::isfinite(value) && value >= LookSettings::kMinSensitivity &&
        value <= LookSettings::kMaxSensitivity)
        return value;
    platform::Log::Error("the saved \"{}\" {} is outside {}..{}; using 1", key, value,
                         LookSettings::kMinSensitivity, LookSettings::kMaxSensitivity);
    return 1.0f;
}

bool LoadSwitch(const char* key, bool byDefault = false) {
    // A missing key reads as the default, so only a value that was really stored can be reported.
    const int value = Prefs::GetInt(key, byDefault ? 1 : 0);
    if (value == 0 || value == 1) return value == 1;
    platform::Log::Error("the saved \"{}\" {} is neither 0 nor 1; using {}", key, value, byDefault ? 1 : 0);
    return byDefault;
}

}  // namespace

LookSettings LookSettings::Load() {
    LookSettings s;
    s.touchSensitivity = LoadSensitivity(pref_keys::kLookSensitivityTouch);
    s.padSensitivity = LoadSensitivity(pref_keys::kLookSensitivityPad);
    s.invertY = LoadSwitch(pref_keys::kInvertLook);
    s.holdToAim = LoadSwitch(pref_keys::kHoldToAim);
    s.rumble = LoadSwitch(pref_keys::kRumble, true);
    return s;
}

// A stored 2 counts as on here and after Load alike, since Load falls back to on for it.
bool LookSettings::RumbleOn() {
    return Prefs::GetInt(pref_keys::kRumble, 1) != 0;
}

float LookSettings::NextSensitivity(float current) {
    static constexpr std::array<float, 7> kSteps{0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f};
    for (float step : kSteps) {
        // The margin keeps a value a hair under a step from landing on that step: 0.9995 goes to
        // 1.25, not 1. From 3 no step is larger, so the loop ends and 0.5 follows.
        if (step > current + 0.001f) return step;
    }
    return kSteps.front();
}

void LookSettings::Save() const {
    Prefs::SetFloat(pref_keys::kLookSensitivityTouch, touchSensitivity);
    Prefs::SetFloat(pref_keys::kLookSensitivityPad, padSensitivity);
    Prefs::SetInt(pref_keys::kInvertLook, invertY ? 1 : 0);
    Prefs::SetInt(pref_keys::kHoldToAim, holdToAim ? 1 : 0);
    Prefs::SetInt(pref_keys::kRumble, rumble ? 1 : 0);
}

platform::Vector2 LookSettings::TouchTurn(platform::Vector2 swipe, float degreesPerPixel) const {
    const float scale = degreesPerPixel * touchSensitivity;
    // Screen y grows upwards: an upward swipe lowers the pitch (looks up) unless the player inverted it.
    const float pitch = swipe.y * scale;
    // At 0.2 degrees per pixel and sensitivity 1.5, a swipe 10 pixels up gives a pitch change of
    // -3, or +3 when inverted.
    return {swipe.x * scale, invertY ? pitch : -pitch};
}

platform::Vector2 LookSettings::PadTurn(platform::Vector2 stick, float degrees) const {
    const float scale = degrees * padSensitivity;
    const float pitch = stick.y * scale;
    return {stick.x * scale, invertY ? pitch : -pitch};
}

}  // namespace game
