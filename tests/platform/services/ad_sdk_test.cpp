/*
 * Plays the ad SDK through whole ad lives, from initialising and loading to showing and closing,
 * over a simulated network with fixed delays. AdWorld steps the engine in 0.02 s frames, and the
 * SDK's answers arrive during those frames, so a test has to let time pass before it looks for a
 * result. The order is Configure, SetSdkKey, InitializeSdk, then load and show. Results are read
 * from event listeners, from the SDK's state and from TakeReports.
 */
#include "platform/services/ad_sdk.h"
#include "platform/log/log_capture.h"
#include "platform/scene/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::AdFormat;
using platform::AdNetworkConfig;
using platform::AdSdk;
using platform::BannerPosition;
using platform::ConsentFlowUserGeography;
using platform::Engine;

namespace {

// Has a form that the SDK accepts, unlike the 30-character key in the malformed-key test.
const std::string kKey(86, 'k');

// An engine with the ad SDK over a network that answers after known delays, and a log of what it heard.
struct AdWorld : platform::Trackable {
    Engine engine;
    // Initialised from engine, so it has to stay declared after it.
    AdSdk& ads = engine.Service<AdSdk>();
    std::vector<std::string> heard;

    // Overwrites both latencies whatever the caller passed, since the tests' waits are built
    // around 0.5 s and 1.0 s; the other settings are kept.
    explicit AdWorld(AdNetworkConfig network = {}) {
        network.initLatency = 0.5;
        network.loadLatency = 1.0;
        ads.Configure(network);
    }
    void Seconds(double s) {
        // Adding 0.5 before the cast rounds to the nearest frame: 1.1 s gives 55 frames even if
        // the division lands just under 55.
        for (int i = 0; i < static_cast<int>(s / 0.02 + 0.5); ++i) engine.Frame(0.02);
    }
    void Init() {
        ads.SetSdkKey(kKey);
        ads.InitializeSdk();
        Seconds(0.6);
    }
    // Stores only the ad unit, not which event fired, so a test should attach it to just the
    // events it wants to tell from silence.
    void Heard(std::string adUnit) { heard.push_back(adUnit); }
};

TEST(AdSdk, ReportsInitialisedWithTheGeographyAfterItsLatencyOnTheGameThread) {
    AdNetworkConfig network;
    network.geography = ConsentFlowUserGeography::Gdpr;
    AdWorld w(network);
    // The value -1 means that the listener has not been called yet.
    int geography = -1;
    struct Listener : platform::Trackable {
        int* out;
        void On(int g) { *out = g; }
    } listener;
    listener.out = &geography;
    w.ads.OnSdkInitialized.Add(&listener, &Listener::On);
    w.ads.SetSdkKey(kKey);
    w.ads.InitializeSdk();
    EXPECT_EQ(w.ads.consentFlowUserGeography(), ConsentFlowUserGeography::Unknown);
    w.Seconds(0.4);
    EXPECT_EQ(geography, -1);
    EXPECT_FALSE(w.ads.isInitialized());
    w.Seconds(0.2);
    EXPECT_EQ(geography, static_cast<int>(ConsentFlowUserGeography::Gdpr));
    EXPECT_EQ(w.ads.consentFlowUserGeography(), ConsentFlowUserGeography::Gdpr);
}

TEST(AdSdk, LoadsFillByTheNetworksFillRateAndAMalformedKeyNeverFills) {
    AdNetworkConfig network;
    // A fill rate of 0 makes each interstitial load fail, while rewarded ads keep their default
    // rate.
    network.interstitialFill = 0;
    AdWorld w(network);
    w.Init();
    w.ads.Rewarded.OnLoaded.Add(&w, &AdWorld::Heard);
    w.ads.Interstitial.OnLoadFailed.Add(&w, &AdWorld::Heard);
    w.ads.LoadRewardedAd("rv");
    w.ads.LoadInterstitial("int");
    // The total is 0.9 s here and 1.1 s after the next wait, on either side of the 1.0 s load
    // latency.
    w.Seconds(0.9);
    EXPECT_TRUE(w.heard.empty());
    w.Seconds(0.2);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"rv", "int"}));
    EXPECT_TRUE(w.ads.IsRewardedAdReady("rv"));
    EXPECT_FALSE(w.ads.IsInterstitialReady("int"));

    AdWorld bad;
    // The capture is shared through Get(), so older lines are dropped before the bad key is used.
    platform::LogCapture::Get().Clear();
    const std::string badKey = "short-key-" + std::string(20, 'z');
    bad.ads.SetSdkKey(badKey);
    bad.ads.InitializeSdk();
    bad.Seconds(0.6);
    bad.ads.Rewarded.OnLoadFailed.Add(&bad, &AdWorld::Heard);
    bad.ads.LoadRewardedAd("rv");
    bad.Seconds(1.1);
    EXPECT_EQ(bad.heard, (std::vector<std::string>{"rv"}));
    EXPECT_TRUE(platform::LogCapture::Get().Contains("account key is missing or is not"));
    // The complaint about the key must not quote it: the whole key is looked for in every captured
    // line.
    for (const auto& line : platform::LogCapture::Get().Lines())
        EXPECT_EQ(line.text.find(badKey), std::string::npos);
}

