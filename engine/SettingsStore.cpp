/*
 * Serves int and string settings from two in-memory maps backed by a SQLite file. Setters and
 * DeleteKey record changes in pending, getters look there first and then in saved, and Save
 * commits a copy of pending and folds it into saved. Where both mutexes are needed, databaseMutex
 * is taken before dataMutex; reversing that order anywhere could deadlock. Opening prepares the
 * statements and loads the whole table, so reads do not touch the disk.
 */
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/EngineLog.h"

namespace Vantrel::Engine {
namespace {

// Why a step failed, in SQLite's words.
struct SqliteFailure {
    int code;
    std::string message;
};

// With a handle, SQLite reports its most recent failure, so call this before another call on db
// replaces it. Without one, only the generic text for rc is available.
SqliteFailure failureOf(sqlite3* db, int rc) {
    if (!db)
        return {rc, sqlite3_errstr(rc)};
    return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

// Runs SQL that returns no rows we need.
bool run(sqlite3* db, const char* sql, SqliteFailure& failure) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    failure = failureOf(db, rc);
    return false;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

std::string changesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " change" : " changes");
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path databaseFile) : path(std::move(databaseFile)) {
    std::lock_guard lock(databaseMutex);
    // The result is ignored: after a failed open the store works from memory, and Save tries to
    // open again.
    open();
}

SettingsStore::~SettingsStore() {
    std::lock_guard lock(databaseMutex);
    // Pending changes are not saved here; whoever wants them kept must call Save first.
    closeDatabase();
}

// The caller must hold dataMutex for as long as it uses the returned pointer, which points into
// the maps. A pending delete answers null at once, hiding the value still in saved.
const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    if (auto it = pending.find(key); it != pending.end()) {
        return it->second.value ? &*it->second.value : nullptr;
    }
    if (auto it = saved.find(key); it != saved.end())
        return &it->second;
    return nullptr;
}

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

// A later change to a key replaces the earlier one, so pending holds one entry per key. Each call
// takes a new sequence number, by which Save can tell whether the key changed again during its
// commit.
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

void SettingsStore::Save() {
    std::lock_guard databaseLock(databaseMutex);
    std::map<std::string, Change, std::less<>> changes;
    {
        std::lock_guard lock(dataMutex);
        // Copied, not moved out: reads keep seeing these changes during the commit, and they are
        // still pending if it throws.
        changes = pending;
    }
    if (!changes.empty()) {
        // A successful open here reloads saved but leaves pending alone, so no unsaved change is
        // lost.
        if (!db && !open()) {
            throw SettingsStoreError("settings store: cannot save " + changesText(changes.size()) +
                                     ": the database " + path.string() + " cannot be opened");
        }
        // Runs without dataMutex, so other threads can read and write settings while the disk
        // syncs. If it throws, neither map has been changed.
        commit(changes);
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
                // For example, a change copied with sequence 5 is dropped if pending still holds
                // 5, but kept if a write during the commit made it 8.
                pending.erase(it);
            }
        }
    }
    std::lock_guard lock(dataMutex);
    ++saves;
}

// Runs BEGIN, one upsert or delete per change, then COMMIT. A result other than SQLITE_DONE rolls
// back and throws, so the changes reach the file together or not at all.
void SettingsStore::commit(const std::map<std::string, Change, std::less<>>& changes) {
    auto step = [this, &changes](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(statement);
            return;
        }
        // Read first, because the resets and the rollback below can overwrite the connection's
        // error.
        const SqliteFailure why = failureOf(db, rc);
        for (sqlite3_stmt* s : {begin, upsert, erase, commitStatement})
            sqlite3_reset(s);
        // Autocommit is on when no transaction is open, for instance because BEGIN itself failed;
        // a ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw SettingsStoreError("settings store: cannot save " + changesText(changes.size()) +
                                 " to " + path.string() + ": " + why.message);
    };
    step(begin);
    for (const auto& [key, change] : changes) {
        sqlite3_stmt* statement = change.value ? upsert : erase;
        // SQLITE_STATIC means SQLite borrows the bytes without copying, so changes must stay
        // unmodified until the statement has run.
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
        step(statement);
        // A reset keeps the bindings, so the borrowed pointers are dropped explicitly.
        sqlite3_clear_bindings(statement);
    }
    step(commitStatement);
}

bool SettingsStore::open() {
    int code = SQLITE_OK;
    std::string failure;
    if (tryOpen(code, failure))
        return true;
    // Extended codes carry the primary code in their low byte: 526 (SQLITE_CANTOPEN_ISDIR) is
    // 0x20e, and masking leaves 14, SQLITE_CANTOPEN.
    const int primary = code & 0xff;
    std::error_code ignored;
    // Only these codes send the file aside. A database that is merely locked stays in place for a
    // later Save to try again.
    if (std::filesystem::exists(path, ignored) &&
        (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN)) {
        moveAside(failure);
        if (tryOpen(code, failure))
            return true;
    }
    EngineLog::Error("settings store: cannot open " + path.string() + " (" + failure +
                     "); changes stay in memory until a Save can open it");
    return false;
}

