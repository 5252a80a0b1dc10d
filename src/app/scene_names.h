#pragma once

#include <string>
#include <vector>

namespace app {

// Every content/scenes/<name>.json of `contentDir`, sorted. Names are matched exactly (case and spaces
// included), so lists show them exactly as a user must type them.
std::vector<std::string> ContentSceneNames(const std::string& contentDir);
// What `gridlock play` can start: the content scenes and the ones built in code.
std::vector<std::string> StartableSceneNames(const std::string& contentDir);

bool ListHas(const std::vector<std::string>& names, const std::string& name);
// "Car Lab, Sandbox, ..." for a message.
std::string JoinedNames(const std::vector<std::string>& names);

}  // namespace app
