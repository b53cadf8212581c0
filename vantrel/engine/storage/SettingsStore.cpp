/*
 * Keeps integer and text settings by key in memory and writes them to an SQLite file when Save is
 * called. Setters and deletions only record a pending change, and lookups consult those changes
 * before the values loaded from the file. Save copies the pending changes, commits the copy in one
 * transaction and then folds it into the saved values. Opening goes through connecting, checking
 * an existing file, making the table, preparing statements and loading; a damaged or foreign file
 * is renamed aside. The database mutex guards the connection and is taken before the data mutex,
 * which guards the maps and is held only briefly, so a lookup does not wait for the disk.
 */
#include "vantrel/engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "vantrel/engine/base/EngineLog.h"

namespace Vantrel::Engine {
namespace {

using SqliteFailure = SettingsStore::SqliteFailure;

// Call this right after the failing call: the connection reports only its latest error, so a reset
// or a rollback in between could replace the code and message. Without a connection there is only
// rc to describe.
SqliteFailure failureOf(sqlite3* db, int rc) {
    if (!db)
        return {rc, sqlite3_errstr(rc)};
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

// The time is in UTC and has the form YYYYMMDD-HHMMSS, 15 characters, which fits the buffer and
// makes file names sort by age.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Appends to the whole name and does not replace the extension: "a.db" with "-wal" gives
// "a.db-wal", which is how SQLite names its journal files.
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

std::string changesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " change" : " changes");
}

}  // namespace

// A failed open does not throw. The object is still usable in memory, and the failure surfaces as
// an exception from the first Save that has changes to write.
SettingsStore::SettingsStore(std::filesystem::path databaseFile) : path(std::move(databaseFile)) {
    std::lock_guard lock(databaseMutex);
    open();
}

// Does not call Save, so changes still pending at this point are dropped. The owner has to save
// first.
SettingsStore::~SettingsStore() {
    std::lock_guard lock(databaseMutex);
    closeDatabase();
}

// The caller must hold the data mutex for as long as it uses the returned pointer, which points
// into one of the two maps. A pending deletion hides the saved value: with "a" saved as 1 and then
// deleted, the pending entry has no value and the result is null although the saved map still
// holds 1.
const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    if (auto it = pending.find(key); it != pending.end()) {
        return it->second.value ? &*it->second.value : nullptr;
    }
    if (auto it = saved.find(key); it != saved.end())
        return &it->second;
    return nullptr;
}

// Gives 0 both for an absent key and for one that holds text; no conversion is tried. HasKey tells
// an absent key from a stored 0.
std::int32_t SettingsStore::GetInt(std::string_view key) const {
    std::lock_guard lock(dataMutex);
    const Value* value = find(key);
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : 0;
}

std::string SettingsStore::GetString(std::string_view key) const {
    std::lock_guard lock(dataMutex);
    const Value* value = find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(dataMutex);
    return find(key) != nullptr;
}

