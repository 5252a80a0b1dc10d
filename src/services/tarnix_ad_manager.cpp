/*
 * Brings up the ad SDK once and runs its banner, interstitial, rewarded and app-open ads. The
 * InitializeServices event leads to InitializeAdSdk, which loads the settings and starts the SDK;
 * its report sets sdkLoaded, creates the banner and, a second later, requests the other formats.
 * The show methods check the switches and readiness and send analytics, while the SDK's reports
 * load the next ad or schedule a retry. A rewarded request keeps its callback in OnRewarded until
 * a report answers it, and lastAdTime spaces app-open ads from the others.
 */
#include "services/tarnix_ad_manager.h"

#include "core/rewarded_ads.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/services/ad_sdk.h"
#include "services/tarnix_analytics_manager.h"
#include "services/tarnix_event_manager.h"
#include "services/tarnix_keys.h"
#include "services/tarnix_sdk.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::AnalyticsAdType;
using platform::Log;

namespace {

// Gives null when there is no analytics manager, so each caller tests the pointer and ads still
// work without it.
TarnixAnalyticsManager* Analytics() {
    return TarnixAnalyticsManager::_instance.TryGet();
}

// Game code's rewarded ads go through the manager's rules (switches, readiness, analytics); a scene started
// without the services root has no manager and hears false.
void ShowRewardedForGame(RewardedAds::ResultCallback onResult) {
    if (TarnixAdManager* ads = TarnixAdManager::_instance.TryGet()) {
        ads->ShowRewardedAd(std::move(onResult));
    } else if (onResult) {
        onResult(false);
    }
}

// The comma expression runs Install during static initialisation, with no call needed from a
// scene; the true only gives the constant a value.
[[maybe_unused]] const bool kRewardedAdsInstalled = (RewardedAds::Install(&ShowRewardedForGame), true);

}  // namespace

platform::AdSdk& TarnixAdManager::Ads() const {
    return engine().Service<platform::AdSdk>();
}

void TarnixAdManager::Awake() {
    _instance.WriteIfEmpty(this);
    // Starting from now makes the app-open cooldown count from the manager's creation, so a resume
    // soon after the start shows no ad.
    lastAdTime = engine().Service<platform::LocalClock>().Now();
}

void TarnixAdManager::Start() {
    if (TarnixEventManager* board = TarnixEventManager::Instance()) {
        // No ad work begins before this event, which the first-start dialog raises once the choice
        // is stored.
        board->InitializeServices.Add(this, &TarnixAdManager::InitializeAdNetworks);
    }
}

// Needs the master switch, the format's own switch and a loaded SDK together; before
// OnSdkInitialized it is false for every format.
bool TarnixAdManager::AllowedToShowAd(bool ValueToCheck) const {
    return enableAds && ValueToCheck && sdkLoaded;
}

void TarnixAdManager::InitializeAdNetworks() {
    const auto settings = TarnixSDK::Settings();
    // Reads the switch from the settings, because the enableAds member is not filled until
    // LoadSettings runs inside InitializeAdSdk.
    if (settings && settings->enableAds) InitializeAdSdk();
}

void TarnixAdManager::LoadSettings() {
    const auto settings = TarnixSDK::Settings();
    if (!settings) return;
    bannerAdUnitId = settings->BannerID;
    interstitialAdUnitId = settings->InterstitialID;
    rewardedAdUnitId = settings->RewardedID;
    appOpenAdUnitId = settings->AppOpenID;
    bannerPosition = settings->BannerPosition;
    // The configured retries seed the failure counter. With 2 here, the first failed load raises
    // it to 3 and gives a delay of 8; a successful load sets it to zero.
    interRetryAttempts = settings->InterstitialRetries;
    rewardedRetryAttempts = settings->RewardedRetries;
    enableAds = settings->enableAds;
    // A format without a unit ID is switched off here, so the later steps can use the switch alone
    // and never pass an empty ID. The same holds for the three formats below.
    enableBannerAds = settings->enableBannerAds && !bannerAdUnitId.empty();
    enableInterstitialAds = settings->enableInterstitialAds && !interstitialAdUnitId.empty();
    enableRewardedAds = settings->enableRewardedAds && !rewardedAdUnitId.empty();
    enableAppOpenAds = settings->enableAppOpenAds && !appOpenAdUnitId.empty();
}

