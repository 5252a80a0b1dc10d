/*
 * Opens, checks, reads and writes a SQLite file of int and float preferences. Open turns away
 * links and directories, then Setup identifies the file by its header, checks its columns and
 * contents, loads the rows and last prepares the statements that Commit runs in one transaction.
 * ReadValues is a separate path that only fetches values, with an in-memory copy as its second
 * attempt. Both paths share ReadHeader, SchemaMatches and Load, and Failure sorts SQLite errors
 * into Damaged and Unavailable. Commit needs those prepared statements, so a database is handed
 * out only with status Ok.
 */
#include "platform/prefs/prefs_database.h"

#include "platform/log/log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace platform {
namespace {

// "GLPF" in the file header tells our preferences apart from any other SQLite database.
constexpr int64_t kApplicationId = 0x474C5046;
// Raising this makes Setup report existing files as Damaged and ReadValues refuse them, as there
// is no migration step.
constexpr int64_t kSchemaVersion = 1;
// This is the text SchemaMatches builds from the table, compared as a whole, so column order and
// type spelling count. It must change together with the CREATE TABLE in CreateSchema.
constexpr const char* kColumns = "key TEXT PK, kind INTEGER, ivalue INTEGER, fvalue REAL";
// These numbers are stored in the kind column of each row, so changing them changes how existing
// files are read.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
// Short, so that a second running game holding the lock stalls a frame end only briefly; it is retried.
constexpr int kBusyTimeoutMs = 20;
// A preferences file holds a few dozen keys; a copy larger than this is not read into memory.
constexpr size_t kMaxCopyBytes = 64u << 20;

}  // namespace

void PrefsDatabase::CloseDb::operator()(sqlite3* db) const {
    // The v2 close accepts a connection with statements still open and finishes once they are
    // finalized, so the order in which the members are destroyed does not matter.
    sqlite3_close_v2(db);
}
void PrefsDatabase::FinalizeStmt::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

PrefsDatabase::PrefsDatabase(DbPtr db, std::string path) : db_(std::move(db)), path_(std::move(path)) {}
PrefsDatabase::~PrefsDatabase() = default;

// On Damaged the caller's table is untouched. On Unavailable it may receive values without a
// database, and valuesRead tells whether they are complete.
PrefsDatabase::OpenResult PrefsDatabase::Open(const std::string& path, PrefsTable& into) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link beside the file (-wal, -shm, -journal) is never one of ours and would be written through; the
    // link alone goes, the player's file stays.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string companion = path + suffix;
        // A companion that does not exist has the status not_found, which is no symlink, so it is
        // skipped.
        if (!fs::is_symlink(fs::symlink_status(companion, ec))) continue;
        if (!fs::remove(companion, ec))
            return {OpenStatus::Damaged, companion + " is a symbolic link and cannot be removed", nullptr};
        Log::Error("prefs: {} was a symbolic link, not a file of this game; removed the link", companion);
    }
    if (fs::is_symlink(fs::symlink_status(path, ec)))
        return {OpenStatus::Damaged, "it is a symbolic link, not a file of this game", nullptr};
    if (fs::is_directory(path, ec)) return {OpenStatus::Damaged, "it is a directory, not a file", nullptr};
    // Taken before the open, because SQLITE_OPEN_CREATE may create the file. A failed open then
    // means Damaged for a file that was there and Unavailable for one that was not.
    const bool existed = fs::exists(fs::symlink_status(path, ec));

    sqlite3* raw = nullptr;
    // NOFOLLOW closes the gap between the check above and the open.
    const int rc = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Owned before rc is looked at, since SQLite usually returns a handle even for a failed open
    // and it has to be closed. The handle is null only when it could not be allocated, hence the
    // sqlite3_errstr branch.
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        const std::string problem = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return {existed ? OpenStatus::Damaged : OpenStatus::Unavailable, problem, nullptr};
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint or delete a -wal next to it: a damaged
    // file is kept aside exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase(std::move(db), path));
    OpenResult result;
    PrefsTable loaded;
    result.status = self->Setup(loaded, result.problem, result.valuesRead);
    // A read-only file ends here as Unavailable with its values loaded, so they can still be used
    // although nothing can be saved.
    if (result.status != OpenStatus::Damaged) into = std::move(loaded);
    // With any other status self is destroyed on return, which closes the connection.
    if (result.status == OpenStatus::Ok) result.db = std::move(self);
    return result;
}

