// Playing a population: shards that share a data folder, merging their results, and what a
// player's process leaves behind.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "apps/sim/Population.h"
#include "tests/common/TempDir.h"
#include "tests/sim/SimProcess.h"

namespace Vantrel::Sim {
namespace {

namespace fs = std::filesystem;

// A short scenario beside an app configuration of its own.
fs::path scenarioWithAppConfig(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(fs::path(VANTREL_SOURCE_ASSETS) / "AppConfig.json", folder / "App.json");
    const fs::path file = folder / "configured.json";
    std::ofstream(file) << R"({"appConfig": "App.json",
        "player": {"launchesPerDay": 2, "sessionSeconds": 60, "stageSeconds": 10}})";
    return file;
}

std::vector<fs::path> scenarioAssetFolders(const fs::path& data) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        if (entry.path().filename().string().starts_with(".scenario-assets"))
            found.push_back(entry.path());
    }
    return found;
}

TEST(PopulationTest, EveryProcessGetsAScenarioAssetFolderOfItsOwn) {
    Testing::TempDir dir;
    const Scenario scenario = LoadScenario(scenarioWithAppConfig(dir.Path() / "s"));
    const fs::path data = dir.Path() / "data";
    auto first = std::make_unique<ScenarioAssets>(scenario, VANTREL_SOURCE_ASSETS, data);
    const ScenarioAssets second(scenario, VANTREL_SOURCE_ASSETS, data);
    EXPECT_NE(first->Root(), second.Root());
    for (const fs::path& root : {first->Root(), second.Root()}) {
        EXPECT_TRUE(fs::is_regular_file(root / "AppConfig.json")) << root;
        EXPECT_TRUE(fs::is_regular_file(root / "StageCatalogue.json")) << root;
    }
    first.reset();  // one process ends: the other's assets stay
    EXPECT_TRUE(fs::is_regular_file(second.Root() / "StageCatalogue.json"));
    EXPECT_EQ(scenarioAssetFolders(data), std::vector<fs::path>{second.Root()});

    // Without an AppConfig of its own a scenario plays the assets as they are.
    Scenario plain = scenario;
    plain.appConfig.clear();
    EXPECT_EQ(ScenarioAssets(plain, VANTREL_SOURCE_ASSETS, data).Root(),
              fs::path(VANTREL_SOURCE_ASSETS));
}

TEST(PopulationTest, ShardsSideBySideOnOneDataFolderAllSucceedAndLeaveNoAssetFolder) {
    Testing::TempDir dir;
    const fs::path scenario = scenarioWithAppConfig(dir.Path() / "s");
    const fs::path data = dir.Path() / "data";
    std::vector<pid_t> shards;
    for (int k = 1; k <= 4; ++k) {
        const fs::path scratch = dir.Path() / ("scratch" + std::to_string(k));
        fs::create_directories(scratch);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const Testing::SimRun r = Testing::RunSim(
                {"--scenario", scenario.string(), "--players", "8", "--shard",
                 std::to_string(k) + "/4", "--data", data.string(), "--no-device", "--quiet",
                 "--json", (dir.Path() / ("part" + std::to_string(k) + ".json")).string()},
                scratch);
            std::ofstream(scratch / "err.txt") << r.err;
            ::_exit(r.exitCode);
        }
        shards.push_back(pid);
    }
    for (std::size_t i = 0; i < shards.size(); ++i) {
        int status = 0;
        ::waitpid(shards[i], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "shard " << i + 1 << ": "
            << Testing::ReadFile(dir.Path() / ("scratch" + std::to_string(i + 1)) / "err.txt");
    }
    EXPECT_EQ(scenarioAssetFolders(data), std::vector<fs::path>{});
}

}  // namespace
}  // namespace Vantrel::Sim
