#pragma once

#include "platform/scene/engine_service.h"
#include "platform/scene/trackable.h"

#include <fstream>
#include <string>
#include <vector>

namespace platform {

class AdSdk;
class Engine;

enum class AnalyticsAdAction { Clicked, Show, FailedShow, RewardReceived };
enum class AnalyticsAdType { RewardedVideo, Interstitial, OfferWall, Banner };
enum class ProgressionStatus { Start, Complete, Fail };

const char* AnalyticsAdActionName(AnalyticsAdAction action);
const char* AnalyticsAdTypeName(AnalyticsAdType type);
const char* ProgressionStatusName(ProgressionStatus status);

// The analytics SDK: records ad events, progression events and paid ad impressions as JSON lines, appended to
// the data dir's analytics log (and kept in memory for the scenario runner). Nothing is recorded before
// Initialize, nor after Stop (the SDK's scene object was destroyed). engine.Service<AnalyticsSdk>().
class AnalyticsSdk : public EngineService, public Trackable {
  public:
    static constexpr const char* kLogFileName = "analytics.jsonl";
    // How this SDK names the ad mediation SDK in ad events.
    static constexpr const char* kMediationNetwork = "TarnixMediation";

    explicit AnalyticsSdk(Engine& engine) : engine_(engine) {}

    // Empty: memory only.
    void SetLogFile(const std::string& path);

    // Starts a session, under the build of the scene's AnalyticsSdkSettings when there is one.
    void Initialize();
    void Stop();
    bool initialized() const { return initialized_; }
    int initializeCount() const { return initializeCount_; }

    void RecordAdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& network,
                       const std::string& adUnit);
    void RecordProgression(ProgressionStatus status, const std::string& progressionId);

    // Paid impressions the ad SDK reports become "impression" records. Subscribing twice keeps one.
    void SubscribeToAdImpressions(AdSdk& ads);
    bool subscribedToAdImpressions() const { return subscribed_; }

    // Every line recorded so far, and those since the last call.
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> TakeNewLines();

  private:
    void OnAdRevenuePaid(std::string adUnit);
    void Append(std::string line);

    Engine& engine_;
    AdSdk* ads_ = nullptr;
    bool initialized_ = false;
    bool subscribed_ = false;
    int initializeCount_ = 0;
    std::string logPath_;
    std::ofstream log_;
    std::vector<std::string> lines_;
    size_t taken_ = 0;
};

}  // namespace platform
