// The settings store and the JSON record layer against what a user would otherwise do:
// rewrite a whole preferences file per save (as XML preference files are saved), and write
// the nlohmann::ordered_json calls by hand; and a durable save against the floor of any
// durable save, one 4 KB write synced to a file on the same disk. Every benchmark that
// writes to disk reports the syncs it makes per iteration.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/SyncCounter.h"
#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/engine/storage/SettingsStore.h"

namespace {

using Vantrel::Engine::Json;
using Vantrel::Engine::SettingsStore;

// Both save benchmarks hold this many settings. It is larger than the biggest change count (100),
// so one iteration does not touch the same key twice.
constexpr int kStoredKeys = 1000;

// A fresh folder for one benchmark run, deleted with all its contents. Declare it before whatever
// keeps files open in it: locals are destroyed in reverse order, so the store closes first and the
// folder goes last.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string of our
        // own.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
    }
    ~ScratchDir() {
        // With an error_code, a failed delete is reported there and dropped; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Syncs per iteration since `before`, as a counter.
void reportSyncs(benchmark::State& state, std::uint64_t before) {
    // Callers take `before` after their set-up, so its syncs stay out of the figure. The division
    // is done here, so the counter is a plain value and not a rate; the floor of 1 avoids dividing
    // by zero when no iteration ran.
    state.counters["syncs_per_iteration"] =
        static_cast<double>(Vantrel::Bench::SyncCount() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

std::string keyOf(int i) {
    return "setting." + std::to_string(i);
}
// Every fifth setting is text: of 1000 settings, 200 are strings and 800 are ints. The index alone
// decides, so a key keeps its type in every round.
bool isText(int i) {
    return i % 5 == 0;
}
// The round is part of the text, so rewriting a key in a later round stores a different value:
// setting 5 in round 2 becomes "text value 5 of round 2".
std::string textOf(int i, int round) {
    return "text value " + std::to_string(i) + " of round " + std::to_string(round);
}

void BM_Store_Save(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    ScratchDir dir;
    SettingsStore store(dir.path / SettingsStore::kFileName);
    for (int i = 0; i < kStoredKeys; ++i) {
        if (isText(i)) {
            store.SetString(keyOf(i), textOf(i, 0));
        } else {
            store.SetInt(keyOf(i), i);
        }
    }
    // Saves the full set before the loop and before the syncs are read, so the iterations pay only
    // for their own changes.
    store.Save();
    // Both live across iterations. With 10 changes per save, the first iteration writes settings 0
    // to 9, the second 10 to 19, and the 101st starts again at 0. Round 0 belongs to the fill
    // above.
    int round = 0, next = 0;
    const std::uint64_t syncsBefore = Vantrel::Bench::SyncCount();
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < changed; ++k, next = (next + 1) % kStoredKeys) {
            if (isText(next)) {
                store.SetString(keyOf(next), textOf(next, round));
            } else {
                store.SetInt(keyOf(next), round);
            }
        }
        // One save per iteration however many settings changed, so the three arguments show what a
        // larger batch adds to a save.
        store.Save();
    }
    reportSyncs(state, syncsBefore);
}
// The argument is the number of settings changed per save. Real time is needed because waiting for
// the disk uses no CPU time; it also adds "/real_time" to the name, which the goals in main must
// spell out.
BENCHMARK(BM_Store_Save)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

// Looks at each input character once and appends to a separate string, so the ampersand of an
// entity just written is not escaped again. Text without special characters fits the reserved
// size.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The whole map as an XML preference file, written beside the old one, synced and renamed
// over it.
void rewritePreferences(const std::map<std::string, std::variant<int, std::string>>& values,
                        const std::filesystem::path& file) {
    // The document is built in memory first, so that it goes out in one write. The map is walked
    // in key order, which is text order: "setting.10" comes before "setting.2".
    std::string xml = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const auto& [key, value] : values) {
        // get_if gives null when the value holds the string, so the std::get in the other branch
        // cannot throw.
        if (const int* number = std::get_if<int>(&value)) {
            xml += "    <int name=\"" + xmlEscaped(key) + "\" value=\"" + std::to_string(*number) +
                   "\" />\n";
        } else {
            xml += "    <string name=\"" + xmlEscaped(key) + "\">" +
                   xmlEscaped(std::get<std::string>(value)) + "</string>\n";
        }
    }
    xml += "</map>\n";
    // In the same folder as the target, so the rename stays within one file system and can replace
    // the old file in one step.
    const std::string temporary = file.string() + ".tmp";
    // O_TRUNC drops whatever an earlier attempt left under the temporary name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write " + temporary);
    // A short write counts as a failure, and then the sync is not attempted. The sync has to come
    // before the rename, so that the new content is on disk before the real name points to it.
    if (::write(fd, xml.data(), xml.size()) != static_cast<ssize_t>(xml.size()) ||
        Vantrel::Bench::Fsync(fd) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot write " + temporary);
    }
    ::close(fd);
    std::filesystem::rename(temporary, file);
}

