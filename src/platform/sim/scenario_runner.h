#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class Engine;

// Drives a running engine from JSON commands, one per line, and answers in JSON (the `gridlock sim`
// protocol): frames, get, set, call, find, prefs, trace, log, load, activeScene and physics here; other
// engine parts (input, UI) add their own commands with AddCommand. Unknown commands and bad addresses answer
// {"error": ...} and the run goes on.
class ScenarioRunner {
  public:
    // Runs one command; appends zero or more answer lines.
    using Handler = std::function<void(const nlohmann::json& command, std::vector<nlohmann::json>& answers)>;

    explicit ScenarioRunner(Engine& engine);

    // `key` is the command's identifying member ("touch", "press", ...).
    void AddCommand(const std::string& key, Handler handler);

    // Checks that every non-empty line is a JSON object. On failure `error` names the first bad line
    // (1-based).
    static bool ParseScript(const std::string& text, std::vector<nlohmann::json>& commands,
                            std::string& error);

    void Run(const nlohmann::json& command, std::vector<nlohmann::json>& answers);

    // Numbers in answers are rounded to this many decimals so expected answers do not depend on float noise.
    static nlohmann::json Rounded(const nlohmann::json& value, int decimals = 4);

  private:
    void Frames(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void Get(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void Set(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void Call(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void Find(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void PrefsValue(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void TimeValue(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void Trace(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void LogLines(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    // {"physics": "stats"}: body rebuilds since the last ask, bodies, and how many of them sleep.
    void PhysicsStats(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void LoadScene(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void ActiveScene(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void ScriptedInput(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void Shown(const nlohmann::json& c, std::vector<nlohmann::json>& answers);
    void Pointer(const nlohmann::json& c, std::vector<nlohmann::json>& answers, bool down);

    Engine& engine_;
    std::map<std::string, Handler> commands_;
    uint64_t rebuildsSeen_ = 0;
};

}  // namespace platform
