// libFuzzer target for the scenario runner: the input is a script (JSON lines) parsed as `gridlock sim`
// parses it and run against a loaded scene, every answer written out as `gridlock sim` writes it. A first
// line {"scene": "Name"} picks one of the labs (as the scenario scripts do); "frames" is held to a few per
// command so an input cannot buy a long run.
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_document.h"
#include "platform/scene/scene_manager.h"
#include "platform/sim/scenario_runner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMaxFramesPerCommand = 5;

struct World {
    platform::MemoryPrefsStore prefs;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::ScenarioRunner> runner;
    std::string scene;
};

World& TheWorld() {
    static World world;
    return world;
}

void Enter(World& w, const std::string& scene) {
    if (w.scene == scene && w.engine) return;
    w.runner.reset();
    w.engine.reset();  // engines nest: the old one must be gone before the next starts
    w.engine = std::make_unique<platform::Engine>(platform::EngineConfig{GRIDLOCK_CONTENT_DIR, 1});
    w.engine->SetPrefs(&w.prefs);
    w.engine->Service<platform::SceneManager>().LoadSceneNow(scene);
    w.runner = std::make_unique<platform::ScenarioRunner>(*w.engine);
    w.scene = scene;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<nlohmann::json> commands;
    std::string error;
    if (!platform::ScenarioRunner::ParseScript(text, commands, error)) {
        (void)platform::DumpJson(nlohmann::json{{"error", error}});
        return 0;
    }
    std::string scene = "Sandbox";
    static const char* const kScenes[] = {"Sandbox", "Street Lab", "Character Lab", "Weapons Lab", "Car Lab"};
    if (!commands.empty() && commands.front().contains("scene") && commands.front()["scene"].is_string()) {
        for (const char* s : kScenes) {
            if (commands.front()["scene"].get<std::string>() == s) scene = s;
        }
        commands.erase(commands.begin());
    }
    World& w = TheWorld();
    Enter(w, scene);
    std::vector<nlohmann::json> answers;
    for (nlohmann::json& command : commands) {
        if (auto frames = command.find("frames"); frames != command.end() && frames->is_number_integer() &&
                                                  frames->get<int64_t>() > kMaxFramesPerCommand)
            *frames = kMaxFramesPerCommand;
        answers.clear();
        w.runner->Run(command, answers);
        for (const auto& a : answers) (void)platform::DumpJson(a);
    }
    return 0;
}