void TarnixAdManager::InitializeAdSdk() {
    // The SDK is brought up once per run; a second request would register every listener twice.
    if (initRequested_) return;
    const auto settings = TarnixSDK::Settings();
    if (!settings) return;
    // Set only once the settings are found, so a request that came without them does not block a
    // later one.
    initRequested_ = true;
    platform::AdSdk& ads = Ads();
    ads.SetHasUserConsent(platform::Prefs::GetInt(tarnix_keys::kHasConsent, 0) == 1);
    // The switches and unit IDs must be in place before the SDK starts, since OnSdkInitialized
    // works from them.
    LoadSettings();
    // Added before InitializeSdk, so the report is not missed however soon it comes.
    ads.OnSdkInitialized.Add(this, &TarnixAdManager::OnSdkInitialized);
    ads.SetSdkKey(settings->AccountKey);
    ads.InitializeSdk();
}

void TarnixAdManager::OnSdkInitialized(int) {
    Log::Info("TarnixSDK: the ad SDK has loaded");
    // Set before anything else, because the load methods and AllowedToShowAd do nothing while it
    // is false.
    sdkLoaded = true;
    platform::AdSdk& ads = Ads();
    if (enableBannerAds) {
        ads.CreateBanner(bannerAdUnitId, bannerPosition);
        ads.SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
        ads.SetBannerBackgroundColor(bannerAdUnitId, {1, 1, 1, 0});
        ads.Banner.OnLoaded.Add(this, &TarnixAdManager::OnBannerLoaded);
        ads.Banner.OnLoadFailed.Add(this, &TarnixAdManager::OnBannerLoadFailed);
        ads.Banner.OnClicked.Add(this, &TarnixAdManager::OnBannerNothing);
        ads.Banner.OnRevenuePaid.Add(this, &TarnixAdManager::OnBannerNothing);
        ads.Banner.OnExpanded.Add(this, &TarnixAdManager::OnBannerNothing);
        ads.Banner.OnCollapsed.Add(this, &TarnixAdManager::OnBannerNothing);
    }
    StartSequence(LoadAdsWithDelay());
    // Listeners hear this before the interstitial, rewarded and app-open ads have been requested,
    // as LoadAdsWithDelay first waits a second.
    if (TarnixEventManager* board = TarnixEventManager::Instance()) board->AdSdkLoaded.Raise();
}

// Waits, then registers the listeners of each enabled format ahead of its first load, so that
// load's result is heard.
platform::Sequence TarnixAdManager::LoadAdsWithDelay() {
    co_await platform::WaitSeconds(1);
    platform::AdSdk& ads = Ads();
    if (enableInterstitialAds) {
        ads.Interstitial.OnLoaded.Add(this, &TarnixAdManager::OnInterstitialLoaded);
        ads.Interstitial.OnLoadFailed.Add(this, &TarnixAdManager::OnInterstitialLoadFailed);
        ads.Interstitial.OnHidden.Add(this, &TarnixAdManager::OnInterstitialHidden);
        // A failed display takes the same path as a closed ad, so the next one is requested either
        // way.
        ads.Interstitial.OnDisplayFailed.Add(this, &TarnixAdManager::OnInterstitialHidden);
        ads.Interstitial.OnDisplayed.Add(this, &TarnixAdManager::OnInterstitialNothing);
        ads.Interstitial.OnClicked.Add(this, &TarnixAdManager::OnInterstitialNothing);
        LoadInterstitialAd();
    }
    if (enableRewardedAds) {
        ads.Rewarded.OnLoaded.Add(this, &TarnixAdManager::OnRewardedLoaded);
        ads.Rewarded.OnLoadFailed.Add(this, &TarnixAdManager::OnRewardedLoadFailed);
        ads.Rewarded.OnReceivedReward.Add(this, &TarnixAdManager::OnRewardedReceivedReward);
        ads.Rewarded.OnHidden.Add(this, &TarnixAdManager::OnRewardedHidden);
        // Sharing the hidden handler also means that an ad which fails to display answers the
        // waiting callback with false.
        ads.Rewarded.OnDisplayFailed.Add(this, &TarnixAdManager::OnRewardedHidden);
        ads.Rewarded.OnDisplayed.Add(this, &TarnixAdManager::OnRewardedNothing);
        ads.Rewarded.OnClicked.Add(this, &TarnixAdManager::OnRewardedNothing);
        ads.Rewarded.OnRevenuePaid.Add(this, &TarnixAdManager::OnRewardedNothing);
        LoadRewardedAd();
    }
    if (enableAppOpenAds) {
        ads.AppOpen.OnHidden.Add(this, &TarnixAdManager::OnAppOpenHidden);
        LoadAppOpenAd();
    }
}

