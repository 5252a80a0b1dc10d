/*
 * Plays the part of an ad SDK against a simulated network. Calls change the state at once and
 * queue their outcome with LaterDo; RunPhase moves the SDK's own clock in the Input phase and runs
 * what is due in AfterUpdate. Most outcomes go through Deliver, which adds them to the report list
 * and the log before raising the event, so game code hears of them in the frame step and not
 * inside its own call. The overlay shows the ads, and its buttons lead back into the same queue.
 * Full-screen ads fill only once initialisation has been reported.
 */
#include "platform/services/ad_sdk.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

namespace {
// A banner that found no ad asks the network again after this long when it has no refresh interval of its
// own.
constexpr double kBannerRetrySeconds = 10;
}  // namespace

AdSdk::AdSdk(Engine& engine) : engine_(engine), overlay_(engine) {}

AdSdk::~AdSdk() = default;

// Replaces the settings and restarts the random draws. As it marks the SDK configured, a call
// before InitializeSdk keeps the resource from being loaded.
void AdSdk::Configure(const AdNetworkConfig& config) {
    network_ = config;
    configured_ = true;
    // A negative seed counts as 0, as converting it to unsigned would turn it into a huge number.
    random_.Seed(static_cast<uint64_t>(std::max(0, config.seed)));
}

void AdSdk::EnsureConfigured() {
    if (configured_) return;
    if (auto config = Resources::Load<AdNetworkConfig>(AdNetworkConfig::kResourcePath)) {
        Configure(*config);
    } else {
        Log::Error(
            "ad SDK: the simulated network's configuration \"{}\" cannot be loaded; built-in values are used",
            AdNetworkConfig::kResourcePath);
        Configure(AdNetworkConfig{});
    }
}

void AdSdk::SetLogFile(const std::string& path) {
    log_.close();
    // An empty path ends logging.
    if (path.empty()) return;
    log_.open(path, std::ios::app);
    if (!log_) Log::Error("ad SDK: the ad log {} cannot be opened", path);
}

// Writes one JSON object per line, with the time rounded to milliseconds: 1.23456 is logged as
// 1.235. The flush after each line keeps the log complete up to the last event if the program ends
// abruptly.
void AdSdk::Record(const std::string& line) {
    if (!log_) return;
    log_ << nlohmann::json{{"t", std::round(now_ * 1000) / 1000}, {"event", line}}.dump() << '\n';
    log_.flush();
}

void AdSdk::SetHasUserConsent(bool consent) {
    consent_ = consent;
    Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false"));
}

bool AdSdk::IsWellFormedKey(const std::string& key) {
    return key.size() == kAccountKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               // The cast is needed because isalnum is undefined for negative values, which a
               // plain char can hold.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
}

void AdSdk::SetSdkKey(const std::string& key) {
    // A malformed key is stored too. It does not stop initialisation, but DrawFill then refuses
    // each load.
    key_ = key;
    // Only whether a key came, never the key.
    Record(IsWellFormedKey(key) ? "SetSdkKey (a well-formed key)" : "SetSdkKey (a malformed key)");
}

bool AdSdk::hasValidSdkKey() const {
    return IsWellFormedKey(key_);
}

void AdSdk::InitializeSdk() {
    // A repeated call, during or after initialisation, does nothing, so there is one report and
    // one start of the waiting banners.
    if (initializing_ || initialized_) return;
    EnsureConfigured();
    initializing_ = true;
    Record("InitializeSdk");
    if (!hasValidSdkKey()) {
        Log::Error("ad SDK: the account key is missing or is not an {}-character token; no ad will fill",
                   kAccountKeyLength);
    }
    LaterDo(network_.initLatency, [this] {
        initializing_ = false;
        initialized_ = true;
        geography_ = network_.geography;
        const std::string name =
            std::string("OnSdkInitialized ") +
            std::string(EnumNames<ConsentFlowUserGeography>::names[static_cast<int>(geography_)]);
        reports_.push_back(name);
        Record(name);
        // Banners set up before this point have not been loaded yet, and their loading starts
        // here. Those already counted are passed over, since LoadBanner renews itself and a second
        // call would start a second chain of loads.
        for (auto& [unit, banner] : banners_) {
            if (banner.loads == 0) LoadBanner(unit);
        }
        // Raised last, so handlers already find the SDK initialised and the geography set.
        OnSdkInitialized.Raise(static_cast<int>(geography_));
    });
}

ConsentFlowUserGeography AdSdk::consentFlowUserGeography() const {
    return initialized_ ? geography_ : ConsentFlowUserGeography::Unknown;
}

