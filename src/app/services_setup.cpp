/*
 * Prepares the engine's outside services for a run and lets scripts look at them. ConnectServices
 * chooses log files, browser behaviour and clock, while AddServicesCommands registers runner
 * commands that read those services or, for "resume", move the game's time on.
 */
#include "app/services_setup.h"

#include "platform/scene/engine.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/local_clock.h"
#include "platform/services/system_browser.h"
#include "platform/services/usage_reporting.h"
#include "platform/sim/scenario_runner.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace app {

using nlohmann::json;

// With an empty `dataDir` no log file is set at all.
void ConnectServices(platform::Engine& engine, const std::string& dataDir, bool played) {
    if (!dataDir.empty()) {
        std::error_code ignored;  // a folder that cannot be made is reported when the logs fail to open
        std::filesystem::create_directories(dataDir, ignored);
        engine.Service<platform::AnalyticsSdk>().SetLogFile(dataDir + "/" +
                                                            platform::AnalyticsSdk::kLogFileName);
        engine.Service<platform::AdSdk>().SetLogFile(dataDir + "/" + platform::AdSdk::kLogFileName);
    }
    engine.Service<platform::SystemBrowser>().SetLaunching(played);
    // A played run leaves the clock untouched. A caller that wants another simulated moment, as
    // ReplayedRun::Open does, must set it after this call.
    if (!played) {
        // 2026-06-01 12:00 UTC: any fixed moment does, as long as every run starts at the same one.
        engine.Service<platform::LocalClock>().UseSimulated(
            std::chrono::system_clock::time_point(std::chrono::seconds(1780315200)));
    }
}

// The handlers capture the engine by reference, so it must outlive the runner that keeps them.
void AddServicesCommands(platform::ScenarioRunner& runner, platform::Engine& engine) {
    runner.AddCommand("analytics", [&engine](const json&, std::vector<json>& answers) {
        json records = json::array();
        for (const std::string& line : engine.Service<platform::AnalyticsSdk>().TakeNewLines()) {
            // Each log line is itself JSON; parsing it makes the answer hold objects instead of
            // quoted text.
            records.push_back(json::parse(line));
        }
        answers.push_back({{"analytics", records}});
    });
    runner.AddCommand("ads", [&engine](const json&, std::vector<json>& answers) {
        answers.push_back({{"ads", engine.Service<platform::AdSdk>().TakeReports()}});
    });
    runner.AddCommand("browser", [&engine](const json&, std::vector<json>& answers) {
        answers.push_back({{"browser", engine.Service<platform::SystemBrowser>().opened()}});
    });
    runner.AddCommand("usage", [&engine](const json&, std::vector<json>& answers) {
        const auto& s = engine.Service<platform::UsageReporting>().switches();
        answers.push_back({{"usage",
                            {{"initializeOnStartup", s.initializeOnStartup},
                             {"enabled", s.enabled},
                             {"performanceReporting", s.performanceReporting},
                             {"limitUserTracking", s.limitUserTracking},
                             {"deviceStatistics", s.deviceStatistics}}}});
    });
    runner.AddCommand("resume", [&engine](const json& c, std::vector<json>& answers) {
        const json& seconds = c["resume"];
        // Zero is accepted and gives a pause with no time passing. A bad value is answered with an
        // error and leaves the game alone.
        if (!seconds.is_number() || seconds.get<double>() < 0) {
            answers.push_back({{"error", "resume: expected seconds in the background (a number >= 0)"}});
            return;
        }
        // The clock moves between the two calls, so the game pauses at the old time and comes back
        // at the new one: {"resume": 151} returns 151 seconds later. Success adds no answer.
        engine.SetApplicationPaused(true);
        engine.Service<platform::LocalClock>().Advance(seconds.get<double>());
        engine.SetApplicationPaused(false);
    });
}

}  // namespace app