// --- showing

void TarnixAdManager::ShowBannerAd() {
    if (!AllowedToShowAd(enableBannerAds)) return;
    TarnixAnalyticsManager* analytics = Analytics();
    // Marks the request itself, before readiness is known; a failed or a show event follows it.
    // The interstitial, rewarded and app-open paths report in the same pattern.
    if (analytics) analytics->SendAdClickEvent(AnalyticsAdType::Banner);
    if (!IsBannerLoaded) {
        if (analytics) analytics->SendAdFailedEvent(AnalyticsAdType::Banner);
        return;
    }
    Ads().ShowBanner(bannerAdUnitId);
    if (analytics) analytics->SendShowAdEvent(AnalyticsAdType::Banner);
}

void TarnixAdManager::ShowBannerAdWhenAvailable() {
    if (!AllowedToShowAd(enableBannerAds)) return;
    if (IsBannerLoaded) {
        ShowBannerAd();
    } else {
        StartSequence(WaitForBanner());
    }
}

// Checks once a frame with no time limit. ShowBannerAd then tests the switches again, so a banner
// disabled during the wait stays hidden.
platform::Sequence TarnixAdManager::WaitForBanner() {
    while (!IsBannerLoaded) co_await platform::NextFrame();
    ShowBannerAd();
}

void TarnixAdManager::HideBannerAd() {
    // Asks only for a loaded SDK, not for the ad switches, so a visible banner can still be taken
    // down after banners are switched off.
    if (sdkLoaded) Ads().HideBanner(bannerAdUnitId);
}

void TarnixAdManager::ShowInterstitialAd() {
    if (!AllowedToShowAd(enableInterstitialAds)) return;
    TarnixAnalyticsManager* analytics = Analytics();
    if (analytics) analytics->SendAdClickEvent(AnalyticsAdType::Interstitial);
    platform::AdSdk& ads = Ads();
    if (!ads.IsInterstitialReady(interstitialAdUnitId)) {
        if (analytics) analytics->SendAdFailedEvent(AnalyticsAdType::Interstitial);
        return;
    }
    // Stamped before the ad takes the screen, so a resume that follows it measures the cooldown
    // from this ad and does not add an app-open ad straight away.
    lastAdTime = engine().Service<platform::LocalClock>().Now();
    if (analytics) analytics->SendShowAdEvent(AnalyticsAdType::Interstitial);
    ads.ShowInterstitial(interstitialAdUnitId);
}

void TarnixAdManager::ShowRewardedAd(std::function<void(bool)> RewardReceiveCallback) {
    if (!(enableAds && enableRewardedAds && sdkLoaded)) {
        // A refusal goes through the same field and SendRewardStatus as a real result, so the
        // caller hears false and is not left waiting.
        OnRewarded = std::move(RewardReceiveCallback);
        SendRewardStatus(false);
        return;
    }
    TarnixAnalyticsManager* analytics = Analytics();
    if (analytics) analytics->SendAdClickEvent(AnalyticsAdType::RewardedVideo);
    // Stored before the ad is shown, because the SDK's reports reach the caller only through this
    // field.
    OnRewarded = std::move(RewardReceiveCallback);
    platform::AdSdk& ads = Ads();
    if (ads.IsRewardedAdReady(rewardedAdUnitId)) {
        lastAdTime = engine().Service<platform::LocalClock>().Now();
        if (analytics) analytics->SendShowAdEvent(AnalyticsAdType::RewardedVideo);
        ads.ShowRewardedAd(rewardedAdUnitId);
        return;
    }
    if (analytics) analytics->SendAdFailedEvent(AnalyticsAdType::RewardedVideo);
    SendRewardStatus(false);
}

