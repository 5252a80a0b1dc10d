#include "platform/prefs/sqlite_prefs_store.h"

#include "platform/log/log.h"
#include "platform/prefs/damaged_file.h"

#include <chrono>

namespace platform {

SqlitePrefsStore::SqlitePrefsStore(std::string path, SecondsClock now)
    : path_(std::move(path)), now_(std::move(now)) {
    if (!now_) {
        now_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, SecondsClock now) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, std::move(now)));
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
        std::string readProblem;
        const bool kept = opened.valuesRead || PrefsDatabase::ReadValues(path, store->table_, readProblem);
        if (kept) {
            Log::Error(
                "prefs: cannot save to {} ({}); its values are kept, progress is not saved until it can be "
                "written (retried every second while there is progress to save)",
                path, opened.problem);
        } else {
            Log::Error(
                "prefs: cannot open {} ({}) nor read it ({}); starting without saved values, progress is not "
                "saved until it can be written (retried every second while there is progress to save)",
                path, opened.problem, readProblem);
        }
        store->nextTry_ = store->now_() + kRetrySeconds;
        return store;
    }
    store->db_ = std::move(opened.db);
    return store;
}

bool SqlitePrefsStore::Reopen() {
    PrefsTable onDisk;
    PrefsDatabase::OpenResult opened = PrefsDatabase::Open(path_, onDisk);
    if (opened.status != PrefsDatabase::OpenStatus::Ok) return false;
    // What this session changed wins; everything else is as the file has it (it may hold rows that could
    // not be read at start).
    if (!clearAll_) {
        for (const auto& [key, value] : onDisk.entries()) {
            if (dirty_.count(key) != 0) continue;
            if (const int32_t* i = std::get_if<int32_t>(&value))
                table_.SetInt(key, *i);
            else
                table_.SetFloat(key, std::get<float>(value));
        }
    }
    db_ = std::move(opened.db);
    return true;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    Flush();
}

// Writes are remembered whether or not the file is open now: a file that cannot be written yet gets them
// once it can.
void SqlitePrefsStore::SetInt(const std::string& key, int32_t v) {
    table_.SetInt(key, v);
    dirty_.insert(key);
}

void SqlitePrefsStore::SetFloat(const std::string& key, float v) {
    if (table_.SetFloat(key, v)) dirty_.insert(key);
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    table_.Erase(key);
    // Marked even when absent from the table: the file may still hold a row that was skipped at load.
    dirty_.insert(key);
}

void SqlitePrefsStore::DeleteAll() {
    table_.Clear();
    dirty_.clear();
    clearAll_ = true;
}

void SqlitePrefsStore::EndFrame() {
    if (dirty_.empty() && !clearAll_) return;
    // Opening or committing on a full disk fails slowly (SQLite tries the file, the log and the index): once
    // a second is soon enough to notice that space came back.
    if (CannotSave() && now_() < nextTry_) return;
    if (!TrySave()) nextTry_ = now_() + kRetrySeconds;
}

bool SqlitePrefsStore::TrySave() {
    if (dirty_.empty() && !clearAll_) return true;
    if (!db_) {
        if (!Reopen()) return false;  // still held; said once when the store opened
        Log::Info("prefs: {} can be written again; saving resumes", path_);
    }
    std::string problem;
    if (db_->Commit(table_, dirty_, clearAll_, problem)) {
        dirty_.clear();
        clearAll_ = false;
        if (commitFailing_) Log::Info("prefs: saving to {} works again", path_);
        commitFailing_ = false;
        return true;
    }
    // The writes stay queued and go out with a later frame.
    if (!commitFailing_) Log::Error("prefs: cannot save to {}: {}; will retry", path_, problem);
    commitFailing_ = true;
    return false;
}

// Exit and pause try at once, whatever the back-off says: it may be the last chance.
void SqlitePrefsStore::Flush() {
    if (!TrySave()) nextTry_ = now_() + kRetrySeconds;
    if (db_) db_->Checkpoint();
}

}  // namespace platform