bool AdSdk::DrawFill(AdFormat format) {
    // Drawn before the key is looked at, so a bad key does not shift the sequence of draws. With a
    // fill rate of 0.3 a draw of 0.29 finds an ad and one of 0.3 does not.
    const float draw = random_.Value();
    return hasValidSdkKey() && draw < network_.FillFor(format);
}

// Puts an action on the queue by absolute time: a delay of 0.5 asked for at 2.0 is due at 2.5, and
// a negative delay counts as 0. The order number settles ties between equal times. Even a delay of
// 0 goes through the queue and is never run inside this call.
void AdSdk::LaterDo(double delay, std::function<void()> action) {
    pending_.push_back({now_ + std::max(0.0, delay), nextOrder_++, std::move(action)});
}

// Queues a report. The strings are held by value because the caller's may be gone by then; the
// event is held by pointer and must outlive the queue.
void AdSdk::Later(double delay, std::string name, StringEvent* report, std::string adUnit) {
    LaterDo(delay, [this, name = std::move(name), report, adUnit = std::move(adUnit)] {
        Deliver(name, *report, adUnit);
    });
}

void AdSdk::Deliver(const std::string& name, StringEvent& report, const std::string& adUnit) {
    const std::string line = name + " " + adUnit;
    // Noted before the event is raised, so that whatever a handler records comes after its cause.
    reports_.push_back(line);
    Record(line);
    report.Raise(adUnit);
}

// --- banners

void AdSdk::CreateBanner(const std::string& adUnit, BannerPosition position) {
    // Makes the entry for a new unit, or finds the one made earlier by a parameter or colour call.
    // Before initialisation it only waits here; the initialised report starts the load.
    BannerState& banner = banners_[adUnit];
    banner.position = position;
    Record("CreateBanner " + adUnit);
    if (initialized_ && banner.loads == 0) LoadBanner(adUnit);
}

void AdSdk::SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                    const std::string& value) {
    banners_[adUnit].extras[key] = value;
}

void AdSdk::SetBannerBackgroundColor(const std::string& adUnit, Color color) {
    banners_[adUnit].background = color;
    RefreshBannerOverlay(adUnit);
}

// Starts a chain that renews itself: a filled banner loads again after the refresh interval, if
// there is one, and a failed load is always tried again. Without an interval the retry begins 10 s
// after the failure, and with a latency of 1 s its answer comes after 11 s. A failed refresh
// leaves loaded as it was, so an earlier ad stays up.
void AdSdk::LoadBanner(const std::string& adUnit) {
    ++banners_[adUnit].loads;
    LaterDo(network_.loadLatency, [this, adUnit] {
        BannerState& banner = banners_[adUnit];
        if (DrawFill(AdFormat::Banner)) {
            banner.loaded = true;
            // The overlay comes before the report, so a handler of OnLoaded finds a wanted banner
            // already on screen.
            RefreshBannerOverlay(adUnit);
            Deliver("Banner.OnLoaded", Banner.OnLoaded, adUnit);
            if (network_.bannerRefreshSeconds > 0)
                LaterDo(network_.bannerRefreshSeconds, [this, adUnit] { LoadBanner(adUnit); });
        } else {
            Deliver("Banner.OnLoadFailed", Banner.OnLoadFailed, adUnit);
            const double retry =
                network_.bannerRefreshSeconds > 0 ? network_.bannerRefreshSeconds : kBannerRetrySeconds;
            LaterDo(retry, [this, adUnit] { LoadBanner(adUnit); });
        }
    });
}

void AdSdk::ShowBanner(const std::string& adUnit) {
    auto it = banners_.find(adUnit);
    if (it == banners_.end()) {
        Log::Warning("ad SDK: ShowBanner for {}, which was never created", adUnit);
        return;
    }
    // Wanting and having a banner are separate: whichever comes second, this call or the load,
    // puts it on screen through RefreshBannerOverlay.
    it->second.wanted = true;
    Record("ShowBanner " + adUnit);
    RefreshBannerOverlay(adUnit);
    if (it->second.loaded) PayImpression(AdFormat::Banner, adUnit, Banner.OnRevenuePaid);
}

void AdSdk::HideBanner(const std::string& adUnit) {
    auto it = banners_.find(adUnit);
    if (it == banners_.end()) return;
    it->second.wanted = false;
    Record("HideBanner " + adUnit);
    overlay_.HideBanner();
}

bool AdSdk::IsBannerShowing(const std::string& adUnit) const {
    auto it = banners_.find(adUnit);
    return it != banners_.end() && it->second.wanted && it->second.loaded && overlay_.bannerVisible();
}

