/*
 * Sets up an engine from a recording, so that its frames can be played again and its end state
 * judged. MakeReplayHeader captures the starting conditions, and Open puts them back in a fixed
 * order around the loading of the scene. The caller then plays the frames through player() and
 * calls Finish, which compares the engine's state at that moment with the recorded check.
 */
#include "app/replayed_run.h"

#include "app/replay_check.h"
#include "app/services_setup.h"
#include "app/start_scene.h"
#include "app/unsaved_progress_banner.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/quality_settings.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_player.h"
#include "platform/scene/engine.h"
#include "platform/services/local_clock.h"
#include "platform/sim/scenario_runner.h"

#include <chrono>

namespace app {

using nlohmann::json;

platform::ReplayHeader MakeReplayHeader(const std::string& source, const std::string& scene,
                                        platform::Engine& engine, const platform::PrefsStore& prefs,
                                        int quality, const std::string& unsavedBanner) {
    platform::ReplayHeader h;
    h.source = source;
    h.scene = scene;
    h.seed = engine.seed();
    h.screenWidth = engine.screenWidth();
    h.screenHeight = engine.screenHeight();
    h.quality = quality;
    // The clock is kept as whole microseconds since its epoch; any finer part is cut off, and Open
    // converts the count back.
    h.clockMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                        engine.Service<platform::LocalClock>().Now().time_since_epoch())
                        .count();
    h.unsavedBanner = unsavedBanner;
    h.prefs = prefs.Entries();
    return h;
}

// Goes from user to used: the player's callback points at the runner, and the runner works on the
// engine. The engine shuts down while prefs_ still exists, since members are destroyed after this
// body. engine_ is null when Open failed on reading the file.
ReplayedRun::~ReplayedRun() {
    player_.reset();
    runner_.reset();
    if (engine_) engine_->Shutdown();
    engine_.reset();
}

// On failure the local unique_ptr destroys whatever was already set up, through the destructor
// above.
std::unique_ptr<ReplayedRun> ReplayedRun::Open(const std::string& path, const std::string& contentDir,
                                               const std::string& dataDir, std::string& error) {
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<ReplayedRun> run(new ReplayedRun());
    run->path_ = path;
    if (!platform::ReplayFile::Load(path, run->recording_, error)) return nullptr;
    const platform::ReplayHeader& h = run->recording_.header;

    run->prefs_ = std::make_unique<platform::MemoryPrefsStore>();
    // Each value goes back with the type it was saved as, int or float.
    for (const auto& [key, value] : h.prefs) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            run->prefs_->SetInt(key, *i);
        } else {
            run->prefs_->SetFloat(key, std::get<float>(value));
        }
    }
    platform::EngineConfig config;
    config.seed = h.seed;
    config.screenWidth = h.screenWidth;
    config.screenHeight = h.screenHeight;
    if (!contentDir.empty()) config.contentDir = contentDir;
    run->engine_ = std::make_unique<platform::Engine>(config);
    platform::Engine& engine = *run->engine_;
    // The same steps in the same order as the recorded command took them, so that the scene starts alike.
    const bool fromSim = h.source == "sim";
    // A sim run sets its level before the scene loads; for other sources it is set after loading,
    // further down, with SetLevelForRun. A negative quality means none was recorded.
    if (fromSim && h.quality >= 0) engine.Service<platform::QualitySettings>().SetLevel(h.quality);
    engine.SetPrefs(run->prefs_.get());
    ConnectServices(engine, dataDir, false);
    // This must follow ConnectServices, which has just put the clock at its own fixed moment
    // because `played` is false.
    engine.Service<platform::LocalClock>().UseSimulated(
        platform::LocalClock::TimePoint(std::chrono::duration_cast<platform::LocalClock::TimePoint::duration>(
            std::chrono::microseconds(h.clockMicros))));
    if (!LoadStartScene(engine, h.scene, error)) {
        error = "the replay " + path + ": " + error;
        return nullptr;
    }
    if (!fromSim && h.quality >= 0) engine.Service<platform::QualitySettings>().SetLevelForRun(h.quality);
    if (!h.unsavedBanner.empty()) ShowUnsavedProgressBanner(engine, h.unsavedBanner);

    run->runner_ = std::make_unique<platform::ScenarioRunner>(engine);
    AddServicesCommands(*run->runner_, engine);
    platform::ScenarioRunner* runner = run->runner_.get();
    // The callback runs the recorded commands again and drops their answers. It holds a raw
    // pointer, so runner_ must stay alive as long as player_.
    run->player_ = std::make_unique<platform::ReplayPlayer>(engine, run->recording_, [runner](const json& c) {
        std::vector<json> ignored;
        runner->Run(c, ignored);
    });
    return run;
}

// Call this after the last frame, because Take reads the engine as it stands now. `status` is set
// on both paths.
json ReplayedRun::Finish(int& status) {
    const int frames = player_->framesPlayed();
    json answer = {{"replay", path_}, {"frames", frames}};
    // Without an end check `match` is null rather than false: nothing was found to differ.
    if (!recording_.check) {
        answer["match"] = nullptr;
        answer["note"] = "the recorded run stopped after frame " + std::to_string(frames) +
                         " without its end check (it crashed or was killed): there is nothing to compare";
        status = 3;
        return answer;
    }
    const std::vector<std::string> differences =
        ReplayCheck::Compare(*recording_.check, ReplayCheck::Take(*engine_));
    answer["match"] = differences.empty();
    if (!differences.empty()) answer["differences"] = differences;
    status = differences.empty() ? 0 : 1;
    return answer;
}

}  // namespace app
