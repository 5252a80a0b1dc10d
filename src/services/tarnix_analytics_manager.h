#pragma once

#include "core/instance_slot.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/template.h"
#include "platform/services/analytics_sdk.h"

#include <string>

namespace game {

// Reports ad events and level progression to the analytics SDK, only while the user consents. It brings the
// SDK up when the services start, takes it down or back when consent changes in the menu, and tells the
// splash it is done either way.
class TarnixAnalyticsManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<TarnixAnalyticsManager> _instance{"TarnixAnalyticsManager"};
    static TarnixAnalyticsManager* Instance() { return _instance.Get(); }

    // The analytics SDK's own object (its configuration), made when analytics starts.
    platform::AssetRef<platform::Template> analyticsObject;
    bool UseAnalytics = false;

    void InitializeAnalytics();
    void ConsentStatusChanged();

    void SendAdClickEvent(platform::AnalyticsAdType type);
    void SendShowAdEvent(platform::AnalyticsAdType type);
    void SendAdFailedEvent(platform::AnalyticsAdType type);
    void SendAdRewardedGrantedEvent();
    void SendLevelStartEvent(std::string LevelID);
    void SendLevelCompleteEvent(std::string LevelID);
    void SendLevelFailEvent(std::string LevelID);
    void SendGameProgressionEvent(platform::ProgressionStatus status, const std::string& LevelID);

    // The settings' ad unit for an ad type: rewarded, offer wall (app-open), banner, else interstitial.
    static std::string getAdUnitID(platform::AnalyticsAdType type);

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override { _instance.WriteIfEmpty(this); }
    void Start() override;

  private:
    void SendAdEvent(platform::AnalyticsAdAction action, platform::AnalyticsAdType type);
    // Makes the SDK object into TarnixSDK's slot and initialises the SDK.
    void StartSdk(bool subscribeToImpressions);
};

}  // namespace game
