/*
 * Settles which scene a script runs in, from its first line and the --scene option, and removes
 * that line from the commands.
 */
#include "app/script_scene_header.h"

namespace app {

namespace {

// The object must hold nothing else: a command with "scene" beside another key is not a scene
// line.
bool IsSceneLine(const nlohmann::json& c) {
    return c.is_object() && c.size() == 1 && c.contains("scene");
}

}  // namespace

bool TakeSceneHeader(std::vector<nlohmann::json>& commands, const std::optional<std::string>& sceneOption,
                     std::string& scene, std::string& error) {
    std::optional<std::string> header;
    if (!commands.empty() && IsSceneLine(commands.front())) {
        const nlohmann::json& name = commands.front()["scene"];
        if (!name.is_string() || name.get<std::string>().empty()) {
            error = "the first line {\"scene\": ...} expects a scene name";
            return false;
        }
        // Copied before the erase, which destroys the element `name` refers to.
        header = name.get<std::string>();
        commands.erase(commands.begin());
    }
    // The header is already gone, so a scene line found here is misplaced or a second one.
    for (const nlohmann::json& c : commands) {
        if (IsSceneLine(c)) {
            error = "{\"scene\": " + c["scene"].dump() + "} may only be the first line of a script";
            return false;
        }
    }
    if (header && sceneOption && *header != *sceneOption) {
        error = "the script is for scene \"" + *header + "\" but --scene names \"" + *sceneOption + "\"";
        return false;
    }
    if (!header && !sceneOption) {
        error = "no scene: give --scene NAME or start the script with {\"scene\": \"Name\"}";
        return false;
    }
    scene = sceneOption ? *sceneOption : *header;
    return true;
}

}  // namespace app