// Each write takes a new sequence number, even when it repeats the same value, so Save can tell
// whether an entry changed after it was copied. Say "a" is set to 1 with number 7 and Save copies
// it; during the commit "a" is set to 2 with number 8. After the commit the saved value is 1, but
// 8 differs from 7, so the pending 2 stays and GetInt returns 2.
void SettingsStore::put(std::string_view key, std::optional<Value> value) {
    std::lock_guard lock(dataMutex);
    const std::uint64_t sequence = nextSequence++;
    if (auto it = pending.find(key); it != pending.end()) {
        it->second = Change{std::move(value), sequence};
    } else {
        pending.emplace(std::string(key), Change{std::move(value), sequence});
    }
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    put(key, Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    put(key, Value(std::string(value)));
}

// The deletion is recorded even if the key was not saved, so it counts in PendingChanges and runs
// a DELETE that may match no row.
void SettingsStore::DeleteKey(std::string_view key) {
    put(key, std::nullopt);
}

std::size_t SettingsStore::PendingChanges() const {
    std::lock_guard lock(dataMutex);
    return pending.size();
}

std::uint64_t SettingsStore::SaveCount() const {
    std::lock_guard lock(dataMutex);
    return saves;
}

// Throws if the changes cannot be written, and leaves them pending in that case, because entries
// are removed only after a commit has succeeded. The database mutex is held throughout, so two
// saves cannot interleave. With nothing pending the database is not touched and the call succeeds
// even when the store is unavailable.
void SettingsStore::Save() {
    std::lock_guard databaseLock(databaseMutex);
    std::map<std::string, Change, std::less<>> changes;
    {
        // Only the copy is made under this lock. Other threads can read and write settings while
        // the commit waits for the disk.
        std::lock_guard lock(dataMutex);
        changes = pending;
    }
    if (!changes.empty()) {
        if (!unavailable.empty()) {
            throw SettingsStoreError("settings store: cannot save " + changesText(changes.size()) +
                                     ": " + unavailable);
        }
        // There is no connection if an earlier open failed without marking the store unavailable,
        // so each such Save tries again.
        if (!db && !open()) {
            throw SettingsStoreError("settings store: cannot save " + changesText(changes.size()) +
                                     ": the database " + path.string() + " cannot be opened");
        }
        if (std::optional<SqliteFailure> failure = commit(changes)) {
            // A busy lock or a full disk says nothing against the file, so the error goes to the
            // caller and the same changes can be retried. Only damage leads to a replacement file.
            if (!fileAtFault(failure->code))
                throw commitError(changes.size(), failure->message);
            startAgainAfterDamage(changes, failure->message);
        }
        std::lock_guard lock(dataMutex);
        for (auto& [key, change] : changes) {
            if (change.value) {
                saved.insert_or_assign(key, std::move(*change.value));
            } else {
                saved.erase(key);
            }
            // A write that landed during the commit is newer: it stays for the next Save.
            if (auto it = pending.find(key);
                it != pending.end() && it->second.sequence == change.sequence) {
                pending.erase(it);
            }
        }
    }
    std::lock_guard lock(dataMutex);
    // Counts calls that ended without an exception, including those that had nothing to write.
    ++saves;
}

SettingsStoreError SettingsStore::commitError(std::size_t count, const std::string& why) const {
    return SettingsStoreError("settings store: cannot save " + changesText(count) + " to " +
                              path.string() + ": " + why);
}

// Runs under the database mutex held by Save. A normal return means the changes were committed to
// the new file; each failure throws, so Save does not reach the step that clears pending entries.
void SettingsStore::startAgainAfterDamage(const std::map<std::string, Change, std::less<>>& changes,
                                          const std::string& why) {
    // The damage showed only now, while writing. What was read at open passed the integrity
    // check: it goes into the fresh file together with the changes, so nothing is lost.
    std::map<std::string, Change, std::less<>> everything;
    {
        std::lock_guard lock(dataMutex);
        // The copy is made before tryOpen, which replaces the saved map with what it loads. The
        // sequence 0 is a filler, since commit reads only the values.
        for (const auto& [key, value] : saved)
            everything.emplace(key, Change{value, 0});
    }
    // The changes go in second so that they win over saved values. With a=1 and b=2 saved, and
    // changes that set a to 5 and delete b, the result is a=5 and a deletion of b, whose DELETE
    // finds no row in the fresh file.
    for (const auto& [key, change] : changes)
        everything.insert_or_assign(key, change);
    if (!moveAside(why + ", found while saving")) {
        // Once this is set, later saves with changes throw at once and do not open the damaged
        // file again.
        unavailable = "the damaged database " + path.string() + " cannot be moved aside";
        throw commitError(changes.size(), why);
    }
    const Attempt fresh = tryOpen(false);
    if (!fresh.opened) {
        throw commitError(changes.size(), "a fresh database cannot be made (" +
                                              fresh.failure.message + ") after: " + why);
    }
    if (std::optional<SqliteFailure> failure = commit(everything))
        throw commitError(changes.size(), failure->message);
}

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

// Writes all the changes in one transaction or none of them, and returns the failure, if there was
// one. It needs an open connection with prepared statements; the caller holds the database mutex.
std::optional<SettingsStore::SqliteFailure> SettingsStore::commit(
    const std::map<std::string, Change, std::less<>>& changes) {
    std::optional<SqliteFailure> failed;
    auto step = [this, &failed](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(statement);
            return true;
        }
        // The failure is read before the resets and the rollback, which could overwrite the
        // connection's error.
        failed = failureOf(db, rc);
        for (const Statement* s : {&begin, &upsert, &erase, &commitStatement})
            sqlite3_reset(s->get());
        // Some errors make SQLite roll back by itself. Autocommit is then on again, and a second
        // ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // BEGIN IMMEDIATE takes the write lock here, so another writer shows up as busy before any row
    // is changed.
    if (!step(begin.get()))
        return failed;
    for (const auto& [key, change] : changes) {
        sqlite3_stmt* statement = change.value ? upsert.get() : erase.get();
        // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds because the key
        // and the text live in the changes map, which outlasts the step. An empty string still has
        // a non-null data pointer, so it is bound as empty text and not as NULL, which the table
        // forbids.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (change.value) {
            if (const auto* number = std::get_if<std::int32_t>(&*change.value)) {
                sqlite3_bind_int(statement, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(*change.value);
                sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
        const bool done = step(statement);
        // A reset keeps the bindings, so they are cleared here to leave no pointer into the map in
        // a statement that outlives it.
        sqlite3_clear_bindings(statement);
        if (!done)
            return failed;
    }
    step(commitStatement.get());
    return failed;
}

// The caller holds the database mutex. True means the connection is ready and the saved values are
// loaded. A failure that sets the unavailable text makes later saves with changes throw; one that
// leaves it empty lets Save call this again.
bool SettingsStore::open() {
    std::error_code ignored;
    const bool existing = std::filesystem::exists(path, ignored);
    Attempt attempt = tryOpen(existing);
    if (attempt.opened)
        return true;
    if (existing && attempt.fileAtFault) {
        if (!moveAside(attempt.failure.message)) {
            unavailable = "the unusable database " + path.string() + " cannot be moved aside";
            return false;
        }
        // The path is free after the move, so this attempt may create the file and skips the
        // checks for existing ones.
        attempt = tryOpen(false);
        if (attempt.opened)
            return true;
    }
    if (existing && !attempt.fileAtFault) {
        // A sound file the store cannot use right now (permissions, a lock held elsewhere, a
        // failing disk) is the player's progress: it stays where it is, and nothing read as
        // empty may be saved over it in this session.
        unavailable = "the database " + path.string() + " cannot be used (" +
                      attempt.failure.message + "); it is kept as it is";
        EngineLog::Error("settings store: " + unavailable +
                         ". The store starts empty and every save fails");
        return false;
    }
    EngineLog::Error("settings store: cannot open " + path.string() + " (" +
                     attempt.failure.message +
                     "); changes stay in memory until a Save can open it");
    return false;
}

bool SettingsStore::fileAtFault(int code) {
    // The low byte of an extended code is the primary code. For example, SQLITE_CORRUPT_INDEX is
    // 779, and 779 & 0xff is 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

SettingsStore::Problem SettingsStore::stepFailure(int rc) const {
    SqliteFailure why = failureOf(db, rc);
    const bool atFault = fileAtFault(why.code);
    return Problem{std::move(why), atFault};
}

// Returns SQLITE_OK once all rows were visited, otherwise the failing code; rows seen before a
// failure have already been handed to the callback. The guard owns the statement, so it is
// finalized on each way out, also when the callback throws.
int SettingsStore::eachRow(const char* sql, const std::function<void(sqlite3_stmt*)>& row) const {
    sqlite3_stmt* prepared = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    const Statement statement(prepared);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        row(statement.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Each step runs only if the ones before it succeeded. The checks must come before makeReady,
// which can switch the journal mode and create the table, and so would alter a file that may
// belong to something else. On failure the connection is closed and the saved map is left as it
// was, because rows are first read into a local map.
SettingsStore::Attempt SettingsStore::tryOpen(bool existing) {
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);

    std::map<std::string, Value, std::less<>> loaded;
    Problem problem = connect(existing);
    if (!problem.failure && existing) {
        // Until the file is known to be usable nothing may change it, not even the checkpoint
        // a closing connection would run.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        problem = checkExisting();
        if (!problem.failure)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    if (!problem.failure)
        problem = makeReady();
    if (!problem.failure)
        problem = prepareStatements();
    if (!problem.failure)
        problem = loadSaved(loaded);

    Attempt attempt;
    if (problem.failure) {
        attempt.failure = std::move(*problem.failure);
        attempt.fileAtFault = problem.fileAtFault;
        closeDatabase();
        return attempt;
    }
    std::lock_guard lock(dataMutex);
    saved = std::move(loaded);
    attempt.opened = true;
    return attempt;
}

SettingsStore::Problem SettingsStore::connect(bool existing) {
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (existing ? 0 : SQLITE_OPEN_CREATE);
    // SQLite usually hands back a handle even when opening fails. It stays in db so that the
    // message can be read from it, and tryOpen then closes it. With NOMUTEX the connection has no
    // lock of its own, so its users must hold the database mutex.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK)
        return Problem{failureOf(db, rc), false};  // the environment's: the file is not read yet
    sqlite3_extended_result_codes(db, 1);
    // Another process (a second instance of the app, a backup tool) may hold the file briefly.
    sqlite3_busy_timeout(db, 5000);
    return {};
}

SettingsStore::Problem SettingsStore::makeReady() {
    // WAL with synchronous=FULL syncs the log at every commit: a saved value survives a crash
    // of the process and a loss of power.
    // Settings are small: small pages keep the bytes synced per commit low. Applies to a new
    // file only; an existing one keeps its page size.
    for (const char* sql :
         {"PRAGMA page_size=1024", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
          "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
          "WITHOUT ROWID"}) {
        if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return stepFailure(rc);
    }
    return {};
}

// Must follow makeReady, since compiling the INSERT and the DELETE needs the settings table to
// exist. These statements are kept for the life of the connection and reused by each commit.
SettingsStore::Problem SettingsStore::prepareStatements() {
    const std::pair<Statement*, const char*> statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&upsert,
         "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value "
         "= excluded.value"},
        {&erase, "DELETE FROM settings WHERE key = ?1"},
        {&commitStatement, "COMMIT"},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* prepared = nullptr;
        const int rc =
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statement->reset(prepared);
        if (rc != SQLITE_OK)
            return stepFailure(rc);
    }
    return {};
}

SettingsStore::Problem SettingsStore::loadSaved(std::map<std::string, Value, std::less<>>& loaded) {
    const int rc = eachRow("SELECT key, value FROM settings", [&loaded](sqlite3_stmt* row) {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form. Using
        // the count keeps zero bytes inside a key or a value.
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(row, 1);
                // A number outside the 32-bit range is skipped and not cut down: 2147483648 is one
                // above the maximum, so its key reads as absent while the row stays in the file.
                if (number >= std::numeric_limits<std::int32_t>::min() &&
                    number <= std::numeric_limits<std::int32_t>::max()) {
                    loaded.emplace(std::move(key), Value(static_cast<std::int32_t>(number)));
                }
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
                loaded.emplace(
                    std::move(key),
                    Value(std::string(text ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(row, 1)))));
                break;
            }
            default:
                break;  // not written by this store
        }
    });
    return rc == SQLITE_OK ? Problem{} : stepFailure(rc);
}

namespace {

std::string columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? text : "";
}

}  // namespace

