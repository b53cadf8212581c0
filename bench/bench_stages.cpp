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

// The service as a game composes it.
StageService composeService(StageInfoRepository& catalogue,
                            std::shared_ptr<StageProgressInfoRepository> progress) {
    Engine::InjectionContainer container;
    container.Bind(catalogue).Bind(progress);
    StageService service;
    container.InjectInto(service);
    return service;
}

// The state of play before each measured save: `cleared` stages cleared and saved earlier in
// this launch. Every benchmark here runs it, untimed, so that they all measure their save
// from the same starting point (the same store, the same warmth of the caches).
std::shared_ptr<StageProgressInfoRepository> prepareCleared(int cleared) {
    StageProgressInfoRepository::GetOrCreate()->Delete();
    const auto progress = StageProgressInfoRepository::GetOrCreate();
    for (int s = 0; s < cleared; ++s)
        progress->Add(StageProgressInfo(stageAt(s)));
    benchmark::DoNotOptimize(progress->StoredText());  // what the earlier saves wrote
    return progress;
}

void BM_Stages_SaveProgress(benchmark::State& state) {
    const int cleared = static_cast<int>(state.range(0));
    BenchRuntime runtime("save-progress");
    StageInfoRepository catalogue;
    StageInfo newStage;
    newStage.SetIndex(stageAt(cleared));
    for (auto _ : state) {
        state.PauseTiming();
        StageService service = composeService(catalogue, prepareCleared(cleared));
        state.ResumeTiming();

        service.SaveProgress(newStage);
    }
    state.counters["stored_bytes"] = static_cast<double>(
        runtime.Get().Store().GetString(StageProgressInfoRepository::SaveKey).size());
}

// The first clear of a launch: the `cleared` stages were read from the store, so this save
// writes the text of every record.
void BM_Stages_SaveProgress_FirstOfLaunch(benchmark::State& state) {
    const int cleared = static_cast<int>(state.range(0));
    BenchRuntime runtime("first-of-launch");
    Engine::SettingsStore& store = runtime.Get().Store();
    StageInfoRepository catalogue;
    StageInfo newStage;
    newStage.SetIndex(stageAt(cleared));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string stored = prepareCleared(cleared)->StoredText();
        StageProgressInfoRepository::GetOrCreate()->Delete();
        store.SetString(StageProgressInfoRepository::SaveKey, stored);
        StageService service =
            composeService(catalogue, StageProgressInfoRepository::GetOrCreate());
        state.ResumeTiming();

        service.SaveProgress(newStage);
    }
}

// The same bytes as BM_Stages_SaveProgress writes, put in the store and committed.
void BM_Baseline_StoreCommitOnly(benchmark::State& state) {
    const int cleared = static_cast<int>(state.range(0));
    BenchRuntime runtime("commit-only");
    Engine::SettingsStore& store = runtime.Get().Store();
    std::string text;
    {
        const auto progress = prepareCleared(cleared);
        progress->Add(StageProgressInfo(stageAt(cleared)));
        text = Engine::DumpJson(Engine::ToJsonValue(*progress));
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepareCleared(cleared);
        state.ResumeTiming();

        store.SetString(StageProgressInfoRepository::SaveKey, text);
        store.Save();
    }
    state.counters["stored_bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_Stages_SaveProgress)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stages_SaveProgress_FirstOfLaunch)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_StoreCommitOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
