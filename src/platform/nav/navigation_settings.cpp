/*
 * Reads navigation settings from JSON over a set of defaults and hands them to the asset system.
 * LoadFile gives up only when there is no JSON to read; other problems are added to the error list
 * and reading goes on. LoadNavigationAsset wraps the result for the asset registry, so a file with
 * bad values still yields a usable asset.
 */
#include "platform/nav/navigation_settings.h"

#include "platform/scene/asset_database.h"

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace platform {
namespace {

// Both ends are allowed values.
struct Limits {
    double min;
    double max;
};

// Leaves out untouched unless the value is a number within the limits, so the caller must put the
// default there first.
template <class T>
void ReadNumber(const nlohmann::json& json, const std::string& file, const char* key, Limits limits, T& out,
                std::vector<std::string>& errors) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_number()) {
        errors.push_back(file + ": /" + key + ": expected a number, found " + it->type_name());
        return;
    }
    const double value = it->get<double>();
    if (!(value >= limits.min && value <= limits.max)) {
        errors.push_back(fmt::format("{}: /{}: expected a value in {}..{}, found {}; keeping {}", file, key,
                                     limits.min, limits.max, value, out));
        return;
    }
    // The range was checked on the double, so the conversion fits. For the integer tileSize a
    // fraction is cut off: 64.7 becomes 64.
    out = static_cast<T>(value);
}

std::shared_ptr<const void> LoadNavigationAsset(const std::string& contentDir, const std::string& name,
                                                std::vector<std::string>& errors) {
    auto settings = NavigationSettings::LoadFile(contentDir + "/" + name + ".json", errors);
    if (!settings) return nullptr;
    // The type is erased, but the shared_ptr still destroys it as NavigationSettings.
    return std::make_shared<const NavigationSettings>(*settings);
}

}  // namespace

std::optional<NavigationSettings> NavigationSettings::LoadFile(const std::string& path,
                                                               std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot open the file");
        return std::nullopt;
    }
    // The false turns exceptions off, so broken text comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        errors.push_back(path + ": not valid JSON");
        return std::nullopt;
    }
    NavigationSettings s;
    if (!json.is_object()) {
        errors.push_back(path + ": expected an object of navigation settings, found " +
                         std::string(json.type_name()));
        return s;
    }
    ReadNumber(json, path, "agentRadius", {0.01, 10}, s.agentRadius, errors);
    ReadNumber(json, path, "agentHeight", {0.1, 20}, s.agentHeight, errors);
    ReadNumber(json, path, "agentMaxClimb", {0, 10}, s.agentMaxClimb, errors);
    ReadNumber(json, path, "agentMaxSlope", {0, 89}, s.agentMaxSlope, errors);
    ReadNumber(json, path, "cellSize", {0.02, 2}, s.cellSize, errors);
    ReadNumber(json, path, "cellHeight", {0.01, 2}, s.cellHeight, errors);
    ReadNumber(json, path, "tileSize", {16, 512}, s.tileSize, errors);
    // Must list the same keys as the ReadNumber calls above; a key read there but absent here
    // would take effect and still be reported as unknown.
    static const char* const kKeys[] = {"agentRadius", "agentHeight", "agentMaxClimb", "agentMaxSlope",
                                        "cellSize",    "cellHeight",  "tileSize"};
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) errors.push_back(path + ": /" + key + ": unknown navigation setting");
    }
    return s;
}

}  // namespace platform

// The same kind string as in AssetTraits<NavigationSettings>.
GRIDLOCK_REGISTER_ASSET_KIND("navigation", &platform::LoadNavigationAsset);