// Stricter with the file than stepFailure, which blames it only for two codes. Here a plain
// SQLITE_ERROR counts against the file, while SQLITE_BUSY_SNAPSHOT, 517, has the low byte 5,
// SQLITE_BUSY, and counts as the environment's. The difference decides whether open moves the file
// aside or leaves it in place.
SettingsStore::Problem SettingsStore::checkFailure(int rc) const {
    // The checks read only, so a failure that is not the environment's (a lock, the disk,
    // memory) means the file is no database this store can use.
    SqliteFailure why = failureOf(db, rc);
    const int primary = why.code & 0xff;
    const bool environment = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
                             primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
                             primary == SQLITE_NOMEM || primary == SQLITE_PERM ||
                             primary == SQLITE_READONLY || primary == SQLITE_FULL ||
                             primary == SQLITE_AUTH || primary == SQLITE_INTERRUPT;
    return Problem{std::move(why), !environment};
}

SettingsStore::Problem SettingsStore::checkExisting() {
    Problem problem = checkIntegrity();
    if (!problem.failure)
        problem = checkLayout();
    return problem;
}

SettingsStore::Problem SettingsStore::checkIntegrity() {
    // The full check, not the quick one: only the full one compares each index with its rows
    // (and, for the settings table, whose rows are its key index, their order). A file where
    // they disagree reads every row in a scan, while a lookup by key misses some: a key
    // deleted there would seem deleted, and come back at the next launch.
    std::vector<std::string> damage;
    // A sound file yields the single row "ok"; otherwise each row describes a problem, and the
    // argument limits the report to five.
    if (const int rc = eachRow("PRAGMA integrity_check(5)",
                               [&damage](sqlite3_stmt* row) {
                                   std::string line = columnText(row, 0);
                                   if (line != "ok")
                                       damage.push_back(std::move(line));
                               });
        rc != SQLITE_OK) {
        return checkFailure(rc);
    }
    if (damage.empty())
        return {};
    std::string text = "the integrity check fails:";
    for (const std::string& line : damage)
        text += " " + line + ";";
    // Drops the last semicolon: the problems "a" and "b" give "the integrity check fails: a; b".
    text.pop_back();
    return Problem{SqliteFailure{SQLITE_CORRUPT, text}, true};
}

