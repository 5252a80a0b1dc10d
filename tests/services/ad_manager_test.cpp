#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/local_clock.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "services/tarnix_ad_manager.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_splash_screen_manager.h"
#include "support/services_world.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using game::TarnixAdManager;
using platform::AdSdk;
using testing_support::ServicesContent;
using testing_support::ServicesWorld;

namespace {

// A later start with consent, over a network edited by the test, run until the ad SDK is up.
struct AdsUp {
    ServicesContent content;
    ServicesWorld w;
    AdSdk& sdk;
    TarnixAdManager* ads = nullptr;

    explicit AdsUp(ServicesContent::Options options)
        : content(std::move(options)), w(content.dir()), sdk(w.engine().Service<AdSdk>()) {
        w.prefs().SetInt("START_POLICY_SHOWN", 1);
        w.prefs().SetInt("HAS_CONSENT", 1);
        if (!w.LoadSplash()) return;
        w.RunUntil([&] { return TarnixAdManager::Instance() && TarnixAdManager::Instance()->sdkLoaded; }, 2);
        ads = TarnixAdManager::Instance();
        sdk.TakeReports();
    }
    // The analytics ad events since the last call, as "Action Type unit".
    std::vector<std::string> AdEvents() {
        std::vector<std::string> out;
        for (const std::string& line : w.engine().Service<platform::AnalyticsSdk>().TakeNewLines()) {
            const auto j = nlohmann::json::parse(line);
            if (j["event"] != "ad") continue;
            out.push_back(j["action"].get<std::string>() + " " + j["adType"].get<std::string>() + " " +
                          j["adUnit"].get<std::string>());
        }
        return out;
    }
    // Game-time moments of each report named `report` over `seconds`.
    std::vector<double> TimesOf(const std::string& report, double seconds) {
        std::vector<double> times;
        for (double t = 0; t < seconds; t += 0.02) {
            w.Frames(1);
            for (const std::string& r : sdk.TakeReports())
                if (r.rfind(report, 0) == 0) times.push_back(w.engine().time().time());
        }
        return times;
    }
};

ServicesContent::Options Fill(const char* kind, double fill) {
    return ServicesContent::O().Network([=](nlohmann::json& n) {
        n[kind] = fill;
        n["bannerRefreshSeconds"] = 0;
    });
}

TEST(AdManager, FailedLoadsRetryAfter64SecondsUntilOneSucceedsThenAfter2And4) {
    AdsUp up(Fill("interstitialFill", 0));
    ASSERT_NE(up.ads, nullptr);
    EXPECT_EQ(up.ads->interRetryAttempts, 10);
    // The first load goes 1 s after the SDK is up and fails 1 s later; the retry asks 64 s after that.
    const auto fails = up.TimesOf("Interstitial.OnLoadFailed", 140);
    ASSERT_EQ(fails.size(), 3u);
    EXPECT_NEAR(fails[1] - fails[0], 64 + 1, 0.05);  // the wait, then the network's second
    EXPECT_NEAR(fails[2] - fails[1], 64 + 1, 0.05);
    EXPECT_EQ(up.ads->interRetryAttempts, 13);

    // The network fills again: the next retry loads and the counter starts over.
    platform::AdNetworkConfig network = up.sdk.network();
    network.interstitialFill = 1;
    up.sdk.Configure(network);
    up.TimesOf("Interstitial.OnLoaded", 70);
    EXPECT_EQ(up.ads->interRetryAttempts, 0);
    ASSERT_TRUE(up.sdk.IsInterstitialReady(up.ads->interstitialAdUnitId));

    // Shown and closed, the next load fails: 2 s, then 4 s.
    network.interstitialFill = 0;
    up.sdk.Configure(network);
    up.ads->ShowInterstitialAd();
    up.w.Frames(2);
    up.sdk.CloseFullscreen();
    const auto later = up.TimesOf("Interstitial.OnLoadFailed", 12);
    ASSERT_GE(later.size(), 3u);
    EXPECT_NEAR(later[1] - later[0], 2 + 1, 0.05);
    EXPECT_NEAR(later[2] - later[1], 4 + 1, 0.05);
}

TEST(AdManager, RetryDelaysDoubleUpToAMinute) {
    const std::vector<std::pair<int, double>> table = {{0, 1},  {1, 2},  {2, 4},  {5, 32},
                                                       {6, 64}, {7, 64}, {11, 64}};
    for (const auto& [attempts, delay] : table)
        EXPECT_EQ(TarnixAdManager::RetryDelay(attempts), delay) << attempts;
}

TEST(AdManager, AKindWithoutAnAdUnitIsOffAndReportsNothing) {
    AdsUp up(ServicesContent::O().Settings([](nlohmann::json& s) { s["InterstitialID"] = ""; }));
    ASSERT_NE(up.ads, nullptr);
    EXPECT_FALSE(up.ads->enableInterstitialAds);
    up.AdEvents();
    up.ads->ShowInterstitialAd();
    up.w.Seconds(3);
    for (const std::string& e : up.AdEvents()) EXPECT_EQ(e.find("Interstitial"), std::string::npos) << e;
}

TEST(AdManager, TheRewardedCallerHearsExactlyOneResult) {
    struct Case {
        const char* name;
        double watch;  // seconds before the close
        std::vector<bool> heard;
    };
    for (const Case& c : {Case{"watched", 5.2, {true}}, Case{"closed early", 2.0, {false}}}) {
        AdsUp up{ServicesContent::O()};
        ASSERT_NE(up.ads, nullptr);
        up.w.Seconds(2.2);  // the first rewarded ad has loaded
        ASSERT_TRUE(up.ads->CanShowRewardedAd()) << c.name;
        std::vector<bool> heard;
        up.AdEvents();
        up.ads->ShowRewardedAd([&](bool v) { heard.push_back(v); });
        up.w.Seconds(c.watch);
        up.sdk.CloseFullscreen();
        up.w.Seconds(0.1);
        EXPECT_EQ(heard, c.heard) << c.name;
        // A reward report after the result reaches analytics only.
        up.sdk.Rewarded.OnReceivedReward.Raise(up.ads->rewardedAdUnitId);
        EXPECT_EQ(heard, c.heard) << c.name;
        const auto events = up.AdEvents();
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events[0], "Clicked RewardedVideo gridlock-rewarded-main");
        EXPECT_EQ(events[1], "Show RewardedVideo gridlock-rewarded-main");
        EXPECT_EQ(events.back(), "RewardReceived RewardedVideo gridlock-rewarded-main");
        // The hidden report asked for the next one.
        up.w.Seconds(1.1);
        EXPECT_TRUE(up.ads->CanShowRewardedAd()) << c.name;
    }
}

