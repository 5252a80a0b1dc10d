/*
 * Reads a JSON object of numbers into a prefs store in two passes: the first checks and collects
 * the values, the second writes them.
 */
#include "app/saved_data_preset.h"

#include "platform/prefs/prefs_store.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <variant>
#include <vector>

namespace app {

bool ApplySavedDataPreset(const std::string& path, platform::PrefsStore& store, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the saved-data preset " + path + " cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object
    // and so ends in the same message as an array would.
    const nlohmann::json preset = nlohmann::json::parse(text.str(), nullptr, false);
    if (!preset.is_object()) {
        error = "the saved-data preset " + path + " is not one JSON object of keys and numbers";
        return false;
    }
    // Everything is checked before anything is written: a bad file leaves the store as it was.
    std::vector<std::pair<std::string, std::variant<int32_t, float>>> values;
    for (const auto& [key, value] : preset.items()) {
        if (value.is_number_integer()) {
            // Read as 64 bits first, so that 3000000000 is refused by name instead of wrapping
            // into a wrong int.
            const long long v = value.get<long long>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                error = "the saved-data preset " + path + ": \"" + key + "\" does not fit a 32-bit int";
                return false;
            }
            values.emplace_back(key, static_cast<int32_t>(v));
        } else if (value.is_number_float() && std::isfinite(value.get<double>())) {
            // The way a number is written decides its type: 8 is stored as an int, 8.0 as a float.
            values.emplace_back(key, value.get<float>());
        } else {
            // Strings, booleans, null and nested values end up here.
            error = "the saved-data preset " + path + ": \"" + key + "\" must be a number";
            return false;
        }
    }
    for (const auto& [key, value] : values) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            store.SetInt(key, *i);
        } else {
            store.SetFloat(key, std::get<float>(value));
        }
    }
    return true;
}

}  // namespace app
