#include "platform/prefs/sqlite_prefs_store.h"

#include "platform/log/log.h"
#include "platform/prefs/damaged_file.h"

namespace platform {

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
    PrefsDatabase::OpenResult opened = PrefsDatabase::Open(path, store->table_);
    if (opened.status == PrefsDatabase::OpenStatus::Damaged) {
        std::string aside, error;
        if (!MoveDamagedFileAside(path, aside, error)) {
            Log::Error(
                "prefs: {} is damaged ({}) and could not be moved aside ({}); preferences are not saved "
                "this session",
                path, opened.problem, error);
            return store;
        }
        Log::Error("prefs: {} is damaged ({}); moved it aside to {} and started with empty preferences", path,
                   opened.problem, aside);
        opened = PrefsDatabase::Open(path, store->table_);
    }
    if (opened.status != PrefsDatabase::OpenStatus::Ok) {
        Log::Error("prefs: cannot save preferences to {} ({}); they are kept in memory for this session",
                   path, opened.problem);
        return store;
    }
    store->db_ = std::move(opened.db);
    return store;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    Flush();
}

void SqlitePrefsStore::SetInt(const std::string& key, int32_t v) {
    table_.SetInt(key, v);
    if (db_) dirty_.insert(key);
}

void SqlitePrefsStore::SetFloat(const std::string& key, float v) {
    if (table_.SetFloat(key, v) && db_) dirty_.insert(key);
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    table_.Erase(key);
    // Marked even when absent from the table: the file may still hold a row that was skipped at load.
    if (db_) dirty_.insert(key);
}

void SqlitePrefsStore::DeleteAll() {
    table_.Clear();
    dirty_.clear();
    clearAll_ = db_ != nullptr;
}

void SqlitePrefsStore::EndFrame() {
    if (!db_ || (dirty_.empty() && !clearAll_)) return;
    std::string problem;
    if (db_->Commit(table_, dirty_, clearAll_, problem)) {
        dirty_.clear();
        clearAll_ = false;
        if (commitFailing_) Log::Info("prefs: saving to {} works again", path_);
        commitFailing_ = false;
        return;
    }
    // The writes stay queued and go out with a later frame.
    if (!commitFailing_) Log::Error("prefs: cannot save to {}: {}; will retry", path_, problem);
    commitFailing_ = true;
}

void SqlitePrefsStore::Flush() {
    EndFrame();
    if (db_) db_->Checkpoint();
}

}  // namespace platform
