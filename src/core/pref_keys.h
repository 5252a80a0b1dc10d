#pragma once

#include <string>

namespace game {

// Every preferences key the game reads or writes, spelled exactly (two of them end in a blank). Composed keys
// are plain concatenations: "PlayerUnlocked" + 2 is "PlayerUnlocked2", "Mode" + 1 + "Level" + 4 is
// "Mode1Level4".
namespace pref_keys {

inline constexpr const char* kCash = "Cash";
inline constexpr const char* kLevel = "Level";
inline constexpr const char* kCurrentPlayer = "CurrentPlayer";
inline constexpr const char* kPlayerUnlockedPrefix = "PlayerUnlocked";
inline constexpr const char* kSoundVolume = "SoundVolume";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kFirstTime = "FirstTime";
// The music and sound level of a first start, and what a missing volume key reads as: a game that has never
// been told to be quiet is heard.
inline constexpr float kDefaultVolume = 1.0f;
inline constexpr const char* kControls = "Controls ";
inline constexpr const char* kGraphics = "Graphics ";
inline constexpr const char* kCurrentMode = "CurrentMode";
inline constexpr const char* kCurrentModeUnlockedPrefix = "CurrentModeUnlocked";
inline constexpr const char* kGetModeClickedFirstTime = "GetModeClickedFirstTime";
inline constexpr const char* kCurrentLevel = "CurrentLevel";
inline constexpr const char* kOpenModesPanel = "OpenModesPanel";
inline constexpr const char* kHasConsent = "HAS_CONSENT";
inline constexpr const char* kStartPolicyShown = "START_POLICY_SHOWN";
inline constexpr const char* kCmpShown = "Tarnix_CMP_shown";
inline constexpr const char* kLookSensitivityTouch = "LookSensitivityTouch";
inline constexpr const char* kLookSensitivityPad = "LookSensitivityPad";
inline constexpr const char* kInvertLook = "InvertLook";
inline constexpr const char* kHoldToAim = "HoldToAim";
inline constexpr const char* kRumble = "Rumble";  // 1 (absent too): the pad rumbles
inline constexpr const char* kLeftHanded = "LeftHanded";
// Followed by a control's name and "X", "Y" or "Size": "TouchLayoutFireX".
inline constexpr const char* kTouchLayoutPrefix = "TouchLayout";
inline constexpr const char* kSlowMotion = "SlowMotion";
inline constexpr const char* kColourBlindHud = "ColourBlindHud";
inline constexpr const char* kHudTextSize = "HudTextSize";

inline constexpr const char* kWindowMode = "WindowMode";  // 0 windowed, 1 borderless, 2 fullscreen
inline constexpr const char* kWindowWidth = "WindowWidth";
inline constexpr const char* kWindowHeight = "WindowHeight";
inline constexpr const char* kFrameRateCap = "FrameRateCap";  // frames per second; 0: none
inline constexpr const char* kVSync = "VSync";

// A character is owned when its "PlayerUnlocked" value is this.
inline constexpr int kPlayerOwned = 3;

inline std::string PlayerUnlocked(int index) {
    return kPlayerUnlockedPrefix + std::to_string(index);
}
inline std::string CurrentModeUnlocked(int mode) {
    return kCurrentModeUnlockedPrefix + std::to_string(mode);
}
inline std::string ModeLevel(int mode, int level) {
    return "Mode" + std::to_string(mode) + "Level" + std::to_string(level);
}
inline std::string ModeLastUnlockedLevel(int mode) {
    return "Mode" + std::to_string(mode) + "LastUnlockedLevel";
}
inline std::string PlayerUnlock(int index) {
    return "Player_" + std::to_string(index) + "_Unlock";
}

}  // namespace pref_keys
}  // namespace game