// Tells a database of this store, or an empty one, from a sound database that belongs to something
// else. Other tables beside a settings table are accepted; without one they make the file foreign.
SettingsStore::Problem SettingsStore::checkLayout() {
    auto foreign = [](std::string what) {
        return Problem{SqliteFailure{SQLITE_NOTADB, std::move(what)}, true};
    };

    bool hasSettings = false;
    std::vector<std::string> otherTables;
    if (const int rc = eachRow("SELECT type, name FROM sqlite_schema",
                               [&](sqlite3_stmt* row) {
                                   const std::string name = columnText(row, 1);
                                   // Names that start with "sqlite_" are reserved for SQLite's own
                                   // tables and say nothing about who made the file. Indexes,
                                   // views and triggers are passed over too.
                                   if (columnText(row, 0) != "table" || name.starts_with("sqlite_"))
                                       return;
                                   if (name == "settings") {
                                       hasSettings = true;
                                   } else {
                                       otherTables.push_back(name);
                                   }
                               });
        rc != SQLITE_OK) {
        return checkFailure(rc);
    }
    if (!hasSettings) {
        if (otherTables.empty())
            return {};  // an empty database: the store makes its table
        return foreign("the database holds other tables (" + otherTables.front() +
                       ") and no settings");
    }
    // The settings table as this store makes it: "key" the primary key, then "value".
    std::vector<std::pair<std::string, bool>> columns;  // name, part of the primary key
    if (const int rc = eachRow("PRAGMA table_info(settings)",
                               [&columns](sqlite3_stmt* row) {
                                   // Column 1 is the name and column 5 the position in the primary
                                   // key, counted from 1, with 0 for a column outside it. The
                                   // expected table thus gives "key" with true and "value" with
                                   // false. Declared types are not compared.
                                   columns.emplace_back(columnText(row, 1),
                                                        columnText(row, 5) != "0");
                               });
        rc != SQLITE_OK) {
        return checkFailure(rc);
    }
    const bool ours = columns.size() == 2 &&
                      columns[0] == std::pair<std::string, bool>{"key", true} &&
                      columns[1] == std::pair<std::string, bool>{"value", false};
    if (!ours)
        return foreign("the settings table has another layout");
    return {};
}

