#pragma once

#include "platform/events/event.h"
#include "platform/math/random.h"
#include "platform/scene/engine_service.h"
#include "platform/scene/trackable.h"
#include "platform/services/ad_network_config.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/ad_types.h"

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;

// The reports of one kind of full-screen ad; each carries the ad unit. A rewarded ad also reports the reward.
struct FullscreenAdReports {
    StringEvent OnLoaded, OnLoadFailed, OnDisplayed, OnDisplayFailed, OnClicked, OnHidden, OnRevenuePaid;
    StringEvent OnReceivedReward;  // rewarded ads only
};

struct BannerReports {
    StringEvent OnLoaded, OnLoadFailed, OnClicked, OnRevenuePaid, OnExpanded, OnCollapsed;
};

// The ad mediation SDK, in front of a simulated ad network configured in content (AdNetworkConfig). It has
// the calls a mediation SDK offers (consent, account key, initialise; banners; interstitial, rewarded and
// app-open ads; the consent-management flow) and answers them with reports some time later, always on the
// game thread, in the frame phase after Update. What it shows is drawn by AdOverlay.
//
// The account key is kept only here, in memory: no log line, ad log record or error message carries it.
// engine.Service<AdSdk>().
class AdSdk : public EngineService, public Trackable {
  public:
    struct Impression {
        AdFormat format = AdFormat::Banner;
        std::string adUnit;
        double revenue = 0;
    };
    static constexpr const char* kLogFileName = "ads.jsonl";
    static constexpr size_t kAccountKeyLength = 86;

    explicit AdSdk(Engine& engine);
    ~AdSdk() override;

    // The network's behaviour. Read from content at the first InitializeSdk unless configured before.
    void Configure(const AdNetworkConfig& config);
    const AdNetworkConfig& network() const { return network_; }
    // Empty: no ad log on disk.
    void SetLogFile(const std::string& path);

    void SetHasUserConsent(bool consent);
    bool hasUserConsent() const { return consent_; }
    void SetSdkKey(const std::string& key);
    bool hasValidSdkKey() const;
    static bool IsWellFormedKey(const std::string& key);
    void InitializeSdk();
    bool isInitialized() const { return initialized_; }
    // Unknown until the SDK has initialised.
    ConsentFlowUserGeography consentFlowUserGeography() const;
    IntEvent OnSdkInitialized;  // the user's geography, as ConsentFlowUserGeography

    void CreateBanner(const std::string& adUnit, BannerPosition position);
    void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnit, Color color);
    void ShowBanner(const std::string& adUnit);
    void HideBanner(const std::string& adUnit);
    bool IsBannerShowing(const std::string& adUnit) const;
    BannerReports Banner;

    void LoadInterstitial(const std::string& adUnit) { Load(AdFormat::Interstitial, adUnit); }
    bool IsInterstitialReady(const std::string& adUnit) const {
        return IsReady(AdFormat::Interstitial, adUnit);
    }
    void ShowInterstitial(const std::string& adUnit) { Show(AdFormat::Interstitial, adUnit); }
    FullscreenAdReports Interstitial;

    void LoadRewardedAd(const std::string& adUnit) { Load(AdFormat::Rewarded, adUnit); }
    bool IsRewardedAdReady(const std::string& adUnit) const { return IsReady(AdFormat::Rewarded, adUnit); }
    void ShowRewardedAd(const std::string& adUnit) { Show(AdFormat::Rewarded, adUnit); }
    FullscreenAdReports Rewarded;

    void LoadAppOpenAd(const std::string& adUnit) { Load(AdFormat::AppOpen, adUnit); }
    bool IsAppOpenAdReady(const std::string& adUnit) const { return IsReady(AdFormat::AppOpen, adUnit); }
    void ShowAppOpenAd(const std::string& adUnit) { Show(AdFormat::AppOpen, adUnit); }
    FullscreenAdReports AppOpen;

    // Every paid impression of any kind (analytics subscribes to these); details in lastImpression().
    StringEvent OnAdRevenuePaid;
    const Impression& lastImpression() const { return lastImpression_; }

    // The consent-management flow for a user who has used the app before: a card with the choices; the
    // callback hears whether it ended with an error.
    void ShowCmpForExistingUser(std::function<void(bool failed)> onCompleted);

    // The full-screen ad on screen, and what its buttons do (the overlay's buttons call these).
    bool fullscreenShowing() const { return showing_.active; }
    AdFormat fullscreenFormat() const { return showing_.format; }
    void CloseFullscreen();
    void ClickFullscreen();
    bool cmpShowing() const { return static_cast<bool>(cmpDone_); }
    void FinishCmp();

    // Reports delivered since the last call ("Interstitial.OnLoaded unit-id"), for the scenario runner.
    std::vector<std::string> TakeReports();
    AdOverlay& overlay() { return overlay_; }

    void RunPhase(FramePhase phase, double dt) override;

  private:
    struct Slot {
        bool loading = false;
        bool ready = false;
    };
    struct BannerState {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background{1, 1, 1, 1};
        std::map<std::string, std::string> extras;
        bool loaded = false;
        bool wanted = false;  // shown by the game; drawn once loaded
        int loads = 0;
    };
    struct Showing {
        bool active = false;
        AdFormat format = AdFormat::Interstitial;
        std::string adUnit;
        double grantAt = 0;
        bool granted = false;
    };

    FullscreenAdReports& ReportsOf(AdFormat format);
    std::map<std::string, Slot>& SlotsOf(AdFormat format);
    const std::map<std::string, Slot>& SlotsOf(AdFormat format) const;
    void Load(AdFormat format, const std::string& adUnit);
    bool IsReady(AdFormat format, const std::string& adUnit) const;
    void Show(AdFormat format, const std::string& adUnit);
    void LoadBanner(const std::string& adUnit);
    void RefreshBannerOverlay(const std::string& adUnit);
    void PayImpression(AdFormat format, const std::string& adUnit, StringEvent& perKind);
    bool DrawFill(AdFormat format);
    // Delivers `report` with `adUnit` after `delay` real seconds, recording it under `name`.
    void Later(double delay, std::string name, StringEvent* report, std::string adUnit);
    void LaterDo(double delay, std::function<void()> action);
    void Deliver(const std::string& name, StringEvent& report, const std::string& adUnit);
    void Record(const std::string& line);
    void EnsureConfigured();

    Engine& engine_;
    AdNetworkConfig network_;
    bool configured_ = false;
    Random random_;
    bool consent_ = false;
    std::string key_;
    bool initializing_ = false;
    bool initialized_ = false;
    ConsentFlowUserGeography geography_ = ConsentFlowUserGeography::Unknown;
    std::map<std::string, BannerState> banners_;
    std::map<std::string, Slot> interstitials_, rewardeds_, appOpens_;
    Showing showing_;
    std::function<void(bool)> cmpDone_;
    Impression lastImpression_;
    struct Pending {
        double due = 0;
        uint64_t order = 0;
        std::function<void()> action;
    };
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    double now_ = 0;  // real seconds since the SDK was made
    std::vector<std::string> reports_;
    size_t reportsTaken_ = 0;
    std::ofstream log_;
    AdOverlay overlay_;
};

}  // namespace platform
