// Saving stage progress: the stage service's SaveProgress of a new clear on top of N saved
// ones (record to JSON, store write, durable commit), against the bare store committing the
// same bytes.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Injection.h"
#include "engine/JsonRecord.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "stages/StageService.h"

namespace {

using namespace Vantrel;

IndexInfo stageAt(int stage) {
    IndexInfo index;
    index.SetStage(stage);
    return index;
}

// A runtime over a fresh data folder on disk (not in memory: the commit must reach storage).
class BenchRuntime {
public:
    explicit BenchRuntime(const char* name)
        : folder(std::filesystem::temp_directory_path() /
                 ("vantrel-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::RuntimeOptions options;
        options.dataDirectory = folder;
        runtime = std::make_unique<Engine::Runtime>(options);
    }
    ~BenchRuntime() {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Engine::Runtime& Get() { return *runtime; }

private:
    std::filesystem::path folder;
    std::unique_ptr<Engine::Runtime> runtime;
};

void BM_Stages_SaveProgress(benchmark::State& state) {
    const int cleared = static_cast<int>(state.range(0));
    BenchRuntime runtime("save-progress");
    StageInfoRepository catalogue;
    StageInfo newStage;
    newStage.SetIndex(stageAt(cleared));
    for (auto _ : state) {
        state.PauseTiming();
        // The same starting point every time: `cleared` stages saved, the next one new.
        StageProgressInfoRepository::GetOrCreate().Delete();
        StageProgressInfoRepository& progress = StageProgressInfoRepository::GetOrCreate();
        for (int s = 0; s < cleared; ++s)
            progress.Add(StageProgressInfo(stageAt(s)));
        Engine::InjectionContainer container;
        container.Bind(catalogue).Bind(progress);
        StageService service;
        container.InjectInto(service);
        state.ResumeTiming();

        service.SaveProgress(newStage);
    }
    state.counters["stored_bytes"] = static_cast<double>(
        runtime.Get().Store().GetString(StageProgressInfoRepository::SaveKey).size());
}

void BM_Baseline_StoreCommitOnly(benchmark::State& state) {
    const int cleared = static_cast<int>(state.range(0));
    BenchRuntime runtime("commit-only");
    // The text SaveProgress writes for the same progress, made once outside the loop.
    std::string text = R"({"_stageProgressInfos":[)";
    for (int s = 0; s <= cleared; ++s) {
        text += (s ? "," : "") + Engine::ToJson(StageProgressInfo(stageAt(s)));
    }
    text += "]}";
    Engine::SettingsStore& store = runtime.Get().Store();
    for (auto _ : state) {
        store.SetString(StageProgressInfoRepository::SaveKey, text);
        store.Save();
    }
    state.counters["stored_bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_Stages_SaveProgress)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_StoreCommitOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
