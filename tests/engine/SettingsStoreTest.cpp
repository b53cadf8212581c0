#include "vantrel/engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/LogCapture.h"
#include "tests/common/RuntimeFixture.h"
#include "tests/common/TempDir.h"
#include "tests/engine/SqliteTestSupport.h"
#include "vantrel/engine/Runtime.h"

namespace Vantrel::Engine {
namespace {

using Testing::LogCapture;
using Testing::SqliteConnection;
using Testing::TempDir;

class SettingsStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / SettingsStore::kFileName; }
    std::unique_ptr<SettingsStore> Open() const { return std::make_unique<SettingsStore>(File()); }

    LogCapture log;
    TempDir dir;
};

TEST_F(SettingsStoreTest, MissingKeysAndTheOtherTypeReadAsEmpty) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("never"), 0);
    EXPECT_EQ(store->GetString("never"), "");
    EXPECT_FALSE(store->HasKey("never"));

    store->SetInt("number", 42);
    store->SetString("text", "42");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "pending" : "saved and reopened");
        EXPECT_EQ(store->GetInt("number"), 42);
        EXPECT_EQ(store->GetString("number"), "");
        EXPECT_EQ(store->GetString("text"), "42");
        EXPECT_EQ(store->GetInt("text"), 0);
        EXPECT_TRUE(store->HasKey("number"));
        EXPECT_TRUE(store->HasKey("text"));
        store->Save();
        store = Open();
    }

    // A key changes type with the value written to it.
    store->SetString("number", "now text");
    EXPECT_EQ(store->GetInt("number"), 0);
    EXPECT_EQ(store->GetString("number"), "now text");
}

TEST_F(SettingsStoreTest, WritesAndDeletesArePendingUntilSave) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetString("gone", "soon");
        store->Save();
    }
    {
        auto store = Open();
        store->SetInt("kept", 2);
        store->DeleteKey("gone");
        store->SetString("new", "unsaved");
        EXPECT_EQ(store->GetInt("kept"), 2);
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetString("gone"), "");
        EXPECT_EQ(store->PendingChanges(), 3u);
        // Closed without Save, as a crash would.
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("kept"), 1);
        EXPECT_EQ(store->GetString("gone"), "soon");
        EXPECT_FALSE(store->HasKey("new"));
        store->DeleteKey("gone");
        store->DeleteKey("never existed");
        store->SetInt("kept", 3);
        store->Save();
        EXPECT_EQ(store->PendingChanges(), 0u);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept"), 3);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("never existed"));
    EXPECT_EQ(SqliteConnection(File()).Rows().size(), 1u);
}

TEST_F(SettingsStoreTest, KeysAndValuesAreStoredExactly) {
    const std::string bigText(1 << 20, 'x');
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"unicode", "консент ✓ 同意"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"'); DROP TABLE settings; --", "\"quoted\" 'value'"},
        {"", "the empty key"},
        {"big", bigText},
    };
    {
        auto store = Open();
        for (const auto& [key, value] : texts)
            store->SetString(key, value);
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->Save();
    }
    auto store = Open();
    for (const auto& [key, value] : texts) {
        EXPECT_EQ(store->GetString(key), value) << "key of " << key.size() << " bytes";
    }
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
}

TEST_F(SettingsStoreTest, UsesTheWriteAheadLog) {
    auto store = Open();
    store->SetInt("a", 1);
    store->Save();
    SqliteConnection db(File());
    EXPECT_EQ(db.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_TRUE(std::filesystem::exists(File().string() + "-wal"));
}

// A second program makes the database refuse one of the rows: the whole Save must fail, the
// store keeps every change, and the next Save commits them all.
TEST_F(SettingsStoreTest, FailingCommitThrowsKeepsChangesAndCommitsNothing) {
    auto store = Open();
    store->SetInt("before", 1);
    store->Save();

    SqliteConnection other(File());
    other.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'the disk says no'); END");

    store->SetInt("a", 1);
    store->SetString("refused", "x");
    store->SetInt("z", 26);
    store->DeleteKey("before");
    try {
        store->Save();
        FAIL() << "Save did not throw";
    } catch (const SettingsStoreError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot save 4 changes"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("the disk says no"), std::string::npos) << e.what();
    }
    EXPECT_EQ(store->PendingChanges(), 4u);
    EXPECT_EQ(store->GetInt("z"), 26);
    EXPECT_EQ(store->SaveCount(), 1u);
    // Nothing of the failed transaction reached the file.
    auto rows = other.Rows();
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.contains("before"));

    other.Exec("DROP TRIGGER refuse");
    store->Save();
    EXPECT_EQ(store->PendingChanges(), 0u);
    rows = other.Rows();
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows.contains("before"));
    EXPECT_EQ(std::get<std::string>(rows.at("refused")), "x");
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A database made by another program (rollback journal, default page size), from `sql`.
void makeDatabase(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close_v2(db);
}

