#pragma once
// SettingsStore: the engine's persistent key-value store of int and string values, kept in
// one SQLite database file (WAL journal, every commit synced to disk). Writes and deletes
// stay in memory, where reads see them, until Save commits all of them in one transaction:
// a crash loses only what was not saved and never damages what was. Safe to use from any
// thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Vantrel::Engine {

// A Save that could not commit; the changes are still pending.
class SettingsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SettingsStore {
public:
    // The database's file name inside the app's data directory.
    static constexpr const char* kFileName = "settings.sqlite";

    // Opens the database at `databaseFile`, creating it (and its folder) when there is none.
    // A file that cannot be opened or is not a database is moved aside, renamed with a
    // ".unreadable-<time>" suffix and never deleted; the engine log says so and the store
    // starts empty.
    explicit SettingsStore(std::filesystem::path databaseFile);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing key reads as 0 or as empty text, and so does a key that holds the other type.
    std::int32_t GetInt(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // Commits every pending write and delete in one transaction and syncs it to disk. A
    // failure throws SettingsStoreError and keeps the changes for the next Save; writes made
    // while a Save runs are left for the next one.
    void Save();

    const std::filesystem::path& Path() const { return path; }
    // Writes and deletes not yet saved.
    std::size_t PendingChanges() const;
    // Save calls that completed (with or without anything to commit).
    std::uint64_t SaveCount() const;

private:
    using Value = std::variant<std::int32_t, std::string>;
    struct Change {
        std::optional<Value> value;  // none: delete the key
        std::uint64_t sequence = 0;
    };

    const Value* find(std::string_view key) const;
    void put(std::string_view key, std::optional<Value> value);

    bool open();
    bool tryOpen(int& failureCode, std::string& failure);
    void closeDatabase();
    void moveAside(const std::string& reason);
    void commit(const std::map<std::string, Change, std::less<>>& changes);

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
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* commitStatement = nullptr;
};

}  // namespace Vantrel::Engine
