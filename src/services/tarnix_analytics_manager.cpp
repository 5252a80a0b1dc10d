/*
 * Turns the stored consent into a running or stopped analytics SDK and holds back reports without
 * it. The board's InitializeServices and ConsentStatusChanged events each lead to a handler that
 * reads the consent again into UseAnalytics, which SendAdEvent and SendGameProgressionEvent test
 * before they touch the SDK. The other Send methods only fix an action or status and end in one of
 * those two. The SDK's own object is held in TarnixSDK's slot, and a filled slot marks analytics
 * as already started.
 */
#include "services/tarnix_analytics_manager.h"

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/services/ad_sdk.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_keys.h"
#include "services/tarnix_sdk.h"

namespace game {

using platform::AnalyticsAdAction;
using platform::AnalyticsAdType;
using platform::AnalyticsSdk;

void TarnixAnalyticsManager::Start() {
    if (TarnixEventManager* board = TarnixEventManager::Instance()) {
        board->InitializeServices.Add(this, &TarnixAnalyticsManager::InitializeAnalytics);
        board->ConsentStatusChanged.Add(this, &TarnixAnalyticsManager::ConsentStatusChanged);
    }
}

// Without a TarnixSDK only the object is skipped; the SDK service is still initialised.
// Subscribing to impressions comes after Initialize.
void TarnixAnalyticsManager::StartSdk(bool subscribeToImpressions) {
    TarnixSDK* sdk = TarnixSDK::Instance();
    if (sdk) {
        // The SDK object lives with the services root, so it outlives the splash scene.
        sdk->AnalyticsSdkInstance = platform::Instantiate(analyticsObject, &sdk->gameObject());
    }
    auto& analytics = engine().Service<AnalyticsSdk>();
    analytics.Initialize();
    if (subscribeToImpressions) analytics.SubscribeToAdImpressions(engine().Service<platform::AdSdk>());
}

void TarnixAnalyticsManager::InitializeAnalytics() {
    // Only a stored 1 counts as consent. A missing key reads as 0, so a user who has not answered
    // yet leaves analytics off.
    UseAnalytics = platform::Prefs::GetInt(tarnix_keys::kHasConsent, 0) == 1;
    if (UseAnalytics) {
        const auto settings = TarnixSDK::Settings();
        // Missing settings count as ads being off: no impressions are subscribed to, but the SDK
        // still starts.
        StartSdk(settings && settings->enableAds);
    }
    if (TarnixEventManager* board = TarnixEventManager::Instance()) board->AnalyticsLoaded.Raise();
}

void TarnixAnalyticsManager::ConsentStatusChanged() {
    UseAnalytics = platform::Prefs::GetInt(tarnix_keys::kHasConsent, 0) == 1;
    TarnixSDK* sdk = TarnixSDK::Instance();
    if (!UseAnalytics) {
        // Nothing to destroy is fine.
        if (sdk && sdk->AnalyticsSdkInstance) engine().Destroy(*sdk->AnalyticsSdkInstance);
        // The early return below tests this slot, so it is emptied together with the object to let
        // a later consent start the SDK again.
        if (sdk) sdk->AnalyticsSdkInstance.reset();
        engine().Service<AnalyticsSdk>().Stop();
        return;
    }
    // Consent confirmed while the object still exists only refreshes UseAnalytics; the SDK is not
    // initialised or subscribed a second time.
    if (sdk && sdk->AnalyticsSdkInstance) return;
    StartSdk(true);
}

std::string TarnixAnalyticsManager::getAdUnitID(AnalyticsAdType type) {
    const auto settings = TarnixSDK::Settings();
    // An empty id does not stop the report: SendAdEvent still records the event with it.
    if (!settings) return {};
    switch (type) {
        case AnalyticsAdType::RewardedVideo:
            return settings->RewardedID;
        case AnalyticsAdType::OfferWall:
            return settings->AppOpenID;
        case AnalyticsAdType::Banner:
            return settings->BannerID;
        default:
            return settings->InterstitialID;
    }
}

void TarnixAnalyticsManager::SendAdEvent(AnalyticsAdAction action, AnalyticsAdType type) {
    // Events without consent are dropped, not queued, so giving consent later does not send them.
    // With consent, a failed banner is recorded as FailedShow, Banner and the settings' BannerID.
    if (!UseAnalytics) return;
    engine().Service<AnalyticsSdk>().RecordAdEvent(action, type, AnalyticsSdk::kMediationNetwork,
                                                   getAdUnitID(type));
}

void TarnixAnalyticsManager::SendAdClickEvent(AnalyticsAdType type) {
    SendAdEvent(AnalyticsAdAction::Clicked, type);
}
void TarnixAnalyticsManager::SendShowAdEvent(AnalyticsAdType type) {
    SendAdEvent(AnalyticsAdAction::Show, type);
}
void TarnixAnalyticsManager::SendAdFailedEvent(AnalyticsAdType type) {
    SendAdEvent(AnalyticsAdAction::FailedShow, type);
}
void TarnixAnalyticsManager::SendAdRewardedGrantedEvent() {
    SendAdEvent(AnalyticsAdAction::RewardReceived, AnalyticsAdType::RewardedVideo);
}

void TarnixAnalyticsManager::SendGameProgressionEvent(platform::ProgressionStatus status,
                                                      const std::string& LevelID) {
    if (!UseAnalytics) return;
    engine().Service<AnalyticsSdk>().RecordProgression(status, LevelID);
}

void TarnixAnalyticsManager::SendLevelStartEvent(std::string LevelID) {
    SendGameProgressionEvent(platform::ProgressionStatus::Start, LevelID);
}
void TarnixAnalyticsManager::SendLevelCompleteEvent(std::string LevelID) {
    SendGameProgressionEvent(platform::ProgressionStatus::Complete, LevelID);
}
void TarnixAnalyticsManager::SendLevelFailEvent(std::string LevelID) {
    SendGameProgressionEvent(platform::ProgressionStatus::Fail, LevelID);
}

void TarnixAnalyticsManager::Describe(platform::Fields& f) {
    f("analyticsObject", analyticsObject);
    // A value set through this field lasts only until the next consent handler runs, since both
    // overwrite it from the stored key.
    f("UseAnalytics", UseAnalytics);
    f.op("InitializeAnalytics", &TarnixAnalyticsManager::InitializeAnalytics);
    f.op("ConsentStatusChanged", &TarnixAnalyticsManager::ConsentStatusChanged);
    f.op("SendLevelStartEvent", &TarnixAnalyticsManager::SendLevelStartEvent);
    f.op("SendLevelCompleteEvent", &TarnixAnalyticsManager::SendLevelCompleteEvent);
    f.op("SendLevelFailEvent", &TarnixAnalyticsManager::SendLevelFailEvent);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixAnalyticsManager)
