#pragma once

#include "platform/scene/field_type.h"
#include "platform/scene/fields.h"
#include "platform/services/ad_types.h"

#include <string>

namespace game {

enum class GamePlatform { Android = 0, iOS = 1 };

}  // namespace game

template <>
struct platform::EnumNames<game::GamePlatform> {
    static constexpr std::string_view names[] = {"Android", "iOS"};
};

namespace game {

// The services' settings record, authored at "TarnixSDK/Tarnix SDK Setting". Defaults are those of a newly
// made record; the shipped one sets its own ad units, key and address.
struct TarnixSDK_Settings {
    bool isPortrait = false;
    std::string GameName;
    GamePlatform Platform = GamePlatform::Android;
    bool enableAds = true;
    // The ad SDK's account key: handed to the ad SDK and nowhere else (never logged or shown).
    std::string AccountKey;
    bool enableBannerAds = true;
    bool showBannerAdAtStart = true;
    platform::BannerPosition BannerPosition = platform::BannerPosition::TopLeft;
    std::string BannerID;
    bool enableAppOpenAds = true;
    double appOpenCooldown = 150;  // seconds since the last full-screen ad before an app-open ad on resume
    std::string AppOpenID;
    bool enableInterstitialAds = true;
    std::string InterstitialID;
    int InterstitialRetries = 10;
    bool enableRewardedAds = true;
    std::string RewardedID;
    int RewardedRetries = 10;
    std::string PrivacyPolicyURL = "https://www.gridlock-game.example/privacy";

    void Describe(platform::Fields& f);
};

}  // namespace game
