/*
 * Hands every field of the settings record to the platform's field visitor, each under a fixed
 * string key. A new member needs its own line here, or the visitor never sees it and it keeps the
 * default from the header.
 */
#include "services/tarnix_sdk_settings.h"

namespace game {

void TarnixSDK_Settings::Describe(platform::Fields& f) {
    f("isPortrait", isPortrait);
    f("GameName", GameName);
    f("Platform", Platform);
    f("enableAds", enableAds);
    f("AccountKey", AccountKey);
    f("enableBannerAds", enableBannerAds);
    f("showBannerAdAtStart", showBannerAdAtStart);
    f("BannerPosition", BannerPosition);
    f("BannerID", BannerID);
    f("enableAppOpenAds", enableAppOpenAds);
    f("appOpenCooldown", appOpenCooldown);
    f("AppOpenID", AppOpenID);
    f("enableInterstitialAds", enableInterstitialAds);
    f("InterstitialID", InterstitialID);
    f("InterstitialRetries", InterstitialRetries);
    f("enableRewardedAds", enableRewardedAds);
    f("RewardedID", RewardedID);
    f("RewardedRetries", RewardedRetries);
    f("PrivacyPolicyURL", PrivacyPolicyURL);
}

}  // namespace game