// Replaces `into` only after a complete load. The text in problem counts only when the result is
// false, because a failed first attempt may leave its message behind when the second succeeds.
bool PrefsDatabase::ReadValues(const std::string& path, PrefsTable& into, std::string& problem) {
    if (const std::string link = SymlinkAmong(path); !link.empty()) {
        problem = link + " is a symbolic link";
        return false;
    }
    // First as a reader of the file itself, which also sees frames committed to the write-ahead log. Where
    // even that needs space (the log's index is made by writing to it), a copy of the main file as it was
    // last checkpointed is read in memory.
    for (const bool inMemory : {false, true}) {
        sqlite3* raw = nullptr;
        const int rc = inMemory ? sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr)
                                : sqlite3_open_v2(path.c_str(), &raw,
                                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
        DbPtr db(raw);
        // In this loop `continue` marks failures the in-memory copy may get around, such as an
        // open or read error. A wrong header or schema returns at once.
        if (rc != SQLITE_OK) {
            problem = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            continue;
        }
        if (inMemory && !LoadCopy(path, raw, problem)) return false;
        PrefsDatabase reader(std::move(db), path);
        int64_t appId = 0, version = 0, objects = 0;
        PrefsTable rows;
        if (!reader.ReadHeader(appId, version, objects)) {
            problem = sqlite3_errmsg(reader.db_.get());
            continue;
        }
        // `into` stays as it was here, although the result is true.
        if (appId == 0 && version == 0 && objects == 0) return true;  // empty: nothing to keep
        if (appId != kApplicationId || version != kSchemaVersion) {
            problem = "not a preferences database of this version";
            return false;
        }
        if (!reader.SchemaMatches(problem)) return false;
        if (!reader.Load(rows)) {
            problem = sqlite3_errmsg(reader.db_.get());
            continue;
        }
        into = std::move(rows);
        return true;
    }
    return false;
}

