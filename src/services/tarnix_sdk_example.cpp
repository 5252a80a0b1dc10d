/*
 * Runs one pass through the services' calls: it raises three signals on the event manager, asks
 * the ad manager for banner, interstitial and rewarded ads, then sends three level events. Each
 * manager is looked up first and its part is skipped when the lookup gives null.
 */
#include "services/tarnix_sdk_example.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "services/tarnix_ad_manager.h"
#include "services/tarnix_analytics_manager.h"
#include "services/tarnix_event_manager.h"

namespace game {

void TarnixSDKExample::ExampleAPICalls() {
    if (TarnixEventManager* board = TarnixEventManager::Instance()) {
        board->OpenPrivacyPolicy.Raise();
        board->ShowSplashScreenForInterval.Raise(4);
        board->ShowSplashScreenAtStart.Raise();
    }
    if (TarnixAdManager* ads = TarnixAdManager::Instance()) {
        ads->ShowBannerAd();
        ads->ShowBannerAdWhenAvailable();
        ads->ShowInterstitialAd();
        // The callback holds a Ref and tests it before use, so a result that arrives after this
        // object is gone is dropped.
        ads->ShowRewardedAd([self = platform::Ref<TarnixSDKExample>(this)](bool value) {
            if (self) self->RVResult(value);
        });
        ads->CanShowRewardedAd();
    }
    TarnixAnalyticsManager* analytics = TarnixAnalyticsManager::Instance();
    const std::string level = "Level " + std::to_string(1);
    // With UseAnalytics off, no level event is sent.
    if (analytics && analytics->UseAnalytics) analytics->SendLevelStartEvent(level);
    if (analytics && analytics->UseAnalytics) analytics->SendLevelCompleteEvent(level);
    if (analytics && analytics->UseAnalytics) analytics->SendLevelFailEvent(level);
}

void TarnixSDKExample::RVResult(bool) {}

void TarnixSDKExample::Describe(platform::Fields& f) {
    f.op("ExampleAPICalls", &TarnixSDKExample::ExampleAPICalls);
    f.op("RVResult", &TarnixSDKExample::RVResult);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixSDKExample)
