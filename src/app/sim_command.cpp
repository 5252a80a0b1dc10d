#include "app/sim_command.h"

#include "app/command_line.h"
#include "app/replay_check.h"
#include "app/replayed_run.h"
#include "app/saved_data_preset.h"
#include "app/scene_names.h"
#include "app/script_scene_header.h"
#include "app/services_setup.h"
#include "app/sim_screenshots.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/render/quality_settings.h"
#include "platform/replay/replay_player.h"
#include "platform/replay/replay_recorder.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_document.h"
#include "platform/scene/scene_manager.h"
#include "platform/sim/scenario_runner.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace app {

namespace {

int Fail(const std::string& message, int code) {
    // The message may carry a file name or script text that is not UTF-8; the answer is JSON all the same.
    std::cout << platform::DumpJson(nlohmann::json{{"error", message}}) << std::endl;
    std::cerr << "gridlock sim: " << message << "\n";
    return code;
}

// Commands that change the game other than through its input: a recording keeps them, in order between
// the frames, and a replay runs them again. Input commands reach the recording through the input service,
// frames through the engine; the rest only read. The runner takes an object's first command key in key
// order, and so does this.
bool ChangesTheGame(const nlohmann::json& command) {
    static const std::vector<std::string> changing = {"call", "load", "press", "release", "resume", "set"};
    static const std::vector<std::string> other = {
        "activeScene", "ads",  "analytics", "browser", "find",    "frames", "get",
        "hold",        "key",  "log",       "pad",     "physics", "prefs",  "screenshot",
        "stick",       "tilt", "time",      "touch",   "trace",   "usage"};
    for (auto it = command.begin(); it != command.end(); ++it) {
        if (std::find(changing.begin(), changing.end(), it.key()) != changing.end()) return true;
        if (std::find(other.begin(), other.end(), it.key()) != other.end()) return false;
    }
    return false;
}

// `gridlock sim --replay FILE`: plays a recording headless and says whether it ends as the recorded run did.
int RunSimReplay(const CommandLine& cl) {
    for (const char* other :
         {"script", "scene", "seed", "prefs", "preset", "quality", "size", "screenshots", "record"}) {
        if (cl.Has(other))
            return Fail(
                std::string("--replay plays the recording's own run: --") + other + " does not go with it",
                2);
    }
    platform::Log::SetConsoleEnabled(false);
    std::string error;
    auto run = ReplayedRun::Open(*cl.Get("replay"), cl.Get("content").value_or(""),
                                 cl.Get("data-dir").value_or(""), error);
    if (!run) return Fail(error, 2);
    while (run->player().PlayFrame()) {
    }
    int status = 0;
    std::cout << platform::DumpJson(run->Finish(status)) << std::endl;
    return status;
}

}  // namespace