// The same keys, values and walk through the settings as in BM_Store_Save, so only the way of
// saving differs. However few settings change, all 1000 entries are formatted and written again.
void BM_Baseline_RewriteFile_Save(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    ScratchDir dir;
    const auto file = dir.path / "prefs.xml";
    std::map<std::string, std::variant<int, std::string>> values;
    for (int i = 0; i < kStoredKeys; ++i) {
        if (isText(i)) {
            values[keyOf(i)] = textOf(i, 0);
        } else {
            values[keyOf(i)] = i;
        }
    }
    rewritePreferences(values, file);
    int round = 0, next = 0;
    const std::uint64_t syncsBefore = Vantrel::Bench::SyncCount();
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < changed; ++k, next = (next + 1) % kStoredKeys) {
            if (isText(next)) {
                values[keyOf(next)] = textOf(next, round);
            } else {
                values[keyOf(next)] = round;
            }
        }
        rewritePreferences(values, file);
    }
    reportSyncs(state, syncsBefore);
}
BENCHMARK(BM_Baseline_RewriteFile_Save)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

// The floor of a durable save: one 4 KB write over the start of a file that already holds
// it (so the file's size never changes) and one fdatasync, each time with new content.
void BM_Baseline_Fsync_Write4K(benchmark::State& state) {
    ScratchDir dir;
    const std::string file = (dir.path / "block").string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Returning before the loop leaves this run marked as failed, and the goals that refer to
        // it are then printed as not measured.
        state.SkipWithError("cannot open the scratch file");
        return;
    }
    std::vector<unsigned char> block(4096, 0);
    // Gives the file its full 4096 bytes before timing starts. This sync is set-up, so it calls
    // ::fsync directly and is not counted.
    if (::pwrite(fd, block.data(), block.size(), 0) != 4096 || ::fsync(fd) != 0) {
        ::close(fd);
        state.SkipWithError("cannot write the scratch file");
        return;
    }
    // Wraps from 255 to 0, which is harmless: two writes in a row still differ, in both the first
    // and the last byte of the block.
    unsigned char round = 0;
    // Failures are only tallied inside the loop; a single one marks the whole result as an error
    // afterwards.
    std::int64_t failures = 0;
    const std::uint64_t syncsBefore = Vantrel::Bench::SyncCount();
    for (auto _ : state) {
        ++round;
        block.front() = round;
        block.back() = round;
        if (::pwrite(fd, block.data(), block.size(), 0) != 4096 ||
            Vantrel::Bench::Fdatasync(fd) != 0)
            ++failures;
    }
    reportSyncs(state, syncsBefore);
    ::close(fd);
    if (failures > 0)
        state.SkipWithError("a write or a sync failed");
    state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_Baseline_Fsync_Write4K)->UseRealTime();

// A closed store file of `keys` settings, as the game leaves it.
void fillStoreFile(const std::filesystem::path& file, int keys) {
    // The store is local, so it is destroyed on return, before the caller opens the file itself.
    SettingsStore store(file);
    for (int i = 0; i < keys; ++i) {
        if (isText(i)) {
            store.SetString(keyOf(i), textOf(i, 0));
        } else {
            store.SetInt(keyOf(i), i);
        }
    }
    store.Save();
}

