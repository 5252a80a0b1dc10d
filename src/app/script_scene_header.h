#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace app {

// Every scenario file starts with {"scene": "Name"}, the scene it was written for. The line chooses the scene
// when --scene is absent, agrees with it when present, and is taken off the script so it is never answered as
// an unknown command. False with `error` set when the two disagree, when neither names a scene, or when a
// scene line stands anywhere but first (a script cannot change scenes halfway).
bool TakeSceneHeader(std::vector<nlohmann::json>& commands, const std::optional<std::string>& sceneOption,
                     std::string& scene, std::string& error);

}  // namespace app
