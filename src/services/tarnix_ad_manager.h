#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/services/ad_types.h"
#include "platform/services/local_clock.h"

#include <functional>
#include <string>

namespace platform {
class AdSdk;
}

namespace game {

// Puts ads on screen through the ad SDK: a banner, interstitials, rewarded ads whose outcome goes back to
// the caller, and app-open ads on resume. It initialises the SDK with the user's consent once the services
// start, keeps one full-screen ad of each kind loaded (retrying failed loads with a doubling delay), decides
// whether an ad may be shown at all and reports every show request, show and failure to analytics.
class TarnixAdManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<TarnixAdManager> _instance{"TarnixAdManager"};
    static TarnixAdManager* Instance() { return _instance.Get(); }

    bool sdkLoaded = false;
    std::string bannerAdUnitId;
    platform::BannerPosition bannerPosition = platform::BannerPosition::TopLeft;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string appOpenAdUnitId;
    int interRetryAttempts = 0;
    int rewardedRetryAttempts = 0;
    bool enableAds = false;
    bool enableBannerAds = false;
    bool enableInterstitialAds = false;
    bool enableRewardedAds = false;
    bool enableAppOpenAds = false;
    std::function<void(bool)> OnRewarded;
    platform::LocalClock::TimePoint lastAdTime{};
    bool IsBannerLoaded = false;

    bool AllowedToShowAd(bool ValueToCheck) const;
    void ShowBannerAd();
    void ShowBannerAdWhenAvailable();
    void HideBannerAd();
    void ShowInterstitialAd();
    void ShowRewardedAd(std::function<void(bool)> RewardReceiveCallback);
    // Each callback hears at most one result.
    void SendRewardStatus(bool status);
    bool CanShowRewardedAd() const;
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void LoadAppOpenAd();
    void StartAppOpenAd();
    platform::Sequence SetAppOpenAdVisible(float waitTime);
    void InitializeAdNetworks();
    void InitializeAdSdk();
    void LoadSettings();

    // How long the next retry of a failed load waits after `attempts` failures: 2^min(6, attempts) seconds.
    static double RetryDelay(int attempts);

    void Describe(platform::Fields& f) override;
    void OnApplicationPause(bool paused) override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    platform::AdSdk& Ads() const;
    platform::Sequence WaitForBanner();
    platform::Sequence LoadAdsWithDelay();
    void OnSdkInitialized(int geography);

    void OnBannerLoaded(std::string adUnit);
    void OnBannerLoadFailed(std::string adUnit);
    void OnBannerNothing(std::string adUnit);
    void OnInterstitialLoaded(std::string adUnit);
    void OnInterstitialLoadFailed(std::string adUnit);
    void OnInterstitialHidden(std::string adUnit);
    void OnInterstitialNothing(std::string adUnit);
    void OnRewardedLoaded(std::string adUnit);
    void OnRewardedLoadFailed(std::string adUnit);
    void OnRewardedReceivedReward(std::string adUnit);
    void OnRewardedHidden(std::string adUnit);
    void OnRewardedNothing(std::string adUnit);
    void OnAppOpenHidden(std::string adUnit);

    bool initRequested_ = false;
};

}  // namespace game
