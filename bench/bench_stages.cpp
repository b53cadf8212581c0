// Saving stage progress: the stage service's SaveProgress of a new clear on top of N saved
// ones (record to JSON, store write, durable commit), against the bare store committing the
// same bytes. The new clear alternates between two stages, so every save stores text that
// differs from what the store holds and each commit really reaches the disk; both report
// the syncs they make per iteration, which must be equal.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/SyncCounter.h"
#include "vantrel/engine/base/Injection.h"
#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/stages/StageService.h"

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

// The new clear of iteration i: stage `cleared` or `cleared + 1`, in turn.
std::array<StageInfo, 2> newStages(int cleared) {
    std::array<StageInfo, 2> stages;
    stages[0].SetIndex(stageAt(cleared));
    stages[1].SetIndex(stageAt(cleared + 1));
    return stages;
}

// The text stored after each of the two new clears, written by the generic record writer.
std::array<std::string, 2> textsAfter(int cleared) {
    std::array<std::string, 2> texts;
    for (int which = 0; which < 2; ++which) {
        const auto progress = prepareCleared(cleared);
        progress->Add(StageProgressInfo(stageAt(cleared + which)));
        texts[static_cast<std::size_t>(which)] = Engine::DumpJson(Engine::ToJsonValue(*progress));
    }
    return texts;
}

void reportSyncs(benchmark::State& state, std::uint64_t before) {
    state.counters["syncs_per_iteration"] =
        static_cast<double>(Bench::SyncCount() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// After the run, the store must hold the text of the last iteration's clear.
void checkStored(benchmark::State& state, Engine::SettingsStore& store,
                 const std::array<std::string, 2>& texts) {
    const std::string& expected = texts[static_cast<std::size_t>((state.iterations() - 1) % 2)];
    if (store.PendingChanges() != 0 ||
        store.GetString(StageProgressInfoRepository::SaveKey) != expected) {
        state.SkipWithError("the store does not hold the text of the last save");
    }
    state.counters["stored_bytes"] = static_cast<double>(expected.size());
}

void BM_Stages_SaveProgress(benchmark::State& state) {
    const int cleared = static_cast<int>(state.range(0));
    BenchRuntime runtime("save-progress");
    StageInfoRepository catalogue;
    const std::array<StageInfo, 2> stages = newStages(cleared);
    const std::array<std::string, 2> texts = textsAfter(cleared);
    std::size_t which = 0;
    const std::uint64_t syncsBefore = Bench::SyncCount();
    for (auto _ : state) {
        state.PauseTiming();
        StageService service = composeService(catalogue, prepareCleared(cleared));
        state.ResumeTiming();

        service.SaveProgress(stages[which]);
        which ^= 1;
    }
    reportSyncs(state, syncsBefore);
    checkStored(state, runtime.Get().Store(), texts);
}

// The first clear of a launch: the `cleared` stages were read from the store, so this save
// writes the text of every record.
void BM_Stages_SaveProgress_FirstOfLaunch(benchmark::State& state) {
    const int cleared = static_cast<int>(state.range(0));
    BenchRuntime runtime("first-of-launch");
    Engine::SettingsStore& store = runtime.Get().Store();
    StageInfoRepository catalogue;
    const std::array<StageInfo, 2> stages = newStages(cleared);
    const std::array<std::string, 2> texts = textsAfter(cleared);
    std::size_t which = 0;
    const std::uint64_t syncsBefore = Bench::SyncCount();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string stored = prepareCleared(cleared)->StoredText();
        StageProgressInfoRepository::GetOrCreate()->Delete();
        store.SetString(StageProgressInfoRepository::SaveKey, stored);
        StageService service =
            composeService(catalogue, StageProgressInfoRepository::GetOrCreate());
        state.ResumeTiming();

        service.SaveProgress(stages[which]);
        which ^= 1;
    }
    reportSyncs(state, syncsBefore);
    checkStored(state, store, texts);
}

// The same bytes as BM_Stages_SaveProgress writes, in the same turn, put in the store and
// committed durably.
void BM_Baseline_StoreCommitOnly(benchmark::State& state) {
    const int cleared = static_cast<int>(state.range(0));
    BenchRuntime runtime("commit-only");
    Engine::SettingsStore& store = runtime.Get().Store();
    const std::array<std::string, 2> texts = textsAfter(cleared);
    std::size_t which = 0;
    const std::uint64_t syncsBefore = Bench::SyncCount();
    for (auto _ : state) {
        state.PauseTiming();
        prepareCleared(cleared);
        state.ResumeTiming();

        store.SetString(StageProgressInfoRepository::SaveKey, texts[which]);
        store.Save();
        which ^= 1;
    }
    reportSyncs(state, syncsBefore);
    checkStored(state, store, texts);
}

BENCHMARK(BM_Stages_SaveProgress)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stages_SaveProgress_FirstOfLaunch)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_StoreCommitOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using Vantrel::Bench::Goal;
    Vantrel::Bench::CountSqliteSyncs();
    return Vantrel::Bench::RunWithGoals(
        argc, argv,
        {{"BM_Stages_SaveProgress/1000", "BM_Baseline_StoreCommitOnly/1000", Goal::AtMost, 1.25}});
}