// Fills the empty in-memory database behind db with the bytes of the main file; frames that are
// only in the write-ahead log are not included.
bool PrefsDatabase::LoadCopy(const std::string& path, sqlite3* db, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened sets the fail bit without the end-of-file bit. Without this
    // test it would pass for an empty file and ReadValues would report success.
    if (!in && !in.eof()) {
        problem = "cannot be read";
        return false;
    }
    // The in-memory database is left empty, which ReadValues then takes as nothing to keep.
    if (bytes.empty()) return true;
    if (bytes.size() > kMaxCopyBytes) {
        problem = fmt::format("{} bytes is too large for a preferences file", bytes.size());
        return false;
    }
    // Bytes 18 and 19 say "write-ahead log"; the copy has none, so it is read as a plain database.
    if (bytes.size() >= 100 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
    // Must come from SQLite's own allocator, because SQLITE_DESERIALIZE_FREEONCLOSE makes SQLite
    // release it with sqlite3_free.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (copy == nullptr) {
        problem = "out of memory";
        return false;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    // The buffer belongs to SQLite from this call on, even if the call fails, so freeing it in the
    // error branch would be a double free.
    if (sqlite3_deserialize(db, "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// Returns the first name that is a link, or an empty string when there is none. It only looks,
// whereas Open also removes companion links.
std::string PrefsDatabase::SymlinkAmong(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = path + suffix;
        if (fs::is_symlink(fs::symlink_status(name, ec))) return name;
    }
    return {};
}

// Identity is checked before contents, and the values are loaded before anything that needs write
// access, so a file that can be read but not written still yields its preferences.
PrefsDatabase::OpenStatus PrefsDatabase::Setup(PrefsTable& into, std::string& problem, bool& valuesRead) {
    int64_t appId = 0, version = 0, objects = 0;
    if (!ReadHeader(appId, version, objects)) return Failure(problem);
    // A new or zero-length file reads as 0 for all three. A foreign database with application_id 0
    // but 3 tables is not fresh and fails the next check.
    const bool fresh = appId == 0 && version == 0 && objects == 0;
    valuesRead = fresh;
    if (!fresh) {
        if (appId != kApplicationId) {
            problem = fmt::format("not a preferences database (application_id {}, {} schema objects)", appId,
                                  objects);
            return OpenStatus::Damaged;
        }
        if (version != kSchemaVersion) {
            problem = fmt::format("schema version {}, this game reads version {}", version, kSchemaVersion);
            return OpenStatus::Damaged;
        }
        if (!SchemaMatches(problem) || !QuickCheck(problem)) return OpenStatus::Damaged;
        if (!Load(into)) return Failure(problem);
        // Set only after a full Load, because a Load that fails midway leaves some rows in `into`.
        valuesRead = true;
    }
    // SQLite falls back to a read-only connection when the file may not be written, so a
    // successful open does not prove that saving works.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        problem = "the file is read-only";
        return OpenStatus::Unavailable;
    }
    // The file has been accepted as ours, so closing may again checkpoint the log.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // WAL: a commit is one append to the log, and a process killed at any point leaves the file consistent.
    // NORMAL syncs only at checkpoints; committed frames still survive the process being killed (the data is
    // in the OS cache), and Flush checkpoints for the pause/exit case where power loss matters too.
    StmtPtr mode;
    if (!Prepare("PRAGMA journal_mode=WAL", mode)) return Failure(problem);
    if (sqlite3_step(mode.get()) != SQLITE_ROW) return Failure(problem);
    const auto* modeName = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
    if (modeName == nullptr || std::string_view(modeName) != "wal") {
        Log::Warning("prefs: {} cannot use a write-ahead log (journal mode {}); saving is slower", path_,
                     modeName != nullptr ? modeName : "unknown");
    }
    // modeName points into memory owned by this statement, so the reset has to follow its last
    // use.
    mode.reset();
    if (!Exec("PRAGMA synchronous=NORMAL")) return Failure(problem);
    if (fresh && !CreateSchema()) return Failure(problem);

    // Prepared after CreateSchema, since the statements naming prefs do not compile until the
    // table exists. BEGIN IMMEDIATE takes the write lock at once, so a competing writer shows up
    // at the start of a commit and not halfway through.
    if (!Prepare("BEGIN IMMEDIATE", begin_) || !Prepare("COMMIT", commit_) ||
        !Prepare("ROLLBACK", rollback_) ||
        !Prepare(
            "INSERT INTO prefs(key, kind, ivalue, fvalue) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE "
            "SET kind = excluded.kind, ivalue = excluded.ivalue, fvalue = excluded.fvalue",
            upsert_) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", erase_) || !Prepare("DELETE FROM prefs", clear_)) {
        return Failure(problem);
    }
    return OpenStatus::Ok;
}

// SQLite reads little or nothing of a file when opening it, so a file that is no database at all
// usually fails here and not in Open.
bool PrefsDatabase::ReadHeader(int64_t& appId, int64_t& version, int64_t& objects) {
    struct Query {
        const char* sql;
        int64_t* out;
    };
    for (const Query& q : {Query{"PRAGMA application_id", &appId}, Query{"PRAGMA user_version", &version},
                           Query{"SELECT count(*) FROM sqlite_master", &objects}}) {
        StmtPtr stmt;
        if (!Prepare(q.sql, stmt) || sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
        *q.out = sqlite3_column_int64(stmt.get(), 0);
    }
    return true;
}

// Writes each column as name, type and an optional PK, joined by commas, and compares the result
// with kColumns. A missing table gives no rows and so an empty text. NOT NULL is not part of the
// comparison.
bool PrefsDatabase::SchemaMatches(std::string& problem) {
    StmtPtr info;
    if (!Prepare("PRAGMA table_info(prefs)", info)) {
        problem = sqlite3_errmsg(db_.get());
        return false;
    }
    std::string columns;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        if (!columns.empty()) columns += ", ";
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
        // Column 5 of table_info is the position in the primary key, 0 for columns outside it.
        columns += fmt::format("{} {}{}", name ? name : "?", type ? type : "?",
                               sqlite3_column_int(info.get(), 5) != 0 ? " PK" : "");
    }
    if (columns == kColumns) return true;
    problem = columns.empty() ? "no prefs table"
                              : fmt::format("prefs table has columns ({}), expected ({})", columns, kColumns);
    return false;
}

bool PrefsDatabase::QuickCheck(std::string& problem) {
    StmtPtr check;
    // The argument 1 stops the check at the first problem, so a single row holds either "ok" or
    // that problem.
    if (!Prepare("PRAGMA quick_check(1)", check) || sqlite3_step(check.get()) != SQLITE_ROW) {
        problem = sqlite3_errmsg(db_.get());
        return false;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict != nullptr && std::string_view(verdict) == "ok") return true;
    problem = fmt::format("integrity check failed: {}", verdict ? verdict : "no answer");
    return false;
}

// Table, application id and version are set in one transaction. A process killed between separate
// steps could leave a table with application_id 0, which the next Setup would reject as foreign.
bool PrefsDatabase::CreateSchema() {
    const std::string sql = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue "
        "REAL);"
        "PRAGMA application_id={};"
        "PRAGMA user_version={};"
        "COMMIT;",
        kApplicationId, kSchemaVersion);
    if (Exec(sql.c_str())) return true;
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// A row with a bad value is logged and skipped, so one broken key does not cost the others. False
// means that the reading itself failed, and `into` may then hold part of the rows.
bool PrefsDatabase::Load(PrefsTable& into) {
    StmtPtr select;
    if (!Prepare("SELECT key, kind, ivalue, fvalue FROM prefs", select)) return false;
    sqlite3_stmt* s = select.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The text is fetched before its byte count, so the count is for the UTF-8 form. Passing
        // the length keeps keys that contain a zero byte whole.
        const std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        // The type is checked as well as the value, because sqlite3_column_int64 turns text such
        // as "abc" into 0, which would pass for kKindInt.
        const int kindType = sqlite3_column_type(s, 1);
        const int64_t kind = sqlite3_column_int64(s, 1);
        if (kindType == SQLITE_INTEGER && kind == kKindInt) {
            const int64_t v = sqlite3_column_int64(s, 2);
            // SQLite integers have 64 bits: 2147483647 is accepted, while 2147483648 would change
            // in the cast and is skipped.
            if (sqlite3_column_type(s, 2) == SQLITE_INTEGER && v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max()) {
                into.SetInt(key, static_cast<int32_t>(v));
                continue;
            }
            Log::Error("prefs: {}: key '{}' is an int but holds no 32-bit integer; skipped", path_, key);
        } else if (kindType == SQLITE_INTEGER && kind == kKindFloat) {
            const int type = sqlite3_column_type(s, 3);
            const double v = sqlite3_column_double(s, 3);
            // Infinity is a valid float and is let through. A finite 1e39 lies above the largest
            // float, about 3.4e38, so it is skipped, as is NULL.
            if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) &&
                (std::isinf(v) || std::fabs(v) <= std::numeric_limits<float>::max())) {
                into.SetFloat(key, static_cast<float>(v));
                continue;
            }
            Log::Error("prefs: {}: key '{}' is a float but holds no float value; skipped", path_, key);
        } else {
            const auto* shown = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            Log::Error("prefs: {}: key '{}' has unknown kind '{}'; skipped", path_, key,
                       shown ? shown : "NULL");
        }
    }
    // The loop also ends on errors such as a lock or a corrupt page; only SQLITE_DONE proves that
    // all rows were seen.
    return rc == SQLITE_DONE;
}

