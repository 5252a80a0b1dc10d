/*
 * Turns session, ad, progression and paid-impression events into JSON records of one line each.
 * Initialize opens a session and Stop closes it; the recording calls drop what arrives outside
 * one. Records all pass through Append, which writes to the log file when it is usable and keeps a
 * copy in memory, from which TakeNewLines hands out the unread tail. Paid impressions come by
 * subscription: the ad SDK raises its event, and the handler reads the details back from that SDK.
 */
#include "platform/services/analytics_sdk.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk_settings.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {

const char* AnalyticsAdActionName(AnalyticsAdAction action) {
    switch (action) {
        case AnalyticsAdAction::Clicked:
            return "Clicked";
        case AnalyticsAdAction::Show:
            return "Show";
        case AnalyticsAdAction::FailedShow:
            return "FailedShow";
        case AnalyticsAdAction::RewardReceived:
            return "RewardReceived";
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can warn
    // when a new action lacks its case.
    return "?";
}

const char* AnalyticsAdTypeName(AnalyticsAdType type) {
    switch (type) {
        case AnalyticsAdType::RewardedVideo:
            return "RewardedVideo";
        case AnalyticsAdType::Interstitial:
            return "Interstitial";
        case AnalyticsAdType::OfferWall:
            return "OfferWall";
        case AnalyticsAdType::Banner:
            return "Banner";
    }
    return "?";
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "?";
}

void AnalyticsSdk::SetLogFile(const std::string& path) {
    log_.close();
    logPath_ = path;
    if (path.empty()) return;
    // Append mode keeps the records of earlier runs. A successful open also clears the fail bit
    // left by closing a stream that was not open.
    log_.open(path, std::ios::app);
    if (!log_) Log::Error("analytics: the log {} cannot be opened; events stay in memory", path);
}

void AnalyticsSdk::Initialize() {
    // A repeated call within a session adds no second session_start; after Stop, a call starts a
    // new session and raises the count again.
    if (initialized_) return;
    initialized_ = true;
    ++initializeCount_;
    const AnalyticsSdkSettings* settings = engine_.FindObjectOfType<AnalyticsSdkSettings>();
    Append(nlohmann::json{{"event", "session_start"}, {"build", settings ? settings->build : ""}}.dump());
    Log::Info("analytics: initialised");
}

void AnalyticsSdk::Stop() {
    if (!initialized_) return;
    // Append does not look at initialized_, so each caller has to check it first.
    Append(nlohmann::json{{"event", "session_end"}}.dump());
    initialized_ = false;
    Log::Info("analytics: stopped");
}

void AnalyticsSdk::RecordAdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& network,
                                 const std::string& adUnit) {
    if (!initialized_) return;
    Append(nlohmann::json{{"event", "ad"},
                          {"action", AnalyticsAdActionName(action)},
                          {"adType", AnalyticsAdTypeName(type)},
                          {"network", network},
                          {"adUnit", adUnit}}
               .dump());
}

void AnalyticsSdk::RecordProgression(ProgressionStatus status, const std::string& progressionId) {
    if (!initialized_) return;
    Append(nlohmann::json{
        {"event", "progression"}, {"status", ProgressionStatusName(status)}, {"id", progressionId}}
               .dump());
}

void AnalyticsSdk::SubscribeToAdImpressions(AdSdk& ads) {
    // Dropping the earlier subscription first keeps one impression from being recorded twice, and
    // moves the handler over when another ad SDK is passed.
    if (ads_) ads_->OnAdRevenuePaid.Remove(this, &AnalyticsSdk::OnAdRevenuePaid);
    ads_ = &ads;
    ads.OnAdRevenuePaid.Add(this, &AnalyticsSdk::OnAdRevenuePaid);
    subscribed_ = true;
}

void AnalyticsSdk::OnAdRevenuePaid(std::string adUnit) {
    if (!initialized_ || !ads_) return;
    const AdSdk::Impression& i = ads_->lastImpression();
    // Revenue is rounded to six decimals: 0.01234567 becomes 12345.67, then 12346, then 0.012346.
    Append(nlohmann::json{{"event", "impression"},
                          {"format", AdFormatName(i.format)},
                          {"adUnit", adUnit},
                          {"revenue", std::round(i.revenue * 1e6) / 1e6}}
               .dump());
}

void AnalyticsSdk::Append(std::string line) {
    if (log_) {
        log_ << line << '\n';
        log_.flush();
    }
    // Moved only after the file write above, which still needs the text.
    lines_.push_back(std::move(line));
}

std::vector<std::string> AnalyticsSdk::TakeNewLines() {
    // taken_ counts the lines already handed out: with three lines and taken_ at 1, this returns
    // the last two, and the next call returns none.
    std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return out;
}

}  // namespace platform
