/*
 * Feeds events to the analytics SDK and compares the JSON lines it keeps in memory with those in
 * its log file. Recording works only between Initialize and Stop, which write the session's first
 * and last lines. The second test joins it to the ad SDK and counts the lines for paid
 * impressions.
 */
#include "platform/services/analytics_sdk.h"
#include "platform/scene/engine.h"
#include "platform/services/ad_sdk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using platform::AnalyticsAdAction;
using platform::AnalyticsAdType;
using platform::AnalyticsSdk;
using platform::Engine;

namespace {

// A file that cannot be opened gives an empty list, so a missing log shows up as a failed
// comparison.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnalyticsSdk, RecordsNothingOutsideASessionAndAppendsJsonLinesToItsLog) {
    // Declared before the engine, so the directory object outlives the service that writes into
    // it.
    testing_support::TempDir dir;
    Engine engine;
    auto& analytics = engine.Service<AnalyticsSdk>();
    analytics.SetLogFile(dir.File("analytics.jsonl"));
    // Both events come before Initialize and are dropped, not queued: they are absent from the
    // expected lines too.
    analytics.RecordAdEvent(AnalyticsAdAction::Clicked, AnalyticsAdType::Banner, "net", "unit");
    analytics.RecordProgression(platform::ProgressionStatus::Start, "Level 1");
    EXPECT_TRUE(analytics.lines().empty());

    analytics.Initialize();
    analytics.RecordAdEvent(AnalyticsAdAction::FailedShow, AnalyticsAdType::Interstitial, "net", "int-1");
    analytics.RecordProgression(platform::ProgressionStatus::Complete, "Level 1");
    analytics.Stop();
    analytics.RecordProgression(platform::ProgressionStatus::Fail, "Level 1");

    // Compared as exact text, so the alphabetical order of the keys and the lack of spaces are
    // part of what is tested.
    const std::vector<std::string> expected = {
        R"({"build":"","event":"session_start"})",
        R"({"action":"FailedShow","adType":"Interstitial","adUnit":"int-1","event":"ad","network":"net"})",
        R"({"event":"progression","id":"Level 1","status":"Complete"})",
        R"({"event":"session_end"})",
    };
    EXPECT_EQ(analytics.lines(), expected);
    EXPECT_EQ(FileLines(dir.File("analytics.jsonl")), expected);
}

TEST(AnalyticsSdk, PaidImpressionsAreRecordedOncePerImpressionWhateverTheSubscriptions) {
    Engine engine;
    auto& ads = engine.Service<platform::AdSdk>();
    platform::AdNetworkConfig network;
    // With no latency, each request is answered within the next frame, so single frames suffice
    // between the steps.
    network.initLatency = 0;
    network.loadLatency = 0;
    ads.Configure(network);
    auto& analytics = engine.Service<AnalyticsSdk>();
    analytics.Initialize();
    analytics.SubscribeToAdImpressions(ads);
    // Subscribed twice on purpose: the one ad shown below must still give a single impression
    // line.
    analytics.SubscribeToAdImpressions(ads);
    ads.SetSdkKey(std::string(86, 'k'));
    ads.InitializeSdk();
    engine.Frame(0.02);
    ads.LoadInterstitial("int");
    engine.Frame(0.02);
    ads.ShowInterstitial("int");
    engine.Frame(0.02);
    analytics.TakeNewLines();
    engine.Frame(0.02);
    int impressions = 0;
    // Each comparison adds 1 or 0, so a line counts once. The quotes in the search text keep
    // longer words that contain it from matching.
    for (const std::string& line : analytics.lines())
        impressions += line.find("\"impression\"") != std::string::npos;
    EXPECT_EQ(impressions, 1);
}

}  // namespace
