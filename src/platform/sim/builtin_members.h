#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform {

class GameObject;

// The Transform and GameObject members the scenario runner reads and writes. False with `error` set when the
// member does not exist or cannot be written.
bool GetBuiltinMember(GameObject& object, const std::string& component, const std::string& member,
                      nlohmann::json& value, std::string& error);
bool SetBuiltinMember(GameObject& object, const std::string& component, const std::string& member,
                      const nlohmann::json& value, std::string& error);

}  // namespace platform
