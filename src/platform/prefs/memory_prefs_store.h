#pragma once

#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_table.h"

namespace platform {

// Preferences that live only as long as the process: tests, tools, and the fallback when no file can be
// written.
class MemoryPrefsStore final : public PrefsStore {
  public:
    std::optional<int32_t> GetInt(const std::string& key) const override { return table_.GetInt(key); }
    std::optional<float> GetFloat(const std::string& key) const override { return table_.GetFloat(key); }
    bool HasKey(const std::string& key) const override { return table_.Has(key); }
    void SetInt(const std::string& key, int32_t v) override { table_.SetInt(key, v); }
    void SetFloat(const std::string& key, float v) override { table_.SetFloat(key, v); }
    void DeleteKey(const std::string& key) override { table_.Erase(key); }
    std::vector<std::pair<std::string, PrefsValue>> Entries() const override {
        return table_.SortedEntries();
    }
    void DeleteAll() override { table_.Clear(); }
    void EndFrame() override {}
    void Flush() override {}

  private:
    PrefsTable table_;
};

}  // namespace platform