// The statements go first, because sqlite3_close_v2 keeps a connection alive until its last
// statement is finalized, and the file would stay open while moveAside renames it. Clearing db
// makes a repeated call harmless and tells Save that it has to open again.
void SettingsStore::closeDatabase() {
    for (Statement* statement : {&begin, &upsert, &erase, &commitStatement})
        statement->reset();
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

bool SettingsStore::moveAside(const std::string& reason) {
    closeDatabase();
    const std::filesystem::path base = withSuffix(path, ".unreadable-" + timeStamp());
    std::filesystem::path aside = base;
    std::error_code error;
    // Two moves within the same second would get the same name, so the later ones end in "-2",
    // "-3" and so on, and an earlier copy is not overwritten.
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = base;
        aside += "-";
        aside += std::to_string(n);
    }
    // The database is renamed before its journal files. If this fails, the function returns with
    // them still beside it, and the log is not parted from its database.
    std::filesystem::rename(path, aside, error);
    if (error) {
        EngineLog::Error("settings store: " + path.string() + " cannot be used (" + reason +
                         ") and cannot be moved aside (" + error.message() + ")");
        return false;
    }
    // The journal files belong to the old database: they go with it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // The suffix is added to the new name, so SQLite can still find the log when the moved
        // database is opened. At the old path it would sit beside the fresh database, which has
        // the same name.
        const std::filesystem::path companion = withSuffix(path, suffix);
        if (std::filesystem::exists(companion, error))
            std::filesystem::rename(companion, withSuffix(aside, suffix), error);
    }
    EngineLog::Error("settings store: " + path.string() + " cannot be used (" + reason +
                     "); moved it aside to " + aside.string() + " and started a fresh store");
    return true;
}

}  // namespace Vantrel::Engine
