#pragma once
// The simulator's command line, parsed with CLI11. Parsing touches no file: a bad option is an
// OptionError with the message to show, and the caller exits with code 2.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel::Sim {

class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool help = false;
    std::string scenario = "first-day";  // a name in <assets>/scenarios, or a file
    std::filesystem::path dataDirectory = "sim-data";
    std::filesystem::path assetRoot;
    std::uint64_t seed = 1;
    std::optional<double> sessionSeconds;
    std::int32_t players = 1;
    std::int32_t jobs = 0;  // 0: one per processor
    std::int32_t shard = 1;
    std::int32_t shards = 1;
    std::vector<std::filesystem::path> merge;
    // Two variant files (AppConfig or scenario) played with the same players.
    std::vector<std::filesystem::path> compare;
    bool devices = false;  // every player on every device of the scenario
    std::optional<std::filesystem::path> jsonFile;
    std::optional<std::filesystem::path> htmlFile;
    bool useDevice = true;
    bool everyFrame = false;
    bool quiet = false;
};

// `args` without the program name; `defaultAssets` is where the assets are unless --assets.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::filesystem::path& defaultAssets);

// The shard of `value` ("auto" or "auto/M") from the scheduler's variables: a Slurm job
// array's SLURM_ARRAY_TASK_ID (counted from SLURM_ARRAY_TASK_MIN) of SLURM_ARRAY_TASK_COUNT, or
// a Kubernetes indexed job's JOB_COMPLETION_INDEX (from 0) of M (or VANTREL_SHARD_COUNT).
// `environment` looks a variable up. Returns {K from 1, M}; OptionError when they do not say.
std::pair<std::int32_t, std::int32_t> ShardFromEnvironment(
    const std::string& value,
    const std::function<std::optional<std::string>(const char*)>& environment);

// The scenario file a --scenario value names; OptionError listing the scenarios when none.
std::filesystem::path ResolveScenario(const std::string& nameOrFile,
                                      const std::filesystem::path& assetRoot);

std::string UsageText(const std::filesystem::path& assetRoot);

}  // namespace Vantrel::Sim
