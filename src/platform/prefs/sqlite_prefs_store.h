#pragma once

#include "platform/prefs/prefs_database.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_table.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Preferences saved in one SQLite file in the data dir. The whole table is loaded at open and served from
// memory, so reads see this frame's writes and never touch the file; writes are remembered per key and
// committed together in one transaction by EndFrame. A process killed mid-frame loses that frame only.
class SqlitePrefsStore final : public PrefsStore {
  public:
    // Never fails. A damaged file (or a symbolic link in its place) is reported, moved aside and replaced by
    // an empty store. A file that cannot be written (disk full, read-only) is read as it is and the store
    // keeps serving those values: writes are held in memory and EndFrame tries the file again about once a
    // second while writes are pending (Flush tries at once), so nothing reaches the disk out of order,
    // nothing is lost once it can be written, and a disk that stays full costs no file work every frame.
    //
    // `now` reads seconds on a steady clock (the system's when empty); tests pass their own.
    using SecondsClock = std::function<double()>;
    static constexpr double kRetrySeconds = 1.0;
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, SecondsClock now = {});
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<int32_t> GetInt(const std::string& key) const override { return table_.GetInt(key); }
    std::optional<float> GetFloat(const std::string& key) const override { return table_.GetFloat(key); }
    bool HasKey(const std::string& key) const override { return table_.Has(key); }
    void SetInt(const std::string& key, int32_t v) override;
    void SetFloat(const std::string& key, float v) override;
    void DeleteKey(const std::string& key) override;
    std::vector<std::pair<std::string, PrefsValue>> Entries() const override {
        return table_.SortedEntries();
    }
    void DeleteAll() override;
    void EndFrame() override;
    void Flush() override;
    bool CannotSave() const override { return db_ == nullptr || commitFailing_; }

    // False while the file is not open for writing (values then last only as long as the process unless a
    // later retry opens it).
    bool IsPersistent() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

  private:
    SqlitePrefsStore(std::string path, SecondsClock now);
    // Opens the file for writing again; on success the rows this session never touched are taken from it.
    bool Reopen();
    // Opens (if need be) and commits what is pending; false when the file could not take it.
    bool TrySave();

    std::string path_;
    PrefsTable table_;
    std::unique_ptr<PrefsDatabase> db_;
    PrefsKeySet dirty_;
    bool clearAll_ = false;
    bool commitFailing_ = false;  // reported once per run of failures, not every frame
    SecondsClock now_;
    double nextTry_ = 0;  // after a failed open or commit, EndFrame waits until then
};

}  // namespace platform