void AdSdk::RefreshBannerOverlay(const std::string& adUnit) {
    const BannerState& banner = banners_[adUnit];
    // Lets colour changes and loads call this freely; a hidden or unfilled banner stays off the
    // screen.
    if (!banner.wanted || !banner.loaded) return;
    overlay_.ShowBanner(banner.position, banner.background, "Gridlock Racing - play free now",
                        [this, adUnit] { Later(0, "Banner.OnClicked", &Banner.OnClicked, adUnit); });
}

// --- full-screen ads

FullscreenAdReports& AdSdk::ReportsOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return Rewarded;
        case AdFormat::AppOpen:
            return AppOpen;
        default:
            return Interstitial;
    }
}

std::map<std::string, AdSdk::Slot>& AdSdk::SlotsOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return rewardeds_;
        case AdFormat::AppOpen:
            return appOpens_;
        default:
            return interstitials_;
    }
}

const std::map<std::string, AdSdk::Slot>& AdSdk::SlotsOf(AdFormat format) const {
    // The other overload only selects a map and changes nothing, so the cast lets both share one
    // switch.
    return const_cast<AdSdk*>(this)->SlotsOf(format);
}

void AdSdk::Load(AdFormat format, const std::string& adUnit) {
    const std::string kind = AdFormatName(format);
    FullscreenAdReports& reports = ReportsOf(format);
    Slot& slot = SlotsOf(format)[adUnit];
    // A unit that is loading or already holds an ad ignores the request, and no further report
    // follows.
    if (slot.loading || slot.ready) return;
    Record("Load" + kind + " " + adUnit);
    slot.loading = true;
    LaterDo(network_.loadLatency, [this, format, adUnit, kind, &reports] {
        Slot& s = SlotsOf(format)[adUnit];
        s.loading = false;
        // Initialisation is tested when the answer is due, not when the load is asked for. If
        // either of the first two tests fails, no random draw is used up. A failed load is not
        // repeated here; the caller has to ask again.
        if (initialized_ && !adUnit.empty() && DrawFill(format)) {
            s.ready = true;
            Deliver(kind + ".OnLoaded", reports.OnLoaded, adUnit);
        } else {
            Deliver(kind + ".OnLoadFailed", reports.OnLoadFailed, adUnit);
        }
    });
}

bool AdSdk::IsReady(AdFormat format, const std::string& adUnit) const {
    const auto& slots = SlotsOf(format);
    auto it = slots.find(adUnit);
    return it != slots.end() && it->second.ready;
}

void AdSdk::Show(AdFormat format, const std::string& adUnit) {
    const std::string kind = AdFormatName(format);
    FullscreenAdReports& reports = ReportsOf(format);
    Record("Show" + kind + " " + adUnit);
    // One full-screen card at a time: an open ad, an open consent flow or a missing ad turns the
    // call into a display failure, which is queued like other reports.
    if (showing_.active || cmpShowing() || !IsReady(format, adUnit)) {
        Later(0, kind + ".OnDisplayFailed", &reports.OnDisplayFailed, adUnit);
        return;
    }
    // Showing uses the ad up, so the unit needs a new Load before the next Show.
    SlotsOf(format)[adUnit].ready = false;
    // The grant time is filled in for each format but read for rewarded ads only: shown at 20 with
    // 5 seconds to play, the reward is due at 25.
    showing_ = Showing{true, format, adUnit, now_ + network_.rewardedSeconds, false};

    AdOverlay::Card card;
    if (format == AdFormat::Rewarded) {
        card.title = "Watch to earn your reward";
        card.body = "A rewarded ad from the simulated network. Stay to the end for the reward.";
        card.accent = {0.55f, 0.25f, 0.8f, 1};
    } else if (format == AdFormat::AppOpen) {
        card.title = "Welcome back!";
        card.body = "An app-open ad from the simulated network.";
        card.accent = {0.15f, 0.6f, 0.45f, 1};
    } else {
        card.title = "Gridlock Racing";
        card.body = "An interstitial ad from the simulated network.";
    }
    card.closeLabel = "Close";
    card.onClose = [this] { CloseFullscreen(); };
    card.onClick = [this] { ClickFullscreen(); };
    overlay_.ShowCard(std::move(card));
    // Both reports are due at the same moment, and the queue's order number puts the display
    // before the payment.
    Later(0, kind + ".OnDisplayed", &reports.OnDisplayed, adUnit);
    PayImpression(format, adUnit, reports.OnRevenuePaid);
}

