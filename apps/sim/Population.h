#pragma once
// Playing a scenario: every launch of a player in a child process of its own (killed with
// SIGKILL where the scenario says so), many players in parallel child processes, one shard
// of a population, and merging the shards' results.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/sim/Results.h"
#include "apps/sim/Scenario.h"

namespace Vantrel::Sim {

class ProgressBar;

struct RunOptions {
    Scenario scenario;
    std::filesystem::path dataDirectory;  // one player: the app's folder; more: a folder each
    std::filesystem::path assetRoot;
    std::uint64_t seed = 1;  // player k plays with seed + k
    std::int32_t players = 1;
    std::int32_t shard = 1;  // plays the shard-th of `shards` slices of the players
    std::int32_t shards = 1;
    std::int32_t jobs = 1;  // players played at the same time
    bool useDevice = true;
    bool showProgress = false;  // a progress bar on standard error
    // The bar to count this run's players on (one bar across the runs of a comparison); when
    // null and showProgress, the run draws a bar of its own.
    ProgressBar* progress = nullptr;
};

// The players [first, end) of shard `shard` (from 1) of `shards`.
std::pair<std::int32_t, std::int32_t> ShardRange(std::int32_t players, std::int32_t shard,
                                                 std::int32_t shards);

// Plays one player's launches, in order, each in a child process; checks the invariants.
PlayerResult PlayPlayer(const Scenario& scenario, std::int32_t index, std::uint64_t seed,
                        const std::filesystem::path& dataDirectory,
                        const std::filesystem::path& assetRoot, bool useDevice,
                        const std::function<void(std::int32_t launch)>& onLaunch = {});

// What identifies a run (PopulationResult::run): a digest of the scenario as played (options
// such as --seconds applied), every asset file below `assets` but the scenarios, the seed, the
// player count and whether the simulated device plays. Shards of one run agree on it; the
// shard, the jobs and the folders, which do not change a player's result, are not part of it.
std::string RunDigest(const RunOptions& options, const std::filesystem::path& assets);

// Where a player's process leaves its result, in the player's folder.
inline constexpr const char* kPlayerResultFile = "sim-player-result.json";

// What the parent makes of a player's process that ended with wait status `status`: judged by
// the status first (a process that did not exit with 0 failed, whatever file is there), then
// by the result file, which is removed.
PlayerResult ReadPlayerResult(const std::filesystem::path& file, int status, std::int32_t index,
                              std::uint64_t seed);

// Plays the options' players (their shard of them) and returns their results by index. With
// several at a time, each player's stale result file is removed before its process starts.
PopulationResult RunPopulation(const RunOptions& options);

// Combines --json results of shards of one run; std::runtime_error naming the file when they
// do not belong together (another run digest), overlap or leave players out.
PopulationResult MergeResults(const std::vector<std::filesystem::path>& files);

// The asset root a scenario plays with: `assetRoot` itself, or a folder of this process's own
// below `dataDirectory` that shows the assets with the scenario's AppConfig in place of the
// app's. Processes that share a data folder (shards side by side) each make their own; it is
// removed when the object goes (a forked child leaves it to its parent). Throws a
// JsonRecordError naming the file when that AppConfig is not valid.
class ScenarioAssets {
public:
    ScenarioAssets(const Scenario& scenario, const std::filesystem::path& assetRoot,
                   const std::filesystem::path& dataDirectory);
    ~ScenarioAssets();
    ScenarioAssets(const ScenarioAssets&) = delete;
    ScenarioAssets& operator=(const ScenarioAssets&) = delete;

    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path root;
    std::filesystem::path own;  // the folder made for the scenario, empty when none
};

}  // namespace Vantrel::Sim
