// The settings store and the JSON record layer against what a user would otherwise do:
// rewrite a whole preferences file per save (as XML preference files are saved), and write
// the nlohmann::ordered_json calls by hand.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/SettingsStore.h"

namespace {

using Vantrel::Engine::Json;
using Vantrel::Engine::SettingsStore;

constexpr int kStoredKeys = 1000;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

std::string keyOf(int i) {
    return "setting." + std::to_string(i);
}
bool isText(int i) {
    return i % 5 == 0;
}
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
    store.Save();
    int round = 0, next = 0;
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < changed; ++k, next = (next + 1) % kStoredKeys) {
            if (isText(next)) {
                store.SetString(keyOf(next), textOf(next, round));
            } else {
                store.SetInt(keyOf(next), round);
            }
        }
        store.Save();
    }
}
BENCHMARK(BM_Store_Save)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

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
    std::string xml = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            xml += "    <int name=\"" + xmlEscaped(key) + "\" value=\"" + std::to_string(*number) +
                   "\" />\n";
        } else {
            xml += "    <string name=\"" + xmlEscaped(key) + "\">" +
                   xmlEscaped(std::get<std::string>(value)) + "</string>\n";
        }
    }
    xml += "</map>\n";
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write " + temporary);
    if (::write(fd, xml.data(), xml.size()) != static_cast<ssize_t>(xml.size()) ||
        ::fsync(fd) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot write " + temporary);
    }
    ::close(fd);
    std::filesystem::rename(temporary, file);
}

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
}
BENCHMARK(BM_Baseline_RewriteFile_Save)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

// A stage-progress record of 1000 cleared stages.
struct BenchIndex {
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

BenchRepository makeRepository() {
    BenchRepository repository;
    for (int i = 0; i < 1000; ++i)
        repository._stageProgressInfos.push_back({{i / 100, (i / 10) % 10, i % 10}});
    return repository;
}

std::string handWrittenDump(const BenchRepository& repository) {
    Json list = Json::array();
    for (const BenchProgress& p : repository._stageProgressInfos) {
        Json index = Json::object();
        index["_world"] = p._indexInfo._world;
        index["_level"] = p._indexInfo._level;
        index["_stage"] = p._indexInfo._stage;
        Json entry = Json::object();
        entry["_indexInfo"] = std::move(index);
        list.push_back(std::move(entry));
    }
    Json root = Json::object();
    root["_stageProgressInfos"] = std::move(list);
    return root.dump();
}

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
    const std::string text = Vantrel::Engine::ToJson(makeRepository());
    for (auto _ : state)
        benchmark::DoNotOptimize(handWrittenParse(text));
}
BENCHMARK(BM_Baseline_NlohmannOrdered_Parse);

}  // namespace

BENCHMARK_MAIN();
