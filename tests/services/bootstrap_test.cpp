/*
 * Checks the decision taken shortly after the services root comes up: open the privacy policy on a
 * first start, or initialise the services when START_POLICY_SHOWN is stored. The tests step a
 * simulated world by frames and compare the names of the events raised on the services board, in
 * order. Reading those names empties the trace, so each comparison covers the time since the
 * previous one. The last test builds two roots and checks that one of them alone acts.
 */
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/usage_reporting.h"
#include "services/start_privacy_policy.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_sdk.h"
#include "services_trace.h"
#include "support/services_world.h"

#include <gtest/gtest.h>

using game::TarnixEventManager;
using game::TarnixSDK;
using testing_support::ServicesEvents;
using testing_support::ServicesWorld;
using Events = std::vector<std::string>;

namespace {

TEST(ServicesBootstrap, AFirstStartOpensThePolicyAndStartsNothingUntilItIsAccepted) {
    // Declared before the world so that events raised during loading are caught, and destroyed
    // after it, which leaves the trace empty for the next test.
    testing_support::TraceOn trace;
    ServicesWorld w;
    ASSERT_TRUE(w.LoadSplash());
    // Nothing is reported while the user has not chosen.
    EXPECT_FALSE(w.engine().Service<platform::UsageReporting>().switches().enabled);
    w.Frames(5);  // the first frame starts the wait, so 0.1 s is not over yet
    EXPECT_EQ(ServicesEvents(), Events{});
    // Seven frames of 0.02 s in all. The first one starts the wait, so six count towards it: 0.12
    // s, just past the limit of 0.1 s.
    w.Frames(2);
    EXPECT_EQ(ServicesEvents(), (Events{"ShowSplashScreenAtStart", "OpenPrivacyPolicy"}));
    game::StartPrivacyPolicy* policy = w.startPolicy();
    ASSERT_NE(policy, nullptr);
    w.Frames(1);
    EXPECT_TRUE(policy->PolicyPanel->activeInHierarchy());
    EXPECT_TRUE(policy->consentMarkShown());  // consent while nothing is stored

    // Ad SDK start-up takes about half a second, so three quiet seconds show that nothing was
    // started, rather than that it is merely slow.
    w.Seconds(3);
    EXPECT_EQ(ServicesEvents(), Events{});
    EXPECT_FALSE(w.engine().Service<platform::AdSdk>().isInitialized());
    EXPECT_FALSE(w.engine().Service<platform::AnalyticsSdk>().initialized());
    EXPECT_EQ(w.ActiveScene(), "Tarnix_SplashScreen");

    // The tap path spells out object names of the landscape dialog, so renaming one of them in the
    // template breaks this step.
    ASSERT_TRUE(w.Tap("Canvas/Privacy/Privacy Start Landscape/Panel/Dialog/Accept"));
    EXPECT_EQ(ServicesEvents(), (Events{"InitializeServices", "AnalyticsLoaded"}));
    EXPECT_FALSE(policy->PolicyPanel->activeSelf());
    ASSERT_TRUE(w.RunUntil([&] { return w.ActiveScene() == "Main Menu"; }, 2));
    EXPECT_EQ(ServicesEvents(), (Events{"AdSdkLoaded", "AllSDKsLoaded"}));
}

TEST(ServicesBootstrap, ALaterStartBringsTheSplashAndTheServicesUpInTheSameStep) {
    testing_support::TraceOn trace;
    ServicesWorld w;
    // This flag alone selects the branch here; HAS_CONSENT stays unset.
    w.prefs().SetInt("START_POLICY_SHOWN", 1);
    ASSERT_TRUE(w.LoadSplash());
    w.Frames(7);
    EXPECT_EQ(ServicesEvents(), (Events{"ShowSplashScreenAtStart", "InitializeServices", "AnalyticsLoaded"}));
    // The dialog is not merely hidden on this path: it was never made.
    EXPECT_EQ(w.startPolicy(), nullptr);
}

TEST(ServicesBootstrap, OutsideTheSplashSceneTheCheckStillDecidesButShowsNoSplash) {
    for (const int accepted : {0, 1}) {
        testing_support::TraceOn trace;
        ServicesWorld w;
        if (accepted) w.prefs().SetInt("START_POLICY_SHOWN", 1);
        // Replaces the scene name without loading the splash, so the root below has to be
        // assembled by hand. The event manager goes on first, as it is the board on which
        // TarnixSDK raises its events.
        w.engine().ResetActiveScene("Somewhere Else", -1);
        auto& root = w.engine().CreateGameObject("TarnixSDK");
        root.AddComponent<TarnixEventManager>();
        root.AddComponent<TarnixSDK>();
        w.Seconds(0.2);
        // Exactly one event is expected. ShowSplashScreenAtStart would come first if the scene
        // were the splash.
        EXPECT_EQ(ServicesEvents(), (Events{accepted ? "InitializeServices" : "OpenPrivacyPolicy"}));
    }
}

TEST(ServicesBootstrap, ASecondServicesRootRemovesItselfAndTheFirstStaysInCharge) {
    testing_support::TraceOn trace;
    ServicesWorld w;
    auto& first = w.engine().CreateGameObject("TarnixSDK");
    first.AddComponent<TarnixEventManager>();
    auto& sdk = first.AddComponent<TarnixSDK>();
    auto& second = w.engine().CreateGameObject("TarnixSDK copy");
    second.AddComponent<TarnixEventManager>();
    auto& copy = second.AddComponent<TarnixSDK>();
    // Checked before any frame runs: the duplicate is recognised while the component is being
    // added, and its object is removed later.
    EXPECT_TRUE(copy.isDuplicate());
    EXPECT_EQ(TarnixSDK::Instance(), &sdk);
    EXPECT_EQ(TarnixEventManager::Instance(), first.GetComponent<TarnixEventManager>());
    // Watches the second root without keeping it, so its removal can be seen once frames have run.
    platform::Ref<platform::GameObject> gone(&second);
    w.Seconds(0.2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(TarnixSDK::Instance(), &sdk);
    // Had the copy run its own check within these 0.2 s, OpenPrivacyPolicy would appear twice.
    EXPECT_EQ(ServicesEvents(), Events{"OpenPrivacyPolicy"});  // once, from the first
}

}  // namespace