// Writes the listed keys as they now stand in table, all or none. With keys {a, b} and a table
// holding only a = 5, a is upserted and b is deleted.
bool PrefsDatabase::Commit(const PrefsTable& table, const PrefsKeySet& keys, bool clearFirst,
                           std::string& problem) {
    bool ok = Run(begin_);
    // Must run before the rows below, or it would delete what they wrote. Being in the same
    // transaction, it is undone if a later row fails.
    if (ok && clearFirst) ok = Run(clear_);
    for (auto it = keys.begin(); ok && it != keys.end(); ++it) {
        const PrefsValue* value = table.Find(*it);
        ok = value != nullptr ? Upsert(*it, *value) : EraseRow(*it);
    }
    if (ok) ok = Run(commit_);
    if (ok) return true;
    // Copied before the rollback, which would replace the connection's message.
    problem = sqlite3_errmsg(db_.get());
    // Autocommit is 0 only while a transaction is open. A failed BEGIN never opened one, and some
    // errors make SQLite roll back by itself, so there may be nothing to undo.
    if (sqlite3_get_autocommit(db_.get()) == 0) Run(rollback_);
    return false;
}

void PrefsDatabase::Checkpoint() {
    // PASSIVE copies what it can without waiting for other connections. Frames it leaves stay in
    // the log and remain readable, so a failure loses no commit and only warns.
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) Log::Warning("prefs: checkpoint of {} failed: {}", path_, sqlite3_errmsg(db_.get()));
}