bool SettingsStore::tryOpen(int& failureCode, std::string& failureText) {
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);

    SqliteFailure failure{SQLITE_OK, {}};
    auto fail = [&](SqliteFailure why) {
        failureCode = why.code;
        failureText = why.message;
        // Needed even when sqlite3_open_v2 fails, since it usually still returns a handle that has
        // to be closed.
        closeDatabase();
        return false;
    };
    // NOMUTEX turns off SQLite's own connection lock; databaseMutex serialises the use of db
    // instead.
    const int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(failureOf(db, rc));
    sqlite3_extended_result_codes(db, 1);
    // Another process (a second instance of the app, a backup tool) may hold the file briefly.
    sqlite3_busy_timeout(db, 5000);
    // WAL with synchronous=FULL syncs the log at every commit: a saved value survives a crash
    // of the process and a loss of power.
    // Settings are small: small pages keep the bytes synced per commit low. Applies to a new
    // file only; an existing one keeps its page size.
    if (!run(db, "PRAGMA page_size=1024", failure))
        return fail(failure);
    // The page size has to be set before this, because it cannot change once the database is in
    // WAL mode.
    if (!run(db, "PRAGMA journal_mode=WAL", failure))
        return fail(failure);
    if (!run(db, "PRAGMA synchronous=FULL", failure))
        return fail(failure);
    // The value column has no declared type, so integers and text keep the type they were bound
    // with, which the loading loop relies on.
    if (!run(db,
             "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
             "WITHOUT ROWID",
             failure)) {
        return fail(failure);
    }
    // IMMEDIATE takes the write lock at BEGIN, so a competing writer is waited for there and not
    // halfway through the changes.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&upsert,
         "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value "
         "= excluded.value"},
        {&erase, "DELETE FROM settings WHERE key = ?1"},
        {&commitStatement, "COMMIT"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            return fail(failureOf(db, SQLITE_ERROR));
        }
    }

    std::map<std::string, Value, std::less<>> loaded;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr) !=
        SQLITE_OK) {
        return fail(failureOf(db, SQLITE_ERROR));
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The length is asked for after the text, because fetching the text may convert the value.
        // Passing it explicitly keeps embedded zero bytes.
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(select, 1);
                // An integer outside the 32-bit range is skipped, not truncated: 2147483648 reads
                // as a missing key, while its row stays in the table.
                if (number >= std::numeric_limits<std::int32_t>::min() &&
                    number <= std::numeric_limits<std::int32_t>::max()) {
                    loaded.emplace(std::move(key), Value(static_cast<std::int32_t>(number)));
                }
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                loaded.emplace(
                    std::move(key),
                    Value(std::string(text ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(select, 1)))));
                break;
            }
            default:
                break;  // not written by this store
        }
    }
    if (step != SQLITE_DONE) {
        // closeDatabase does not know this local statement, so it is finalized here, after the
        // error has been read and before fail closes the connection.
        const SqliteFailure why = failureOf(db, step);
        sqlite3_finalize(select);
        return fail(why);
    }
    sqlite3_finalize(select);

    // The file was read without this lock; only the swap needs it. Pending changes still take
    // precedence over the loaded values.
    std::lock_guard lock(dataMutex);
    saved = std::move(loaded);
    return true;
}

// Statements go before their connection. Finalizing null does nothing, so this also suits a partly
// opened store and repeated calls.
void SettingsStore::closeDatabase() {
    for (sqlite3_stmt** statement : {&begin, &upsert, &erase, &commitStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

void SettingsStore::moveAside(const std::string& reason) {
    closeDatabase();
    const std::filesystem::path base = withSuffix(path, ".unreadable-" + timeStamp());
    std::filesystem::path aside = base;
    std::error_code error;
    // Finds a free name by trying the base, then -2, -3 and so on, so a file set aside in the same
    // second is not overwritten.
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = base;
        aside += "-";
        aside += std::to_string(n);
    }
    std::filesystem::rename(path, aside, error);
    if (error) {
        EngineLog::Error("settings store: " + path.string() + " cannot be read (" + reason +
                         ") and cannot be moved aside (" + error.message() + ")");
        // The journal files stay as well, since the database they belong to has not moved.
        return;
    }
    // The journal files belong to the old database: they go with it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = withSuffix(path, suffix);
        if (std::filesystem::exists(companion, error))
            std::filesystem::rename(companion, withSuffix(aside, suffix), error);
    }
    EngineLog::Error("settings store: " + path.string() + " cannot be read (" + reason +
                     "); moved it aside to " + aside.string() + " and started an empty store");
}

}  // namespace Vantrel::Engine
