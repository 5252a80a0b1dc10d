/*
 * Checks when analytics starts and what it records, by reading back the JSON lines that the
 * analytics SDK collects. Started stores the policy flag and a consent value, loads the splash and
 * steps past the bootstrap wait; the tests then drive the managers and compare what Events
 * returns. Events drains the lines it reads, so where it is called decides which lines the next
 * comparison sees. The cases cover starting with and without consent, consent changing while the
 * game runs, the ad impression subscription and the example component's progression events.
 */
#include "platform/scene/engine.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "services/menu_privacy_policy.h"
#include "services/tarnix_ad_manager.h"
#include "services/tarnix_analytics_manager.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_sdk.h"
#include "services/tarnix_sdk_example.h"
#include "support/services_world.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using game::TarnixAnalyticsManager;
using game::TarnixSDK;
using platform::AnalyticsSdk;
using testing_support::ServicesContent;
using testing_support::ServicesWorld;

namespace {

// Turns each new line into one short string, so that tests compare plain vectors. A progression
// line with status "Start" and id "Level 1" becomes "Start Level 1", an ad line gives action, type
// and unit, and other lines give the event name alone. A second call straight after the first
// returns an empty vector.
std::vector<std::string> Events(AnalyticsSdk& analytics) {
    std::vector<std::string> out;
    for (const std::string& line : analytics.TakeNewLines()) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "ad") {
            out.push_back(j["action"].get<std::string>() + " " + j["adType"].get<std::string>() + " " +
                          j["adUnit"].get<std::string>());
        } else if (j["event"] == "progression") {
            out.push_back(j["status"].get<std::string>() + " " + j["id"].get<std::string>());
        } else {
            out.push_back(j["event"].get<std::string>());
        }
    }
    return out;
}

struct Started {
    // The order of these members matters, since C++ initialises them as declared: the world takes
    // its directory from content, and analytics is a reference into the world's engine.
    ServicesContent content;
    ServicesWorld w;
    AnalyticsSdk& analytics;
    explicit Started(int consent, ServicesContent::Options options = {})
        : content(std::move(options)), w(content.dir()), analytics(w.engine().Service<AnalyticsSdk>()) {
        // Both values are stored before the splash loads, because the start sequence reads them.
        // With the policy marked as shown no dialog opens, so the consent value given here stands.
        w.prefs().SetInt("START_POLICY_SHOWN", 1);
        w.prefs().SetInt("HAS_CONSENT", consent);
        w.LoadSplash();
        // Longer than the 0.1 s the bootstrap waits, so the decision about analytics has been made
        // by the time a test body runs.
        w.Seconds(0.2);
    }
};

TEST(AnalyticsManager, StartsWithConsentAndReportsAShowRequestThatFindsNothingAsClickedThenFailed) {
    Started s(1);
    TarnixAnalyticsManager* manager = s.w.analytics();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->UseAnalytics);
    ASSERT_TRUE(TarnixSDK::Instance()->AnalyticsSdkInstance);
    // This call also removes session_start from the queue, so the comparisons below hold just the
    // lines of one show request each.
    EXPECT_EQ(Events(s.analytics), std::vector<std::string>{"session_start"});
    // The ad SDK is up at 0.5 s; the interstitial is asked for a second later, so none is ready yet.
    s.w.Seconds(0.5);
    // About 0.7 s have passed since the load: enough for the ad SDK to be up, too little for the
    // first interstitial request to have gone out.
    game::TarnixAdManager::Instance()->ShowInterstitialAd();
    EXPECT_EQ(Events(s.analytics),
              (std::vector<std::string>{"Clicked Interstitial gridlock-interstitial-main",
                                        "FailedShow Interstitial gridlock-interstitial-main"}));
    // An app-open attempt is an offer wall with the app-open unit.
    game::TarnixAdManager::Instance()->StartAppOpenAd();
    EXPECT_EQ(Events(s.analytics), (std::vector<std::string>{"Clicked OfferWall gridlock-appopen-main",
                                                             "FailedShow OfferWall gridlock-appopen-main"}));
}

