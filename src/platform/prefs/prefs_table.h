#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using PrefsValue = std::variant<int32_t, float>;

// The in-memory key/value table behind both backends. Lookups take a string_view and never allocate, since
// the game reads preferences every frame.
class PrefsTable {
  public:
    const PrefsValue* Find(std::string_view key) const;
    std::optional<int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }

    void SetInt(const std::string& key, int32_t v);
    // False (and an error in the log naming the key) for NaN, which is not stored.
    bool SetFloat(const std::string& key, float v);
    // False if the key was absent.
    bool Erase(std::string_view key);
    void Clear() { values_.clear(); }
    size_t Size() const { return values_.size(); }
    std::vector<std::pair<std::string, PrefsValue>> SortedEntries() const;

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, PrefsValue, Hash, std::equal_to<>>;

  public:
    const Map& entries() const { return values_; }

  private:
    Map values_;
};

}  // namespace platform