void TarnixAdManager::SendRewardStatus(bool status) {
    // Cleared before the call, so a callback that asks for the next rewarded ad keeps its own new callback.
    std::function<void(bool)> callback = std::move(OnRewarded);
    // A moved-from std::function is left in an unspecified state, so it must be emptied explicitly
    // for the next report to find no callback.
    OnRewarded = nullptr;
    if (callback) callback(status);
}

bool TarnixAdManager::CanShowRewardedAd() const {
    return enableAds && enableRewardedAds && Ads().IsRewardedAdReady(rewardedAdUnitId);
}

void TarnixAdManager::LoadInterstitialAd() {
    if (sdkLoaded) Ads().LoadInterstitial(interstitialAdUnitId);
}

void TarnixAdManager::LoadRewardedAd() {
    if (sdkLoaded) Ads().LoadRewardedAd(rewardedAdUnitId);
}

void TarnixAdManager::LoadAppOpenAd() {
    if (sdkLoaded) Ads().LoadAppOpenAd(appOpenAdUnitId);
}

// --- app-open ads

void TarnixAdManager::OnApplicationPause(bool paused) {
    // Only the return to the game matters here; going into the background does nothing.
    if (paused) return;
    const auto settings = TarnixSDK::Settings();
    // Without settings, the cooldown is the default that a fresh settings object carries.
    const double cooldown = settings ? settings->appOpenCooldown : TarnixSDK_Settings{}.appOpenCooldown;
    // The time must exceed the cooldown; a resume at exactly that many seconds shows nothing.
    if (engine().Service<platform::LocalClock>().SecondsSince(lastAdTime) > cooldown) StartAppOpenAd();
}

void TarnixAdManager::StartAppOpenAd() {
    if (!AllowedToShowAd(enableAppOpenAds)) return;
    TarnixAnalyticsManager* analytics = Analytics();
    // App-open ads are reported under the OfferWall type throughout, in the request, show and
    // failure events alike.
    if (analytics) analytics->SendAdClickEvent(AnalyticsAdType::OfferWall);
    if (Ads().IsAppOpenAdReady(appOpenAdUnitId)) {
        if (TarnixEventManager* board = TarnixEventManager::Instance())
            board->ShowSplashScreenForInterval.Raise(5);
        // The splash is requested first and the ad follows one second later.
        StartSequence(SetAppOpenAdVisible(1));
        return;
    }
    if (analytics) analytics->SendAdFailedEvent(AnalyticsAdType::OfferWall);
    // Nothing was ready, so one is requested now for a later resume to find.
    LoadAppOpenAd();
}

platform::Sequence TarnixAdManager::SetAppOpenAdVisible(float waitTime) {
    co_await platform::WaitSeconds(waitTime);
    // Tested again after the wait, before the show event is sent, so no showing is reported
    // without a loaded SDK.
    if (!sdkLoaded) co_return;
    if (TarnixAnalyticsManager* analytics = Analytics())
        analytics->SendShowAdEvent(AnalyticsAdType::OfferWall);
    Ads().ShowAppOpenAd(appOpenAdUnitId);
}

// --- the SDK's reports

double TarnixAdManager::RetryDelay(int attempts) {
    // Doubles with each failure, and the exponent is held to 0..6: one failure gives 2, three give
    // 8, and six or more give 64. A negative count gives 1.
    return std::pow(2.0, std::min(6, std::max(0, attempts)));
}