TEST(AnalyticsManager, WithoutConsentNothingIsMadeOrRecordedAndTheSplashStillGoesOn) {
    Started s(0);
    EXPECT_FALSE(s.w.analytics()->UseAnalytics);
    EXPECT_FALSE(TarnixSDK::Instance()->AnalyticsSdkInstance);
    EXPECT_FALSE(s.analytics.initialized());
    // Reaching the menu proves that the splash is not held up by an analytics SDK that was never
    // initialised.
    ASSERT_TRUE(s.w.RunUntil([&] { return s.w.ActiveScene() == "Main Menu"; }, 2));
    s.w.Seconds(3);  // the banner shows, interstitials load...
    // A direct call on the manager must be dropped as well, not only the events that ads cause.
    s.w.analytics()->SendLevelStartEvent("Level 1");
    EXPECT_TRUE(s.analytics.lines().empty());
}

TEST(AnalyticsManager, ConsentWithdrawnAndGivenAgainMakesTheSdkObjectAfresh) {
    Started s(1);
    ASSERT_TRUE(s.w.RunUntil([&] { return s.w.ActiveScene() == "Main Menu"; }, 2));
    TarnixAnalyticsManager* manager = s.w.analytics();
    // A Ref turns false once its object is destroyed, so it can still be tested after the
    // withdrawal, when a raw pointer would dangle.
    platform::Ref<platform::GameObject> first = TarnixSDK::Instance()->AnalyticsSdkInstance;
    ASSERT_TRUE(first);
    s.w.prefs().SetInt("HAS_CONSENT", 0);
    game::TarnixEventManager::Instance()->ConsentStatusChanged.Raise();
    // A frame passes between raising the event and the check, giving the destruction of the old
    // SDK object time to take effect.
    s.w.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(manager->UseAnalytics);
    EXPECT_FALSE(s.analytics.initialized());
    // Discards the lines from the first consent period, so that the session_start expected below
    // can only come from the second one.
    Events(s.analytics);
    s.w.prefs().SetInt("HAS_CONSENT", 1);
    game::TarnixEventManager::Instance()->ConsentStatusChanged.Raise();
    s.w.Frames(1);
    ASSERT_TRUE(TarnixSDK::Instance()->AnalyticsSdkInstance);
    // One initialisation at the start and one after consent returned; the count carries on across
    // the shutdown in between.
    EXPECT_EQ(s.analytics.initializeCount(), 2);
    EXPECT_EQ(Events(s.analytics), std::vector<std::string>{"session_start"});
}

TEST(AnalyticsManager, TheImpressionSubscriptionFollowsTheAdsSwitchAtStartButNotOnAConsentChange) {
    {
        // The inner block ends this world before the next one is built, since the managers are
        // reached through static Instance() calls.
        Started off(1, ServicesContent::O().Settings([](nlohmann::json& j) { j["enableAds"] = false; }));
        EXPECT_TRUE(off.analytics.initialized());
        EXPECT_FALSE(off.analytics.subscribedToAdImpressions());
    }
    // Starting without consent leaves analytics down, so the later consent change is what brings
    // it up. That path subscribes to impressions even though enableAds is false, unlike the start
    // path checked above.
    Started declined(0, ServicesContent::O().Settings([](nlohmann::json& j) { j["enableAds"] = false; }));
    declined.w.prefs().SetInt("HAS_CONSENT", 1);
    game::TarnixEventManager::Instance()->ConsentStatusChanged.Raise();
    EXPECT_TRUE(declined.analytics.subscribedToAdImpressions());
}

TEST(ServicesExample, SendsProgressionOnlyWithConsent) {
    for (const int consent : {0, 1}) {
        Started s(consent);
        auto& root = s.w.engine().CreateGameObject("Example");
        auto& example = root.AddComponent<game::TarnixSDKExample>();
        s.w.Frames(1);
        // Drops what the start itself recorded, such as session_start, before the example makes
        // its calls.
        Events(s.analytics);
        example.ExampleAPICalls();
        std::vector<std::string> progression;
        // Keeps just the events that mention the example's level, so other lines its calls may
        // cause do not affect the comparison.
        for (const std::string& e : Events(s.analytics))
            if (e.find("Level 1") != std::string::npos) progression.push_back(e);
        EXPECT_EQ(progression,
                  consent ? (std::vector<std::string>{"Start Level 1", "Complete Level 1", "Fail Level 1"})
                          : std::vector<std::string>{});
    }
}

}  // namespace