// A store file of 400 settings, closed cleanly.
void fillStore(const std::filesystem::path& file) {
    SettingsStore store(file);
    for (int i = 0; i < 400; ++i)
        store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    store.Save();
}

void setHeaderWord(const std::filesystem::path& file, std::size_t offset, std::uint32_t value) {
    std::string bytes = readAll(file);
    ASSERT_GT(bytes.size(), offset + 4);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * (3 - i))) & 0xff);
    writeAll(file, bytes);
}

std::vector<std::filesystem::path> filesMovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(SettingsStore::kFileName) + ".unreadable-") &&
            !name.ends_with("-wal") && !name.ends_with("-shm")) {
            aside.push_back(entry.path());
        }
    }
    return aside;
}

TEST_F(SettingsStoreTest, UnreadableDatabaseIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const std::string rows = [] {
        std::string sql = "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";
        for (int i = 0; i < 400; ++i) {
            sql += "INSERT INTO settings VALUES ('key" + std::to_string(i) + "', '" +
                   std::string(200, 'v') + "');";
        }
        return sql;
    }();
    const std::vector<Case> cases = {
        // The damage must be found before the store turns on its journal, which would
        // rewrite the header of the file that is then moved aside.
        {"a rollback-journal database with a damaged page",
         [&](const std::filesystem::path& file) {
             makeDatabase(file, rows);
             std::string bytes = readAll(file);
             ASSERT_GT(bytes.size(), 4 * 4096u);
             for (std::size_t i = 2 * 4096; i < 4 * 4096; ++i)
                 bytes[i] = static_cast<char>(0x5A);
             writeAll(file, bytes);
         }},
        // Every row reads back, but the file is not sound: the integrity check finds it.
        {"damage that reads cleanly",
         [](const std::filesystem::path& file) {
             fillStore(file);
             setHeaderWord(file, 36, 5);  // the count of free pages
         }},
        {"an unsupported file format",
         [](const std::filesystem::path& file) {
             fillStore(file);
             setHeaderWord(file, 44, 9);  // the schema format number
         }},
        {"a settings table of another layout",
         [](const std::filesystem::path& file) {
             makeDatabase(file,
                          "CREATE TABLE settings (name TEXT, data BLOB);"
                          "INSERT INTO settings VALUES ('key1', x'00');");
         }},
        {"another program's tables",
         [](const std::filesystem::path& file) {
             makeDatabase(file, "CREATE TABLE scores (player TEXT, points INT);");
         }},
        {"not a database",
         [](const std::filesystem::path& file) {
             writeAll(file, "settings? no: just some text\n" + std::string(5000, '#'));
         }},
        {"a database with a damaged page",
         [&](const std::filesystem::path& file) {
             {
                 SettingsStore store(file);
                 for (int i = 0; i < 400; ++i)
                     store.SetString("key" + std::to_string(i), std::string(200, 'v'));
                 store.Save();
             }
             std::string bytes = readAll(file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             for (std::size_t i = 4096; i < 3 * 4096; ++i)
                 bytes[i] = static_cast<char>(0xA5);
             writeAll(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto file = folder.Path() / SettingsStore::kFileName;
        c.damage(file);
        const std::string damaged = readAll(file);
        log.Clear();

        {
            SettingsStore store(file);
            EXPECT_FALSE(store.HasKey("key1"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it aside")) << "no error logged";
            store.SetInt("fresh", 7);
            store.Save();
        }
        SettingsStore reopened(file);
        EXPECT_EQ(reopened.GetInt("fresh"), 7);

        const std::vector<std::filesystem::path> aside = filesMovedAside(folder.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside.front()), damaged) << "the unreadable file was changed";
    }
}

// Damage that shows only when the store writes: the file is moved aside like one found at
// open, and the fresh file holds what was read at open together with the new changes.
TEST_F(SettingsStoreTest, DamageFoundWhileSavingStartsAFreshFileWithNothingLost) {
    fillStore(File());
    auto store = Open();
    ASSERT_EQ(store->GetString("key7"), std::string(200, 'v'));
    {
        // Another program writes and checkpoints, so the store reads the file again at its
        // next commit; then the table's pages are damaged.
        SqliteConnection other(File());
        other.Exec("PRAGMA user_version = 3");
        other.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::string bytes = readAll(File());
    ASSERT_GT(bytes.size(), 40 * 1024u);
    for (std::size_t i = 1024; i < 40 * 1024; ++i)
        bytes[i] = static_cast<char>(0xA5);
    writeAll(File(), bytes);

    store->SetInt("new", 1);
    store->DeleteKey("key3");
    store->Save();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "found while saving")) << "no error logged";
    EXPECT_EQ(filesMovedAside(dir.Path()).size(), 1u);
    EXPECT_EQ(store->PendingChanges(), 0u);

    store = Open();
    EXPECT_EQ(store->GetInt("new"), 1);
    EXPECT_EQ(store->GetString("key399"), std::string(200, 'v'));
    EXPECT_FALSE(store->HasKey("key3"));
    EXPECT_EQ(SqliteConnection(File()).Rows().size(), 400u);
}

// Replaces the one place `from` stands in the file (inside page `page` when given) by `to`,
// of the same length: a row whose key changed behind the database's back.
void patchKey(const std::filesystem::path& file, const std::string& from, const std::string& to,
              std::optional<std::size_t> page = std::nullopt, std::size_t pageSize = 0) {
    ASSERT_EQ(from.size(), to.size());
    std::string bytes = readAll(file);
    const std::size_t first = page ? (*page - 1) * pageSize : 0;
    const std::size_t last = page ? first + pageSize : bytes.size();
    const std::size_t at = bytes.find(from, first);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at + from.size(), last);
    ASSERT_EQ(bytes.find(from, at + 1) < last, false) << "the key is not unique there";
    bytes.replace(at, from.size(), to);
    writeAll(file, bytes);
}

// A file whose key index disagrees with its rows passes the quick check: a scan reads every
// row, while a lookup by key misses one, so a key deleted and saved there (Save succeeds) is
// back at the next launch. The full check finds it at open, and the file is moved aside.
TEST_F(SettingsStoreTest, AKeyIndexThatDisagreesWithItsRowsIsMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* key;  // what a scan reads and a lookup misses
    };
    const Case cases[] = {
        // The store's own table is its key index: one key renamed puts the rows out of order.
        {"rows out of key order",
         [](const std::filesystem::path& file) {
             {
                 SettingsStore store(file);
                 for (int i = 10; i < 40; ++i)
                     store.SetString("key" + std::to_string(i), "v");
                 store.Save();
             }
             patchKey(file, "key15", "zzz15");
         },
         "zzz15"},
        // A table with a separate key index (as another program may have made the file):
        // the index lost one key.
        {"an index that misses a row",
         [](const std::filesystem::path& file) {
             std::string sql =
                 "PRAGMA page_size=1024; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
                 "value NOT NULL);";
             for (int i = 10; i < 40; ++i)
                 sql += "INSERT INTO settings VALUES ('key" + std::to_string(i) + "', 'v');";
             makeDatabase(file, sql);
             const std::size_t indexPage = std::stoul(SqliteConnection(file).QueryText(
                 "SELECT rootpage FROM sqlite_schema WHERE type = 'index'"));
             patchKey(file, "key15", "zzz15", indexPage, 1024);
         },
         "key15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto file = folder.Path() / SettingsStore::kFileName;
        c.make(file);
        ASSERT_EQ(SqliteConnection(file).QueryText("PRAGMA quick_check"), "ok");
        const std::string damaged = readAll(file);
        log.Clear();
        {
            SettingsStore store(file);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it aside")) << "no error logged";
            EXPECT_TRUE(log.Contains(LogLevel::Error, "the integrity check fails"));
            store.DeleteKey(c.key);
            store.SetInt("fresh", 1);
            store.Save();
        }
        SettingsStore relaunched(file);
        EXPECT_FALSE(relaunched.HasKey(c.key)) << "a deleted key came back";
        EXPECT_EQ(relaunched.GetInt("fresh"), 1);
        const std::vector<std::filesystem::path> aside = filesMovedAside(folder.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside.front()), damaged) << "the file moved aside was changed";
    }
}

// A sound database the store cannot open now is the player's progress: it is kept, and
// nothing read as empty meanwhile may be saved over it.
TEST_F(SettingsStoreTest, ASoundDatabaseThatCannotBeOpenedIsKept) {
    fillStore(File());
    const std::string before = readAll(File());
    // The file is in WAL mode: a folder where its log belongs makes it impossible to open.
    const std::filesystem::path blocker = File().string() + "-wal";
    ASSERT_FALSE(std::filesystem::exists(blocker));
    std::filesystem::create_directory(blocker);

    log.Clear();
    auto store = Open();
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it is kept as it is")) << "no error logged";
    EXPECT_TRUE(filesMovedAside(dir.Path()).empty());

    std::filesystem::remove(blocker);  // the way is clear again, yet the store read nothing
    store->SetString("key1", "from zero");
    EXPECT_THROW(store->Save(), SettingsStoreError);
    EXPECT_EQ(store->PendingChanges(), 1u);
    store.reset();

    EXPECT_EQ(readAll(File()), before);
    store = Open();
    EXPECT_EQ(store->GetString("key1"), std::string(200, 'v'));
}

TEST_F(SettingsStoreTest, ConcurrentWritersWhileTheMainThreadSaves) {
    constexpr int kWriters = 4;
    constexpr int kRounds = 300;
    auto store = Open();
    std::atomic<int> running{kWriters};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i <= kRounds; ++i) {
                const std::string mine = "writer" + std::to_string(w);
                store->SetInt(mine + ".count", i);
                store->SetString(mine + ".text", "round " + std::to_string(i));
                store->SetInt("shared." + std::to_string(i % 10), w * 100000 + i);
                if (i % 3 == 0)
                    store->DeleteKey(mine + ".flag");
                if (i % 3 == 1)
                    store->SetInt(mine + ".flag", i);
                EXPECT_EQ(store->GetInt(mine + ".count"), i);
            }
            running.fetch_sub(1);
        });
    }
    int saves = 0;
    while (running.load() > 0) {
        store->Save();
        ++saves;
    }
    for (auto& t : writers)
        t.join();
    store->Save();
    EXPECT_GT(saves, 0);

    std::vector<int> shared(10);
    for (int s = 0; s < 10; ++s)
        shared[s] = store->GetInt("shared." + std::to_string(s));
    auto reopened = Open();
    for (int w = 0; w < kWriters; ++w) {
        const std::string mine = "writer" + std::to_string(w);
        EXPECT_EQ(reopened->GetInt(mine + ".count"), kRounds);
        EXPECT_EQ(reopened->GetString(mine + ".text"), "round " + std::to_string(kRounds));
        EXPECT_EQ(reopened->HasKey(mine + ".flag"), kRounds % 3 == 1);
    }
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(reopened->GetInt("shared." + std::to_string(s)), shared[s]);
}

