/*
 * Lists scene names from the content folder and from code, and offers the lookup and joining that
 * messages about them need.
 */
#include "app/scene_names.h"

#include "app/built_in_scenes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace app {

std::vector<std::string> ContentSceneNames(const std::string& contentDir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code stands in for exceptions: a missing scenes folder gives an empty list.
    for (std::filesystem::directory_iterator it(std::filesystem::path(contentDir) / "scenes", ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the list stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> StartableSceneNames(const std::string& contentDir) {
    std::vector<std::string> names = ContentSceneNames(contentDir);
    for (const std::string& n : BuiltInSceneNameList()) {
        // A content scene with the same name as a built-in one is listed once.
        if (!ListHas(names, n)) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ListHas(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
}

}  // namespace app