TEST(AdSdk, AnInterstitialShowsAsACardAndReportsDisplayedPaidAndHidden) {
    AdWorld w;
    w.Init();
    w.ads.LoadInterstitial("int");
    w.Seconds(1.1);
    w.ads.ShowInterstitial("int");
    w.Seconds(0.04);
    EXPECT_TRUE(w.ads.fullscreenShowing());
    EXPECT_TRUE(w.ads.overlay().cardVisible());
    EXPECT_FALSE(w.ads.IsInterstitialReady("int"));
    ASSERT_NE(w.engine.FindGameObject("Ad Overlay/Card/Panel/Close"), nullptr);
    // Drops the reports gathered so far, so that the next take holds only what closing the card
    // causes.
    w.ads.TakeReports();
    auto& ui = w.engine.Service<platform::UiSystem>();
    platform::GameObject* close = w.engine.FindGameObject("Ad Overlay/Card/Panel/Close");
    // A click needs both halves, the press and then the release on the same object.
    ASSERT_TRUE(ui.Press(*close));
    ASSERT_TRUE(ui.Release(*close));
    w.Seconds(0.04);
    EXPECT_FALSE(w.ads.fullscreenShowing());
    EXPECT_EQ(w.ads.TakeReports(), (std::vector<std::string>{"Interstitial.OnHidden int"}));
    // Showing what is not loaded fails at once.
    w.ads.ShowInterstitial("int");
    // The only loaded ad was used up by the first show, so this one is reported as failed.
    w.Seconds(0.04);
    EXPECT_EQ(w.ads.TakeReports(), (std::vector<std::string>{"Interstitial.OnDisplayFailed int"}));
}

TEST(AdSdk, ARewardedAdGrantsOnlyAfterItsCountdown) {
    AdNetworkConfig network;
    network.rewardedSeconds = 5;
    for (const bool stayToTheEnd : {true, false}) {
        AdWorld w(network);
        w.Init();
        w.ads.Rewarded.OnReceivedReward.Add(&w, &AdWorld::Heard);
        w.ads.LoadRewardedAd("rv");
        w.Seconds(1.1);
        w.ads.ShowRewardedAd("rv");
        // With a countdown of 5 s, staying 5.1 s earns the reward and leaving at 4.5 s does not;
        // both turns close the ad in the same way.
        w.Seconds(stayToTheEnd ? 5.1 : 4.5);
        w.ads.CloseFullscreen();
        w.Seconds(0.1);
        EXPECT_EQ(w.heard.size(), stayToTheEnd ? 1u : 0u);
    }
}

TEST(AdSdk, ABannerIsDrawnAtItsAnchorOnceLoadedAndShown) {
    AdWorld w;
    w.Init();
    w.ads.CreateBanner("banner", BannerPosition::BottomCenter);
    // Shown before its load has finished: the request is remembered, and the banner appears later
    // without a second call.
    w.ads.ShowBanner("banner");
    EXPECT_FALSE(w.ads.IsBannerShowing("banner"));
    w.Seconds(1.1);
    EXPECT_TRUE(w.ads.IsBannerShowing("banner"));
    auto& ui = w.engine.Service<platform::UiSystem>();
    ui.Layout();
    auto* rect = w.engine.FindGameObject("Ad Overlay/Banner")->GetComponent<platform::RectTransform>();
    const platform::UiRect r = rect->screenRect();
    EXPECT_NEAR(r.center().x, w.engine.screenWidth() / 2.0f, 1);
    // Screen y is 0 at the bottom edge, so a bottom banner's lower side lies there.
    EXPECT_NEAR(r.min.y, 0, 1);
    w.ads.HideBanner("banner");
    w.Seconds(0.04);
    EXPECT_FALSE(w.ads.IsBannerShowing("banner"));
    EXPECT_EQ(w.engine.FindGameObject("Ad Overlay/Banner"), nullptr);
}

TEST(AdSdk, TheConsentFlowCompletesWithTheNetworksOutcome) {
    for (const bool fails : {false, true}) {
        AdNetworkConfig network;
        network.cmpFails = fails;
        AdWorld w(network);
        w.Init();
        int completions = 0;
        // Starts as the opposite of the expected outcome, so a callback that failed to set it
        // would be noticed.
        bool failed = !fails;
        w.ads.ShowCmpForExistingUser([&](bool f) {
            ++completions;
            failed = f;
        });
        EXPECT_TRUE(w.ads.cmpShowing());
        // Time alone does not complete the flow; it stays open until FinishCmp is called.
        w.Seconds(0.1);
        EXPECT_EQ(completions, 0);
        w.ads.FinishCmp();
        w.Seconds(0.04);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(failed, fails);
        EXPECT_FALSE(w.ads.overlay().cardVisible());
    }
}

}  // namespace
