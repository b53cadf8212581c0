// Playing a population: shards that share a data folder, merging their results, and what a
// player's process leaves behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "apps/sim/Launch.h"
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

// The run digest tells apart what changes a player's result, and nothing else.
TEST(PopulationTest, TheRunDigestFollowsWhatChangesTheResult) {
    Testing::TempDir dir;
    const fs::path assets = dir.Path() / "assets";
    fs::create_directories(assets / "scenarios");
    fs::copy_file(fs::path(VANTREL_SOURCE_ASSETS) / "AppConfig.json", assets / "AppConfig.json");
    fs::copy_file(fs::path(VANTREL_SOURCE_ASSETS) / "StageCatalogue.json",
                  assets / "StageCatalogue.json");
    RunOptions o;
    o.scenario = LoadScenario(std::string(VANTREL_TEST_DATA) + "/short.json");
    o.seed = 5;
    o.players = 8;
    const std::string base = RunDigest(o, assets);
    EXPECT_TRUE(base.starts_with("fnv1a64:")) << base;

    // Not part of it: the shard, the jobs, the folders, the scenario files beside the assets.
    RunOptions same = o;
    same.shard = 2;
    same.shards = 4;
    same.jobs = 7;
    same.dataDirectory = "elsewhere";
    std::ofstream(assets / "scenarios" / "another.json") << "{}";
    EXPECT_EQ(RunDigest(same, assets), base);

    std::vector<std::pair<const char*, std::function<std::string()>>> changes{
        {"seed",
         [&] {
             RunOptions c = o;
             c.seed = 6;
             return RunDigest(c, assets);
         }},
        {"players",
         [&] {
             RunOptions c = o;
             c.players = 9;
             return RunDigest(c, assets);
         }},
        {"session",
         [&] {
             RunOptions c = o;
             c.scenario.player.sessionSeconds.value = 100;
             return RunDigest(c, assets);
         }},
        {"catalogue", [&] {
             std::ofstream(assets / "StageCatalogue.json", std::ios::app) << " ";
             return RunDigest(o, assets);
         }}};
    for (const auto& [what, digest] : changes)
        EXPECT_NE(digest(), base) << what;
}

// A scenario built in code skips the file's checks: its launch still refuses a frame count that
// would leave its type (1e-300 s frames) instead of playing nothing and reporting success.
TEST(PopulationTest, ALaunchRefusesMoreFramesThanItCanPlay) {
    Testing::TempDir dir;
    Scenario scenario;
    scenario.frameSeconds.value = 1e-300;
    LaunchPlan plan = PlanLaunch(scenario, 1, 1);
    plan.dataDirectory = dir.Path();
    plan.assetRoot = VANTREL_SOURCE_ASSETS;
    plan.useDevice = false;
    const LaunchResult r = PlayLaunch(scenario, plan, [](const LaunchResult&) {});
    EXPECT_NE(r.failure.find("are more frames than a launch plays (1000000000)"), std::string::npos)
        << r.failure;
    EXPECT_FALSE(r.killed);
}

// The wait status of a child that ends as `how` says: an exit code, or a signal when negative.
int statusOf(int how) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (how < 0)
            ::raise(-how);
        ::_exit(how);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// A player's process is judged by how it ended before its file is read: a result an earlier,
// interrupted run left in the folder never passes for this run's.
TEST(PopulationTest, APlayersProcessIsJudgedByItsExitStatusFirst) {
    Testing::TempDir dir;
    const fs::path file = dir.Path() / kPlayerResultFile;
    PlayerResult stale;
    stale.index = 2;
    stale.seed = 9;
    struct Case {
        int how;
        bool staleFile;
        std::int32_t index;
        const char* failure;  // empty: the file's result
    };
    for (const Case& c : {Case{-SIGKILL, true, 2, "the player's process was ended by signal 9"},
                          Case{-SIGTERM, true, 2, "was ended by signal 15"},
                          Case{1, true, 2, "the player's process exited with code 1"},
                          Case{0, false, 2, "left no readable result"},
                          Case{0, true, 3, "is player 2's"}, Case{0, true, 2, ""}}) {
        SCOPED_TRACE(c.how);
        if (c.staleFile)
            std::ofstream(file) << Engine::ToJson(stale);
        const PlayerResult r = ReadPlayerResult(file, statusOf(c.how), c.index, 9);
        EXPECT_EQ(r.index, c.index);
        EXPECT_EQ(r.seed, 9u);
        if (*c.failure == 0)
            EXPECT_EQ(r.failure, "");
        else
            EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
        EXPECT_FALSE(fs::exists(file)) << "the result file is removed once read";
    }
}

// A shard's file as a hand edit may leave it: a population of no players, or negative counts,
// is an error naming the file and the member, never "all held".
struct BadShard {
    const char* name;
    std::function<void(PopulationResult&)> edit;
    const char* member;
    const char* problem;
};

class MergeBadShardTest : public testing::TestWithParam<BadShard> {};

TEST_P(MergeBadShardTest, IsRefusedNamingFileAndMember) {
    PopulationResult shard;
    shard.scenario = "s";
    shard.players = 1;
    shard.run = "fnv1a64:0";
    PlayerResult player;
    LaunchResult launch;
    launch.index = 1;
    launch.ads.push_back({"Interstitial", 1, 1, 0, 0, 0});
    launch.analytics.push_back({"stage_start", 2});
    player.launches.push_back(launch);
    shard.results.push_back(player);
    Testing::TempDir dir;
    const fs::path file = dir.Path() / "shard.json";
    std::ofstream(file) << Engine::ToJson(shard);
    ASSERT_EQ(MergeResults({file}).results.size(), 1u) << "the unedited shard merges";

    GetParam().edit(shard);
    std::ofstream(file) << Engine::ToJson(shard);
    try {
        MergeResults({file});
        FAIL() << "merged";
    } catch (const Engine::JsonRecordError& e) {
        EXPECT_EQ(e.File(), file.string());
        EXPECT_EQ(e.Member(), GetParam().member);
        EXPECT_NE(e.Problem().find(GetParam().problem), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeBadShardTest,
    testing::Values(
        BadShard{"NoPlayers",
                 [](PopulationResult& p) {
                     p.players = 0;
                     p.results.clear();
                 },
                 "players", "a population of 0 players is none"},
        BadShard{"NegativePlayers",
                 [](PopulationResult& p) {
                     p.players = -3;
                     p.results.clear();
                 },
                 "players", "a population of -3 players"},
        BadShard{"NegativeClears",
                 [](PopulationResult& p) { p.results[0].launches[0].stagesCleared = -5; },
                 "results[0].launches[0].stagesCleared", "-5 is not a count"},
        BadShard{"NegativeShown",
                 [](PopulationResult& p) { p.results[0].launches[0].ads[0].shown = -1; },
                 "results[0].launches[0].ads[0].shown", "-1 is not a count"},
        BadShard{"NegativeDeliveries",
                 [](PopulationResult& p) { p.results[0].launches[0].analytics[0].count = -2; },
                 "results[0].launches[0].analytics[0].count", "-2 is not a count"}),
    [](const testing::TestParamInfo<BadShard>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vantrel::Sim
