#pragma once

namespace game {

// The literals of the services layer, spelled exactly: stored keys, scene names, resource paths.
namespace tarnix_keys {

inline constexpr const char* kHasConsent = "HAS_CONSENT";
inline constexpr const char* kStartPolicyShown = "START_POLICY_SHOWN";
inline constexpr const char* kCmpShown = "Tarnix_CMP_shown";

inline constexpr const char* kSplashScene = "Tarnix_SplashScreen";

inline constexpr const char* kSettingsPath = "TarnixSDK/Tarnix SDK Setting";
inline constexpr const char* kUISettingsPath = "TarnixSDK/Tarnix SDK UI Setting";

inline constexpr const char* kNextSceneReady = "TarnixSDK: Next scene is ready.";

}  // namespace tarnix_keys
}  // namespace game
