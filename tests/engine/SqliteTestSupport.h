/*
 * Opens one existing SQLite file and holds its handle for the lifetime of the object, so tests can
 * run statements on it and read values back. Each query prepares, steps and finalizes its own
 * statement; only the handle is kept between calls. SQLite errors on opening, in Exec and in Rows
 * become std::runtime_error with SQLite's own message.
 */
#pragma once
// Direct access to a settings database for tests: what a second program (or a damaged disk)
// would do to the file behind the store's back.

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace Vantrel::Testing {

class SqliteConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file) {
        // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
            // A failed open usually still allocates a handle, and the destructor does not run when
            // the constructor throws, so it is closed here, after its message has been copied.
            // Closing null does nothing.
            sqlite3_close_v2(db);
            throw std::runtime_error("cannot open " + file.string() + ": " + why);
        }
        sqlite3_busy_timeout(db, 5000);
    }
    ~SqliteConnection() { sqlite3_close_v2(db); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + why);
        }
    }

    // The first column of the first row, as text.
    std::string QueryText(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
        }
        std::string result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // A NULL value gives an empty string, as does a query without rows.
            result = text ? text : "";
        }
        sqlite3_finalize(statement);
        return result;
    }

    using Value = std::variant<long long, std::string>;
    // Every stored setting.
    std::map<std::string, Value> Rows() {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr) !=
            SQLITE_OK) {
            throw std::runtime_error(std::string("reading settings: ") + sqlite3_errmsg(db));
        }
        std::map<std::string, Value> rows;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
            if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
                rows.emplace(std::move(key), sqlite3_column_int64(statement, 1));
            } else {
                // A value that is not an integer is read as text: a real 1.5 comes back as "1.5".
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                rows.emplace(std::move(key),
                             std::string(text, static_cast<std::size_t>(
                                                   sqlite3_column_bytes(statement, 1))));
            }
        }
        const std::string why = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        // The loop ends on any result but a row. Only SQLITE_DONE means all rows were read, so an
        // error midway throws instead of returning part of the map.
        if (rc != SQLITE_DONE)
            throw std::runtime_error("reading settings: " + why);
        return rows;
    }

private:
    sqlite3* db = nullptr;
};

}  // namespace Vantrel::Testing
