#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The saved key-value store behind Prefs.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual std::optional<int32_t> GetInt(const std::string& key) const = 0;
    virtual std::optional<float> GetFloat(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int32_t v) = 0;
    virtual void SetFloat(const std::string& key, float v) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void EndFrame() = 0;
    virtual void Flush() = 0;
};

}  // namespace platform