bool PrefsDatabase::Upsert(const std::string& key, const PrefsValue& value) {
    sqlite3_stmt* s = upsert_.get();
    // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds because Run steps
    // the statement and clears the bindings before key can go away.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(s, 2, kKindInt);
        sqlite3_bind_int64(s, 3, *i);
        // The unused column is set to NULL, so a key that changes type keeps no old value: int 5
        // replaced by float 1.5 becomes kind 1, NULL, 1.5.
        sqlite3_bind_null(s, 4);
    } else {
        sqlite3_bind_int(s, 2, kKindFloat);
        sqlite3_bind_null(s, 3);
        sqlite3_bind_double(s, 4, static_cast<double>(std::get<float>(value)));
    }
    return Run(upsert_);
}

bool PrefsDatabase::EraseRow(const std::string& key) {
    sqlite3_bind_text(erase_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(erase_);
}

bool PrefsDatabase::Run(const StmtPtr& stmt) {
    const int rc = sqlite3_step(stmt.get());
    // Reset on success and failure alike, since the statement is used again and one left
    // unfinished could hold its locks. Clearing the bindings then drops the pointers into the
    // caller's key.
    sqlite3_reset(stmt.get());
    sqlite3_clear_bindings(stmt.get());
    // Fits only statements that return no rows; a SELECT would give SQLITE_ROW and count as
    // failed.
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::Prepare(const char* sql, StmtPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    // On an error raw is null, so `out` ends up empty, and a statement it held before is
    // finalized.
    out.reset(raw);
    return rc == SQLITE_OK;
}

bool PrefsDatabase::Exec(const char* sql) {
    // Runs several statements separated by semicolons, as CreateSchema needs, and stops at the
    // first that fails.
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Errors that say nothing about the file itself (locked by another game, disk trouble, out of memory) must
// not get a good file moved aside; everything else means the file cannot be read as ours.
PrefsDatabase::OpenStatus PrefsDatabase::Failure(std::string& problem) const {
    problem = sqlite3_errmsg(db_.get());
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10,
    // SQLITE_IOERR. Without the mask the extended codes would miss these cases and fall through to
    // Damaged.
    switch (sqlite3_extended_errcode(db_.get()) & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
            return OpenStatus::Unavailable;
        // SQLITE_CORRUPT and SQLITE_NOTADB, among others, end up here.
        default:
            return OpenStatus::Damaged;
    }
}

}  // namespace platform