// Opening an existing store at launch: the checks that it is sound and ours, then every
// setting read into memory.
void BM_Store_Open(benchmark::State& state) {
    ScratchDir dir;
    const auto file = dir.path / SettingsStore::kFileName;
    fillStoreFile(file, static_cast<int>(state.range(0)));
    const std::uint64_t syncsBefore = Vantrel::Bench::SyncCount();
    for (auto _ : state) {
        // Built and destroyed within the iteration, so the time covers closing the store as well
        // as opening it.
        SettingsStore store(file);
        benchmark::DoNotOptimize(store.HasKey(keyOf(0)));
    }
    reportSyncs(state, syncsBefore);
    state.counters["keys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Store_Open)->Arg(100)->Arg(1000)->UseRealTime();

// The same file opened with SQLite and every row read, nothing checked: the floor of an open.
void BM_Baseline_SqliteOpen_ReadAll(benchmark::State& state) {
    ScratchDir dir;
    const auto file = dir.path / SettingsStore::kFileName;
    fillStoreFile(file, static_cast<int>(state.range(0)));
    // Summed over all iterations and divided at the end, so the reported counter shows how many
    // rows an open really read.
    std::int64_t rows = 0;
    for (auto _ : state) {
        // Opening and closing are both timed, as they are in BM_Store_Open, so the two can be
        // compared.
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
            ++rows;
        }
        // Finalized before the close: sqlite3_close_v2 keeps a connection alive while it still has
        // unfinalized statements.
        sqlite3_finalize(select);
        sqlite3_close_v2(db);
    }
    state.counters["rows_per_iteration"] =
        static_cast<double>(rows) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_Baseline_SqliteOpen_ReadAll)->Arg(100)->Arg(1000)->UseRealTime();

// One SQLite check of the same file on an open connection: what each costs an open.
void runPragma(benchmark::State& state, const char* sql) {
    ScratchDir dir;
    const auto file = dir.path / SettingsStore::kFileName;
    fillStoreFile(file, static_cast<int>(state.range(0)));
    // Opened once outside the loop, so an iteration times only preparing, running and finalizing
    // the check.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &check, nullptr);
        // Steps until no row is left, since a check may return several rows and does its work
        // while being stepped.
        while (sqlite3_step(check) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
}
void BM_Baseline_SqliteQuickCheck(benchmark::State& state) {
    // The 5 caps how many problems are reported. quick_check leaves out the comparison of index
    // content with the tables, which integrity_check makes.
    runPragma(state, "PRAGMA quick_check(5)");
}
BENCHMARK(BM_Baseline_SqliteQuickCheck)->Arg(100)->Arg(1000)->UseRealTime();
void BM_Baseline_SqliteIntegrityCheck(benchmark::State& state) {
    runPragma(state, "PRAGMA integrity_check(5)");
}
BENCHMARK(BM_Baseline_SqliteIntegrityCheck)->Arg(100)->Arg(1000)->UseRealTime();

// A stage-progress record of 1000 cleared stages.
struct BenchIndex {
    // The member names are the JSON keys, and handWrittenDump and handWrittenParse spell them out
    // again: rename a field in both places.
    int _world = 0;
    int _level = 0;
    int _stage = 0;
    VANTREL_RECORD(BenchIndex, _world, _level, _stage);
};
struct BenchProgress {
    BenchIndex _indexInfo;
    VANTREL_RECORD(BenchProgress, _indexInfo);
};
struct BenchRepository {
    std::vector<BenchProgress> _stageProgressInfos;
    VANTREL_RECORD(BenchRepository, _stageProgressInfos);
};

// The digits of i become the three numbers: 357 gives world 3, level 5, stage 7, so all 1000
// entries differ.
BenchRepository makeRepository() {
    BenchRepository repository;
    for (int i = 0; i < 1000; ++i)
        repository._stageProgressInfos.push_back({{i / 100, (i / 10) % 10, i % 10}});
    return repository;
}

// Keys are inserted in the order the records list them, because ordered JSON keeps insertion order
// and the text must equal that of ToJson.
std::string handWrittenDump(const BenchRepository& repository) {
    Json list = Json::array();
    for (const BenchProgress& p : repository._stageProgressInfos) {
        Json index = Json::object();
        index["_world"] = p._indexInfo._world;
        index["_level"] = p._indexInfo._level;
        index["_stage"] = p._indexInfo._stage;
        Json entry = Json::object();
        // Moved, as are the entry and the list below, so the baseline does not pay for deep
        // copies.
        entry["_indexInfo"] = std::move(index);
        list.push_back(std::move(entry));
    }
    Json root = Json::object();
    root["_stageProgressInfos"] = std::move(list);
    return root.dump();
}

// Strict: malformed text, a missing key or a value that is not a number throws. The list is
// reserved up front, so it does not regrow while filling.
BenchRepository handWrittenParse(const std::string& text) {
    const Json root = Json::parse(text);
    BenchRepository repository;
    const Json& list = root.at("_stageProgressInfos");
    repository._stageProgressInfos.reserve(list.size());
    for (const Json& entry : list) {
        const Json& index = entry.at("_indexInfo");
        repository._stageProgressInfos.push_back(
            {{index.at("_world").get<int>(), index.at("_level").get<int>(),
              index.at("_stage").get<int>()}});
    }
    return repository;
}

void BM_Record_ToJson(benchmark::State& state) {
    const BenchRepository repository = makeRepository();
    for (auto _ : state)
        benchmark::DoNotOptimize(Vantrel::Engine::ToJson(repository));
}
BENCHMARK(BM_Record_ToJson);

void BM_Baseline_NlohmannOrdered_Dump(benchmark::State& state) {
    const BenchRepository repository = makeRepository();
    // Checked once before timing: the ratio means something only if both sides produce the same
    // text.
    if (handWrittenDump(repository) != Vantrel::Engine::ToJson(repository)) {
        state.SkipWithError("the baseline writes different text");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(handWrittenDump(repository));
}
BENCHMARK(BM_Baseline_NlohmannOrdered_Dump);

void BM_Record_FromJson(benchmark::State& state) {
    const std::string text = Vantrel::Engine::ToJson(makeRepository());
    for (auto _ : state)
        benchmark::DoNotOptimize(Vantrel::Engine::FromJson<BenchRepository>(text));
}
BENCHMARK(BM_Record_FromJson);

void BM_Baseline_NlohmannOrdered_Parse(benchmark::State& state) {
    // Parses the very text BM_Record_FromJson parses, so both sides get equal input.
    const std::string text = Vantrel::Engine::ToJson(makeRepository());
    for (auto _ : state)
        benchmark::DoNotOptimize(handWrittenParse(text));
}
BENCHMARK(BM_Baseline_NlohmannOrdered_Parse);

}  // namespace

// Goal names must match the registered names exactly, argument and "/real_time" included, or the
// goal is printed as not measured. AtMost divides the first by the second: 1.2 ms against 1 ms is
// 1.2x and meets 1.5. AtLeast divides the second by the first: 10 ms against 2 ms is 5x and meets
// 5. A missed goal does not change the exit code.
int main(int argc, char** argv) {
    using Vantrel::Bench::Goal;
    // Has to run before any benchmark opens a database, or that database's syncs would not be
    // counted.
    Vantrel::Bench::CountSqliteSyncs();
    return Vantrel::Bench::RunWithGoals(
        argc, argv,
        {
            {"BM_Store_Save/1/real_time", "BM_Baseline_Fsync_Write4K/real_time", Goal::AtMost, 1.5},
            {"BM_Store_Save/10/real_time", "BM_Baseline_Fsync_Write4K/real_time", Goal::AtMost,
             1.5},
            {"BM_Store_Save/1/real_time", "BM_Baseline_RewriteFile_Save/1/real_time", Goal::AtLeast,
             5},
            {"BM_Store_Save/10/real_time", "BM_Baseline_RewriteFile_Save/10/real_time",
             Goal::AtLeast, 5},
            // Checks, journal set-up and the read of every setting: at most four plain reads.
            {"BM_Store_Open/1000/real_time", "BM_Baseline_SqliteOpen_ReadAll/1000/real_time",
             Goal::AtMost, 4},
            {"BM_Record_ToJson", "BM_Baseline_NlohmannOrdered_Dump", Goal::AtMost, 1.2},
            {"BM_Record_FromJson", "BM_Baseline_NlohmannOrdered_Parse", Goal::AtMost, 1.2},
        });
}
