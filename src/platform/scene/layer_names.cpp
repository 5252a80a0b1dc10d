/*
 * Translates between layer names and indices using a content directory's layers.json. Both lookups
 * go through NamesFor, which reads the file on first use and keeps the result in a static map, so
 * later edits to the file are not seen. A missing or malformed file is remembered too, as
 * "Default" at index 0 and empty names elsewhere.
 */
#include "platform/scene/layer_names.h"

#include "platform/log/log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <map>

namespace platform {
namespace {

using Names = std::array<std::string, 32>;

const Names& NamesFor(const std::string& contentDir) {
    static std::map<std::string, Names> cache;
    auto it = cache.find(contentDir);
    if (it != cache.end()) return it->second;
    Names names;
    names[0] = "Default";
    const std::string file = contentDir + "/layers.json";
    std::ifstream in(file);
    if (in) {
        // With exceptions off, bad syntax yields a discarded value that is_object() rejects.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        const nlohmann::json* list = doc.is_object() && doc.contains("layers") ? &doc["layers"] : nullptr;
        if (!list || !list->is_array()) {
            Log::Error("{}: /layers: expected a list of up to 32 layer names", file);
        } else {
            for (size_t i = 0; i < list->size() && i < 32; ++i) {
                // A non-string entry keeps its slot's earlier name and shifts nothing: in ["A", 5,
                // "B"], B is layer 2.
                if ((*list)[i].is_string()) names[i] = (*list)[i].get<std::string>();
            }
        }
    }
    return cache.emplace(contentDir, names).first->second;
}

}  // namespace

int LayerIndexByName(const std::string& contentDir, std::string_view name) {
    const Names& names = NamesFor(contentDir);
    for (int i = 0; i < 32; ++i) {
        // Unnamed slots are skipped, so an empty name gives -1.
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerNameByIndex(const std::string& contentDir, int index) {
    if (index < 0 || index > 31) return {};
    return NamesFor(contentDir)[static_cast<size_t>(index)];
}

}  // namespace platform
