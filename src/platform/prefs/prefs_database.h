#pragma once

#include "platform/prefs/prefs_table.h"

#include <memory>
#include <string>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

using PrefsKeySet = std::unordered_set<std::string>;

// One open preferences file. Open checks that the file really is a preferences database of this version
// before anything is written to it, so a foreign or broken file is never "repaired" in place; every write
// after that goes through prepared statements with bound keys.
class PrefsDatabase {
  public:
    enum class OpenStatus {
        Ok,
        Damaged,      // not a usable preferences file: the caller moves it aside and starts over
        Unavailable,  // the file may be fine but cannot be written here (missing dir, read-only, locked)
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Unavailable;
        std::string problem;                // what was wrong, for the log
        std::unique_ptr<PrefsDatabase> db;  // set when Ok
        bool valuesRead = false;            // `into` holds the file's rows (also when Unavailable)
    };

    // Checks the file at `path` (creating it when absent or empty) and loads its rows into `into`. A row
    // with a value of the wrong type is skipped with an error naming the key. For Unavailable, `into` holds
    // whatever could still be read, so a read-only file keeps its values for the session.
    // The file is opened without following a symbolic link: a prefs.db (or -wal, -shm) that is a link is
    // reported as Damaged, so it is moved aside and whatever it points at is never written.
    static OpenResult Open(const std::string& path, PrefsTable& into);
    // Reads the rows of a file that cannot be opened for writing (a full disk, a read-only medium), touching
    // nothing on disk. False with `problem` set when even that fails.
    static bool ReadValues(const std::string& path, PrefsTable& into, std::string& problem);

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // In one transaction: empties the table if `clearFirst`, then writes each key of `keys` as `table` holds
    // it now (deleting the row when the key is gone). On failure nothing is written and `problem` says why.
    bool Commit(const PrefsTable& table, const PrefsKeySet& keys, bool clearFirst, std::string& problem);
    // Copies the write-ahead log into the main file and syncs, so the saved state also survives power loss.
    void Checkpoint();

  private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStmt {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
    using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

    PrefsDatabase(DbPtr db, std::string path);
    OpenStatus Setup(PrefsTable& into, std::string& problem, bool& valuesRead);
    // The first of the file and its companions that is a symbolic link, or empty.
    static std::string SymlinkAmong(const std::string& path);
    // Puts a copy of the file's bytes into the in-memory database `db`, read-only.
    static bool LoadCopy(const std::string& path, sqlite3* db, std::string& problem);
    bool ReadHeader(int64_t& appId, int64_t& version, int64_t& objects);
    bool SchemaMatches(std::string& problem);
    bool QuickCheck(std::string& problem);
    bool CreateSchema();
    bool Load(PrefsTable& into);
    bool Prepare(const char* sql, StmtPtr& out);
    bool Exec(const char* sql);
    bool Run(const StmtPtr& stmt);
    bool Upsert(const std::string& key, const PrefsValue& value);
    bool EraseRow(const std::string& key);
    OpenStatus Failure(std::string& problem) const;

    DbPtr db_;  // first member: closed after every statement below is finalized
    std::string path_;
    StmtPtr begin_, commit_, rollback_, upsert_, erase_, clear_;
};

}  // namespace platform