TEST(AdManager, ARewardedRequestBeforeTheSdkIsUpHearsFalseAtOnceAndReportsNothing) {
    ServicesWorld w;
    ASSERT_TRUE(w.LoadSplash());
    w.Frames(1);
    std::vector<bool> heard;
    w.ads()->ShowRewardedAd([&](bool v) { heard.push_back(v); });
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(w.engine().Service<platform::AnalyticsSdk>().lines().empty());
}

TEST(AdManager, AppOpenAdsAreTriedOnResumeOnlyAfterTheCooldown) {
    AdsUp up{ServicesContent::O()};
    ASSERT_NE(up.ads, nullptr);
    up.w.Seconds(2.2);  // everything has loaded
    auto& clock = up.w.engine().Service<platform::LocalClock>();
    auto resumeAfter = [&](double seconds) {
        up.w.engine().SetApplicationPaused(true);
        clock.Advance(seconds);
        up.w.engine().SetApplicationPaused(false);
        up.w.Frames(1);
        int tries = 0;
        for (const std::string& e : up.AdEvents())
            tries += e.rfind("Clicked OfferWall gridlock-appopen-main", 0) == 0;
        return tries;
    };
    up.AdEvents();
    // The menu's splash cover comes up in front of the ad.
    auto& canvas = up.w.engine().CreateGameObject("Menu Canvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>();
    platform::GameObject* cover = platform::Instantiate(platform::LoadTemplate("TarnixSplashCover"), &canvas);
    auto* splash = cover->GetComponent<game::TarnixSplashScreenManager>();
    up.w.Frames(1);
    EXPECT_EQ(resumeAfter(100), 0);  // about 103 s since the manager was made
    EXPECT_FALSE(splash->showingSplashScreen);
    EXPECT_EQ(resumeAfter(48), 1);  // about 151 s
    EXPECT_TRUE(splash->showingSplashScreen);
    // Then the ad itself, a second later.
    up.w.Seconds(1.1);
    EXPECT_EQ(up.sdk.fullscreenShowing(), true);
    EXPECT_EQ(up.sdk.fullscreenFormat(), platform::AdFormat::AppOpen);
    EXPECT_EQ(up.AdEvents(), std::vector<std::string>{"Show OfferWall gridlock-appopen-main"});
    up.sdk.CloseFullscreen();
    up.w.Seconds(4);
    EXPECT_FALSE(splash->SplashScreenObject->activeSelf());  // the 5 s cover is over
    EXPECT_EQ(resumeAfter(1), 1);                            // an app-open show does not reset the cooldown
    up.w.Seconds(1.2);
    up.sdk.CloseFullscreen();
    up.w.Seconds(1.2);
    // An interstitial does.
    up.ads->ShowInterstitialAd();
    up.w.Frames(2);
    up.sdk.CloseFullscreen();
    EXPECT_EQ(resumeAfter(100), 0);
    EXPECT_EQ(resumeAfter(51), 1);
}

TEST(AdManager, TheBannerShowsOnEveryLoadedReport) {
    AdsUp up(ServicesContent::O().Network([](nlohmann::json& n) { n["bannerRefreshSeconds"] = 5; }));
    ASSERT_NE(up.ads, nullptr);
    up.AdEvents();
    up.w.Seconds(
        13.5);  // loaded 1 s after the SDK came up, and again 5 s after each load plus the network's 1 s
    EXPECT_TRUE(up.ads->IsBannerLoaded);
    const auto events = up.AdEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Show Banner gridlock-banner-main"), 3);
    EXPECT_TRUE(up.sdk.IsBannerShowing(up.ads->bannerAdUnitId));
}

}  // namespace