void AdSdk::CloseFullscreen() {
    if (!showing_.active) return;
    // Copied before the reset, as the report still needs the format and unit. The reset makes a
    // second press do nothing and, for a rewarded ad closed early, keeps the reward from being
    // granted.
    const Showing closed = showing_;
    showing_ = Showing{};
    overlay_.HideCard();
    const std::string kind = AdFormatName(closed.format);
    Later(0, kind + ".OnHidden", &ReportsOf(closed.format).OnHidden, closed.adUnit);
}

void AdSdk::ClickFullscreen() {
    if (!showing_.active) return;
    Later(0, std::string(AdFormatName(showing_.format)) + ".OnClicked", &ReportsOf(showing_.format).OnClicked,
          showing_.adUnit);
}

void AdSdk::PayImpression(AdFormat format, const std::string& adUnit, StringEvent& perKind) {
    const std::string kind = AdFormatName(format);
    LaterDo(0, [this, format, adUnit, kind, &perKind] {
        // Set before the two events, so the handlers of both can read the impression they are told
        // about.
        lastImpression_ = Impression{format, adUnit, network_.revenuePerImpression};
        Deliver(kind + ".OnRevenuePaid", perKind, adUnit);
        OnAdRevenuePaid.Raise(adUnit);
    });
}

// --- consent-management flow

void AdSdk::ShowCmpForExistingUser(std::function<void(bool)> onCompleted) {
    Record("ShowCmpForExistingUser");
    if (!initialized_ || cmpShowing()) {
        // Not ready, or already open: the callback gets true, which means an error here, and gets
        // it from the queue, not from within this call.
        LaterDo(0, [onCompleted = std::move(onCompleted)] {
            if (onCompleted) onCompleted(true);
        });
        return;
    }
    // A missing callback is replaced by one that does nothing, because FinishCmp takes an empty
    // cmpDone_ to mean that no flow is open.
    cmpDone_ = onCompleted ? std::move(onCompleted) : [](bool) {};
    AdOverlay::Card card;
    card.title = "Your privacy choices";
    card.body = "We and our partners use data to show you ads. Choose what you allow.";
    card.accent = {0.25f, 0.35f, 0.55f, 1};
    card.closeLabel = "Reject all";
    card.actionLabel = "Accept all";
    card.onClose = [this] { FinishCmp(); };
    card.onAction = [this] { FinishCmp(); };
    overlay_.ShowCard(std::move(card));
}

void AdSdk::FinishCmp() {
    if (!cmpDone_) return;
    overlay_.HideCard();
    const bool failed = network_.cmpFails;
    LaterDo(0, [this, failed, done = std::move(cmpDone_)] {
        const std::string line = failed ? "Cmp.OnCompleted error" : "Cmp.OnCompleted";
        reports_.push_back(line);
        Record(line);
        done(failed);
    });
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly; a second
    // press then stops at the test above.
    cmpDone_ = nullptr;
}

// --- the frame

std::vector<std::string> AdSdk::TakeReports() {
    // The list is kept whole and reportsTaken_ marks how far it was read: with five reports and
    // three taken, this gives the last two.
    std::vector<std::string> out(reports_.begin() + static_cast<std::ptrdiff_t>(reportsTaken_),
                                 reports_.end());
    reportsTaken_ = reports_.size();
    return out;
}

void AdSdk::RunPhase(FramePhase phase, double dt) {
    if (phase == FramePhase::Input) {
        // Time moves before the frame's other work, so delays asked for later in the frame count
        // from the new time.
        now_ += dt;
        return;
    }
    if (phase != FramePhase::AfterUpdate) return;
    if (showing_.active && showing_.format == AdFormat::Rewarded && !showing_.granted) {
        if (now_ + 1e-9 >= showing_.grantAt) {
            showing_.granted = true;
            overlay_.SetCardStatus("Reward granted - close the ad");
            // Queued before the due actions are collected below, so the reward is reported in this
            // same phase.
            Later(0, "Rewarded.OnReceivedReward", &Rewarded.OnReceivedReward, showing_.adUnit);
        } else {
            // Rounded up, so the countdown does not reach 0 before the grant: 4.8 s left reads 5,
            // and 0.9 s left reads 1.
            overlay_.SetCardStatus(
                "Reward in " + std::to_string(static_cast<int>(std::ceil(showing_.grantAt - now_))) + " s");
        }
    }
    // What is due now, in the order it was asked for; what a report sets off waits for the next frame.
    std::vector<Pending> due;
    // Due actions leave the queue before the first one runs, because an action may queue more and
    // so change pending_ under a loop over it.
    std::erase_if(pending_, [&](Pending& p) {
        if (p.due > now_ + 1e-9) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Due time comes first and the order of asking only breaks ties: after a long frame, an action
    // due at 2.0 runs before one due at 2.3, even if it was asked for later.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) p.action();
}

}  // namespace platform