class RuntimeStoreTest : public Testing::RuntimeFixture {};

TEST_F(RuntimeStoreTest, ANewRuntimeSeesExactlyWhatWasSaved) {
    Rt().Store().SetInt("saved", 1);
    Rt().Store().Save();
    Rt().Store().SetInt("unsaved", 2);
    MakeRuntime(DefaultOptions());  // the old one goes without Quit, as in a crash
    EXPECT_EQ(Rt().Store().GetInt("saved"), 1);
    EXPECT_FALSE(Rt().Store().HasKey("unsaved"));
    EXPECT_EQ(Rt().Store().Path(), data.Path() / SettingsStore::kFileName);
}

TEST_F(RuntimeStoreTest, QuitSavesTheStoreAfterTheQuitListeners) {
    Rt().Store().SetInt("before quit", 1);
    Rt().AddQuitListener([this] { Rt().Store().SetString("in a quit listener", "yes"); });
    Rt().Quit();
    EXPECT_EQ(Rt().Store().PendingChanges(), 0u);
    MakeRuntime(DefaultOptions());
    EXPECT_EQ(Rt().Store().GetInt("before quit"), 1);
    EXPECT_EQ(Rt().Store().GetString("in a quit listener"), "yes");
}

TEST_F(RuntimeStoreTest, StoreNeedsADataDirectory) {
    auto options = DefaultOptions();
    options.dataDirectory.clear();
    MakeRuntime(options);
    EXPECT_THROW(Rt().Store(), std::logic_error);
    Rt().Quit();  // nothing to save, nothing thrown
}

}  // namespace
}  // namespace Vantrel::Engine
