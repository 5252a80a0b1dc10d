/*
 * Builds the 32 layer names and a symmetric collision matrix, starting from five names with every
 * pair colliding and then applying a JSON file on top. The text is read in the order names,
 * ignored pairs, exclusive lists, because the last two find their layers by name. Mistakes are
 * appended to the caller's error list and skipped while valid entries are kept, so a partly wrong
 * file still takes effect. Loading only clears matrix bits, so a second load into the same table
 * does not bring pairs back.
 */
#include "platform/physics/layer_table.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

LayerTable::LayerTable() {
    // Bit b of masks_[a] says whether a meets b, so all ones lets every pair collide, a layer with
    // itself included.
    masks_.fill(0xffffffffu);
    const char* builtIn[] = {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI"};
    for (size_t i = 0; i < std::size(builtIn); ++i) names_[i] = builtIn[i];
}

LayerTable::LayerTable(Engine& engine) : LayerTable() {
    const std::string path = engine.config().contentDir + "/layers.json";
    // The error_code overload reports failure by returning false instead of throwing, so a path
    // that cannot be examined is treated like a missing file and the defaults stand.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::vector<std::string> errors;
    LoadFile(path, errors);
    for (const std::string& e : errors) Log::Error("{}", e);
}

bool LayerTable::LoadFile(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadJson(text.str(), path, errors);
}

bool LayerTable::LoadJson(std::string_view text, const std::string& fileName,
                          std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success is judged by whether this call added
    // to it.
    const size_t before = errors.size();
    // The false argument turns off parse exceptions; bad text comes back as a discarded value,
    // tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(fileName + ": expected a JSON object with \"layers\" and \"ignore\"");
        return false;
    }
    if (doc.contains("layers")) {
        const auto& layers = doc["layers"];
        if (!layers.is_array() || layers.size() > 32) {
            errors.push_back(fileName + ": /layers: expected an array of at most 32 names");
        } else {
            for (size_t i = 0; i < layers.size(); ++i) {
                if (!layers[i].is_string()) {
                    errors.push_back(fileName + ": /layers/" + std::to_string(i) + ": expected a name");
                    continue;
                }
                const std::string name = layers[i].get<std::string>();
                // Names must stay unique because NameToLayer returns the lowest match, which would
                // hide the higher layer. Repeating a name in its own slot, such as "Default" at 0,
                // is accepted.
                if (!name.empty() && NameToLayer(name) >= 0 && NameToLayer(name) != static_cast<int>(i)) {
                    errors.push_back(fileName + ": /layers/" + std::to_string(i) + ": \"" + name +
                                     "\" is already layer " + std::to_string(NameToLayer(name)));
                    continue;
                }
                names_[i] = name;
            }
        }
    }
    if (doc.contains("ignore")) {
        const auto& ignore = doc["ignore"];
        if (!ignore.is_array()) {
            errors.push_back(fileName + ": /ignore: expected an array of [layer, layer] pairs");
        } else {
            for (size_t i = 0; i < ignore.size(); ++i) {
                const std::string where = fileName + ": /ignore/" + std::to_string(i);
                const auto& pair = ignore[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    errors.push_back(where + ": expected a pair of layer names");
                    continue;
                }
                const int a = NameToLayer(pair[0].get<std::string>());
                const int b = NameToLayer(pair[1].get<std::string>());
                if (a < 0 || b < 0) {
                    errors.push_back(where + ": unknown layer \"" + pair[a < 0 ? 0 : 1].get<std::string>() +
                                     "\"");
                    continue;
                }
                // A pair may name one layer twice, which stops that layer from meeting itself.
                SetCollide(a, b, false);
            }
        }
    }
    if (doc.contains("only")) ReadOnly(doc["only"], fileName, errors);
    for (const auto& [key, value] : doc.items()) {
        if (key != "layers" && key != "ignore" && key != "only")
            errors.push_back(fileName + ": /" + key + ": unknown key");
    }
    return errors.size() == before;
}

// {"Detector": ["Car", "NPC"]}: the layer meets the layers listed and no other. A listed pair keeps what the
// rest of the file says of it, so two "only" lists that leave each other out keep their layers apart.
void LayerTable::ReadOnly(const nlohmann::json& only, const std::string& fileName,
                          std::vector<std::string>& errors) {
    if (!only.is_object()) {
        errors.push_back(fileName + ": /only: expected an object of layer name: [layer names]");
        return;
    }
    for (const auto& [name, list] : only.items()) {
        const std::string where = fileName + ": /only/" + name;
        const int layer = NameToLayer(name);
        if (layer < 0) {
            errors.push_back(where + ": unknown layer \"" + name + "\"");
            continue;
        }
        if (!list.is_array()) {
            errors.push_back(where + ": expected an array of layer names");
            continue;
        }
        uint32_t keep = 0;
        // Reading goes on after a bad entry so that each one is reported, and the flag then drops
        // the list before the matrix is touched.
        bool readable = true;
        for (size_t i = 0; i < list.size(); ++i) {
            const int other = list[i].is_string() ? NameToLayer(list[i].get<std::string>()) : -1;
            if (other < 0) {
                errors.push_back(where + "/" + std::to_string(i) + ": expected a known layer name");
                readable = false;
                continue;
            }
            keep |= 1u << other;
        }
        // A list with a mistake in it is left out whole: half a list would cut pairs the author meant to
        // keep.
        if (!readable) continue;
        // With the built-in names, a list of "Default" and "Water" gives keep = 0b1001, so bits 0
        // and 3 are left as they are and the other 30 are cleared. The layer itself is among those
        // cut unless it is listed, and an empty list cuts all 32.
        for (int other = 0; other < 32; ++other) {
            if (!((keep >> other) & 1u)) SetCollide(layer, other, false);
        }
    }
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    // The result is a reference, so an out-of-range layer needs a string that outlives the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[static_cast<size_t>(layer)] : none;
}

void LayerTable::SetCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto set = [&](int x, int y) {
        if (collide) {
            masks_[static_cast<size_t>(x)] |= 1u << y;
        } else {
            masks_[static_cast<size_t>(x)] &= ~(1u << y);
        }
    };
    set(a, b);
    set(b, a);
}

}  // namespace platform