void TarnixAdManager::OnBannerLoaded(std::string) {
    // Must come before ShowBannerAd, which would otherwise report a failure and return.
    IsBannerLoaded = true;
    const auto settings = TarnixSDK::Settings();
    if (settings && settings->showBannerAdAtStart) ShowBannerAd();
    Log::Info("TarnixSDK: the banner has loaded");
}

void TarnixAdManager::OnBannerLoadFailed(std::string) {
    Log::Info("TarnixSDK: the banner failed to load");
}
void TarnixAdManager::OnBannerNothing(std::string) {}

void TarnixAdManager::OnInterstitialLoaded(std::string) {
    interRetryAttempts = 0;
}

void TarnixAdManager::OnInterstitialLoadFailed(std::string) {
    ++interRetryAttempts;
    // The counter is raised first, so the first failure after a good load gives 2, not 1. The
    // string matches the name registered in Describe; rename them together.
    Schedule("LoadInterstitialAd", RetryDelay(interRetryAttempts));
}

void TarnixAdManager::OnInterstitialHidden(std::string) {
    LoadInterstitialAd();
}
void TarnixAdManager::OnInterstitialNothing(std::string) {}

void TarnixAdManager::OnRewardedLoaded(std::string) {
    rewardedRetryAttempts = 0;
}

void TarnixAdManager::OnRewardedLoadFailed(std::string) {
    ++rewardedRetryAttempts;
    Schedule("LoadRewardedAd", RetryDelay(rewardedRetryAttempts));
}

void TarnixAdManager::OnRewardedReceivedReward(std::string) {
    if (TarnixAnalyticsManager* analytics = Analytics()) analytics->SendAdRewardedGrantedEvent();
    // Answers the caller and empties OnRewarded, so the hidden report that follows cannot answer a
    // second time.
    SendRewardStatus(true);
}

void TarnixAdManager::OnRewardedHidden(std::string) {
    LoadRewardedAd();
    // Reaches the caller only if no reward came first: an ad closed early ends here with false,
    // while after a reward there is no callback left to call.
    SendRewardStatus(false);
}

void TarnixAdManager::OnRewardedNothing(std::string) {}

void TarnixAdManager::OnAppOpenHidden(std::string) {
    LoadAppOpenAd();
}

// Authored values for the unit IDs, banner position, retry counters and enable switches last only
// until LoadSettings replaces them from the SDK settings.
void TarnixAdManager::Describe(platform::Fields& f) {
    f("sdkLoaded", sdkLoaded);
    f("bannerAdUnitId", bannerAdUnitId);
    f("bannerPosition", bannerPosition);
    f("interstitialAdUnitId", interstitialAdUnitId);
    f("rewardedAdUnitId", rewardedAdUnitId);
    f("appOpenAdUnitId", appOpenAdUnitId);
    f("interRetryAttempts", interRetryAttempts);
    f("rewardedRetryAttempts", rewardedRetryAttempts);
    f("enableAds", enableAds);
    f("enableBannerAds", enableBannerAds);
    f("enableInterstitialAds", enableInterstitialAds);
    f("enableRewardedAds", enableRewardedAds);
    f("enableAppOpenAds", enableAppOpenAds);
    f("IsBannerLoaded", IsBannerLoaded);
    f.op("ShowBannerAd", &TarnixAdManager::ShowBannerAd);
    f.op("ShowBannerAdWhenAvailable", &TarnixAdManager::ShowBannerAdWhenAvailable);
    f.op("HideBannerAd", &TarnixAdManager::HideBannerAd);
    f.op("ShowInterstitialAd", &TarnixAdManager::ShowInterstitialAd);
    f.op("LoadInterstitialAd", &TarnixAdManager::LoadInterstitialAd);
    f.op("LoadRewardedAd", &TarnixAdManager::LoadRewardedAd);
    f.op("LoadAppOpenAd", &TarnixAdManager::LoadAppOpenAd);
    f.op("StartAppOpenAd", &TarnixAdManager::StartAppOpenAd);
    f.op("OnApplicationPause", &TarnixAdManager::OnApplicationPause);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::TarnixAdManager)
