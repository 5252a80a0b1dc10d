#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads fields of a JSON document while collecting every problem as "<file>: <path>: <message>", so a
// content author sees all mistakes of a file at once instead of the first only.
class JsonChecker {
  public:
    using Json = nlohmann::json;

    JsonChecker(std::string file, std::vector<std::string>& errors)
        : file_(std::move(file)), errors_(errors) {}

    void Error(const std::string& path, const std::string& message);
    size_t errorCount() const { return count_; }

    // Flags every key of `object` that is not listed (a misspelt field must not be silently ignored).
    void AllowOnly(const Json& object, const std::string& path, std::initializer_list<std::string_view> keys);
    bool ExpectObject(const Json& value, const std::string& path);
    // A required array (an error when missing or not an array); nullptr on error.
    const Json* RequireArray(const Json& object, const std::string& path, const char* key);
    // An optional array; nullptr when missing (and an error when present but not an array).
    const Json* OptionalArray(const Json& object, const std::string& path, const char* key);

    std::optional<std::string> RequireString(const Json& object, const std::string& path, const char* key);
    std::optional<float> RequireNumber(const Json& object, const std::string& path, const char* key);
    float OptionalNumber(const Json& object, const std::string& path, const char* key, float fallback);
    bool OptionalBool(const Json& object, const std::string& path, const char* key, bool fallback);

    static std::string Join(const std::string& path, std::string_view key);
    static std::string Index(const std::string& path, size_t index);

  private:
    std::string file_;
    std::vector<std::string>& errors_;
    size_t count_ = 0;
};

}  // namespace platform
