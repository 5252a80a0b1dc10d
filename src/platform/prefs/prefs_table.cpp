/*
 * Keeps int and float values in one hash map. The typed getters share one lookup and then test the
 * stored type. The setters replace the whole value, so a key takes the type of its last successful
 * write.
 */
#include "platform/prefs/prefs_table.h"

#include "platform/log/log.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The pointer stays good while other keys are added, but not past an erase of this key or a clear.
const PrefsValue* PrefsTable::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<int32_t> PrefsTable::GetInt(std::string_view key) const {
    const PrefsValue* v = Find(key);
    if (v == nullptr) return std::nullopt;
    if (const int32_t* i = std::get_if<int32_t>(v)) return *i;
    return std::nullopt;
}

// There is no conversion between the types: after SetInt("a", 3) this gives nullopt, not 3.0.
std::optional<float> PrefsTable::GetFloat(std::string_view key) const {
    const PrefsValue* v = Find(key);
    if (v == nullptr) return std::nullopt;
    if (const float* f = std::get_if<float>(v)) return *f;
    return std::nullopt;
}

void PrefsTable::SetInt(const std::string& key, int32_t v) {
    values_.insert_or_assign(key, PrefsValue{v});
}

bool PrefsTable::SetFloat(const std::string& key, float v) {
    if (std::isnan(v)) {
        Log::Error("prefs: NaN for key '{}' is not stored; the key keeps its previous value", key);
        return false;
    }
    // The file keeps floats as SQL REAL, which has no negative zero; folding it here keeps both backends
    // alike.
    if (v == 0.0f) v = 0.0f;
    values_.insert_or_assign(key, PrefsValue{v});
    return true;
}

// The map has no stable order, so a copy is sorted; keys compare as bytes, which puts "B" before
// "a".
std::vector<std::pair<std::string, PrefsValue>> PrefsTable::SortedEntries() const {
    std::vector<std::pair<std::string, PrefsValue>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool PrefsTable::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

}  // namespace platform