int RunSimCommand(int argc, char** argv, int first) {
    CommandLine cl;
    std::string error;
    if (!cl.Parse(argc, argv, first, {"interactive"},
                  {"scene", "prefs", "preset", "seed", "script", "content", "screenshots", "size", "data-dir",
                   "quality", "nav-cache", "record", "replay"},
                  error))
        return Fail(error, 2);
    if (cl.Has("replay")) return RunSimReplay(cl);
    if (!cl.Has("script"))
        return Fail(
            "usage: gridlock sim [--scene NAME] --script FILE|- [--interactive] [--screenshots DIR] [--size "
            "WxH] [--data-dir DIR] [--nav-cache DIR] [--record FILE]\n"
            "       gridlock sim --replay FILE [--content DIR] [--data-dir DIR]",
            2);
    // --interactive answers each line of standard input as it arrives, so that a tool can decide its next
    // input from what the run answered (a recorder that steers a car by where it got to).
    const bool interactive = cl.Has("interactive");
    long long seed = 1;
    if (!cl.GetInt("seed", 1, 1LL << 62, seed, error)) return Fail(error, 2);

    std::string text;
    const std::string scriptPath = *cl.Get("script");
    if (interactive && scriptPath != "-")
        return Fail("--interactive reads its script from standard input", 2);
    if (interactive) {
        // Only the scene line is read before the scene loads; the rest is read, run and answered a line at
        // a time below.
        std::getline(std::cin, text);
    } else if (scriptPath == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
    } else {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return Fail("the script " + scriptPath + " cannot be read", 2);
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    std::vector<nlohmann::json> commands;
    if (!platform::ScenarioRunner::ParseScript(text, commands, error)) return Fail(error, 2);
    std::string sceneName;
    if (!TakeSceneHeader(commands, cl.Get("scene"), sceneName, error)) return Fail(error, 2);

    // Answers go to stdout; the log is read with {"log": true}.
    platform::Log::SetConsoleEnabled(false);
    platform::EngineConfig config;
    config.seed = static_cast<uint64_t>(seed);
    if (auto content = cl.Get("content")) config.contentDir = *content;
    // The screen the run lays its UI out for (and draws its screenshots at): a phone's 2340x1080, say.
    if (auto size = cl.Get("size")) {
        const size_t x = size->find('x');
        int width = 0, height = 0;
        const auto number = [](std::string_view text, int& out) {
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            return ec == std::errc() && end == text.data() + text.size() && out >= 16 && out <= 16384;
        };
        if (x == std::string::npos || !number(std::string_view(*size).substr(0, x), width) ||
            !number(std::string_view(*size).substr(x + 1), height))
            return Fail("--size wants WIDTHxHEIGHT in pixels (16..16384), got " + *size, 2);
        config.screenWidth = width;
        config.screenHeight = height;
    }
    // The store outlives the engine, which commits into it when it shuts down.
    std::unique_ptr<platform::PrefsStore> prefs;
    if (auto file = cl.Get("prefs")) {
        prefs = platform::SqlitePrefsStore::Open(*file);
    } else {
        prefs = std::make_unique<platform::MemoryPrefsStore>();
    }
    if (auto preset = cl.Get("preset")) {
        if (!ApplySavedDataPreset(*preset, *prefs, error)) return Fail(error, 2);
    }
    // --quality Low|Medium|High: the graphics level the screenshots are drawn at (as gridlock play's).
    int quality = -1;
    if (auto level = cl.Get("quality")) {
        const auto& names = platform::QualitySettings::names();
        const auto named = std::find(names.begin(), names.end(), *level);
        if (named == names.end()) return Fail("--quality wants Low, Medium or High, got " + *level, 2);
        quality = static_cast<int>(named - names.begin());
    }
    const std::string dataDir = cl.Get("data-dir") ? *cl.Get("data-dir") : std::string();
    // Baked navigation meshes, as the game keeps them: a file per hash of the scene's geometry and the bake
    // settings, so a changed scene bakes anew and an unchanged one loads in milliseconds instead of seconds.
    if (auto cache = cl.Get("nav-cache")) {
        config.navMeshCacheDirectory = *cache;
    } else if (!dataDir.empty()) {
        config.navMeshCacheDirectory = dataDir + "/navmesh";
    }
    platform::Engine engine(config);
    if (quality >= 0) engine.Service<platform::QualitySettings>().SetLevel(quality);
    engine.SetPrefs(prefs.get());
    ConnectServices(engine, dataDir, false);
    auto& scenes = engine.Service<platform::SceneManager>();
    // The runner plays content scenes only (the ones built in code are pictures for the renderer).
    if (const auto names = ContentSceneNames(engine.config().contentDir); !ListHas(names, sceneName))
        return Fail("there is no scene \"" + sceneName + "\"; the scenes are: " + JoinedNames(names), 1);
    // Recording starts before the scene loads: what its objects draw from the seed on waking is the run's.
    std::unique_ptr<platform::ReplayRecorder> recorder;
    if (auto file = cl.Get("record")) {
        recorder = std::make_unique<platform::ReplayRecorder>(engine);
        if (!recorder->Start(*file, MakeReplayHeader("sim", sceneName, engine, *prefs, quality, ""), error))
            return Fail(error, 2);
    }
    if (!scenes.LoadSceneNow(sceneName)) {
        std::string all;
        for (const auto& m : scenes.lastErrors()) all += (all.empty() ? "" : "; ") + m;
        return Fail("the scene cannot be loaded: " + all, 1);
    }
    platform::ScenarioRunner runner(engine);
    AddServicesCommands(runner, engine);
    std::unique_ptr<SimScreenshots> screenshots;
    if (auto dir = cl.Get("screenshots")) {
        screenshots = SimScreenshots::Open(*dir, engine, error);
        if (!screenshots) return Fail(error, 2);
        screenshots->AddCommandTo(runner);
    }
    std::vector<nlohmann::json> answers;
    const auto run = [&](const nlohmann::json& command) {
        const bool recorded = recorder && ChangesTheGame(command);
        if (recorded) recorder->BeginCommand(command);
        runner.Run(command, answers);
        if (recorded) recorder->EndCommand();
    };
    if (interactive) {
        // A bad line is answered and the run goes on: there is no whole script to refuse.
        for (std::string line; std::getline(std::cin, line);) {
            std::vector<nlohmann::json> parsed;
            answers.clear();
            if (!platform::ScenarioRunner::ParseScript(line, parsed, error)) {
                answers.push_back(nlohmann::json{{"error", error}});
            } else if (!parsed.empty() && parsed.front().contains("scene")) {
                answers.push_back(nlohmann::json{{"error", "the scene line comes first, once"}});
            } else {
                for (const auto& command : parsed) run(command);
            }
            for (const auto& a : answers) std::cout << platform::DumpJson(a) << "\n";
            std::cout.flush();
        }
    }
    for (const auto& command : commands) {
        answers.clear();
        run(command);
        for (const auto& a : answers) std::cout << platform::DumpJson(a) << "\n";
    }
    std::cout.flush();
    if (recorder) recorder->Finish(ReplayCheck::Take(engine));
    engine.Shutdown();
    return 0;
}

}  // namespace app
