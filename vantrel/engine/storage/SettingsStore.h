#pragma once
/// @class Vantrel::Engine::SettingsStore
/// SettingsStore: the engine's persistent key-value store of int and string values, kept in
/// one SQLite database file (WAL journal, every commit synced to disk). Writes and deletes
/// stay in memory, where reads see them, until Save commits all of them in one transaction:
/// a crash loses only what was not saved and never damages what was. Safe to use from any
/// thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Vantrel::Engine {

/// A Save that could not commit; the changes are still pending.
class SettingsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SettingsStore {
public:
    /// The database's file name inside the app's data directory.
    static constexpr const char* kFileName = "settings.sqlite";

    /// Opens the database at `databaseFile`, creating it (and its folder) when there is none.
    /// Nothing changes an existing file before it is known to be usable. A file that is not a
    /// database, fails the full integrity check (which also finds a key index that disagrees
    /// with its rows, where a lookup would miss a key a scan still reads) or holds another
    /// layout is moved aside, renamed with a ".unreadable-<time>" suffix and never deleted;
    /// the engine log says so and a fresh store starts. Damage that shows only at a commit does the
    /// same, and the fresh file gets what was read at open together with the changes. A sound
    /// database that cannot be opened now (permissions, a lock, the disk) is kept as it is: the
    /// engine log says why, the store starts empty and every Save with changes fails for its
    /// lifetime.
    explicit SettingsStore(std::filesystem::path databaseFile);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// A missing key reads as 0 or as empty text, and so does a key that holds the other type.
    std::int32_t GetInt(std::string_view key) const;
    /// The text under `key`.
    std::string GetString(std::string_view key) const;
    /// Whether `key` holds a value (pending changes included).
    bool HasKey(std::string_view key) const;

    /// Sets `key` to an int, in memory until Save.
    void SetInt(std::string_view key, std::int32_t value);
    /// Sets `key` to a text, in memory until Save.
    void SetString(std::string_view key, std::string_view value);
    /// Removes `key`, in memory until Save.
    void DeleteKey(std::string_view key);

    /// Commits every pending write and delete in one transaction and syncs it to disk. A
    /// failure throws SettingsStoreError and keeps the changes for the next Save; writes made
    /// while a Save runs are left for the next one.
    void Save();

    /// The database file.
    const std::filesystem::path& Path() const { return path; }
    /// Writes and deletes not yet saved.
    std::size_t PendingChanges() const;
    /// Save calls that completed (with or without anything to commit).
    std::uint64_t SaveCount() const;

    /// Why a step failed, in SQLite's words.
    struct SqliteFailure {
        int code = 0;         ///< SQLite's result code
        std::string message;  ///< SQLite's message
    };

private:
    using Value = std::variant<std::int32_t, std::string>;
    struct Change {
        std::optional<Value> value;  ///< none: delete the key
        std::uint64_t sequence = 0;
    };

    const Value* find(std::string_view key) const;
    void put(std::string_view key, std::optional<Value> value);

    struct Attempt {
        bool opened = false;
        bool fileAtFault = false;  ///< the file is no usable settings database
        SqliteFailure failure;
    };
    struct Problem {
        std::optional<SqliteFailure> failure;
        bool fileAtFault = false;
    };
    // A prepared statement, finalized when its handle goes.
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    bool open();
    Attempt tryOpen(bool existing);
    // The steps of tryOpen; each gives the failure that ends the attempt, if any.
    Problem connect(bool existing);
    Problem makeReady();
    Problem prepareStatements();
    Problem loadSaved(std::map<std::string, Value, std::less<>>& loaded);
    // The checks of an existing file, made before anything may change it.
    Problem checkExisting();
    Problem checkIntegrity();
    Problem checkLayout();
    static bool fileAtFault(int code);
    // A failure of a step after the checks: the file is at fault only when SQLite says so.
    Problem stepFailure(int rc) const;
    // A failure of a check: it reads only, so the file is at fault unless the environment is.
    Problem checkFailure(int rc) const;
    // Runs a query, handing each row to `row`; SQLITE_OK, or the code that stopped it.
    int eachRow(const char* sql, const std::function<void(sqlite3_stmt*)>& row) const;
    void closeDatabase();
    bool moveAside(const std::string& reason);
    std::optional<SqliteFailure> commit(const std::map<std::string, Change, std::less<>>& changes);
    void startAgainAfterDamage(const std::map<std::string, Change, std::less<>>& changes,
                               const std::string& why);
    SettingsStoreError commitError(std::size_t count, const std::string& why) const;

    std::filesystem::path path;

    // Guards the maps and counters; never held while the disk is written.
    mutable std::mutex dataMutex;
    std::map<std::string, Value, std::less<>> saved;  // what the database holds
    std::map<std::string, Change, std::less<>> pending;
    std::uint64_t nextSequence = 1;
    std::uint64_t saves = 0;

    // Guards the connection; one Save at a time.
    std::mutex databaseMutex;
    sqlite3* db = nullptr;
    // Set when the existing file must be kept and cannot be used: why every Save fails.
    std::string unavailable;
    Statement begin;
    Statement upsert;
    Statement erase;
    Statement commitStatement;
};

}  // namespace Vantrel::Engine
