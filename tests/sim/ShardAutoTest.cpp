// --shard auto: the shard from a Slurm job array's or a Kubernetes indexed job's variables.

#include <gtest/gtest.h>

#include <map>

#include "apps/sim/Options.h"

namespace Vantrel::Sim {
namespace {

struct AutoCase {
    std::string value;
    std::map<std::string, std::string> environment;
    // Shards count from 1, which leaves 0 free to mark a row that must fail.
    std::int32_t shard = 0, shards = 0;  // 0: an OptionError containing `error`
    std::string error;
};

TEST(ShardAutoTest, ReadsTheSchedulersIndexAndCount) {
    // A Slurm shard is the task id less the minimum, plus 1: id 3 with minimum 1 is shard 3, id 0
    // with minimum 0 is shard 1. A Kubernetes index starts at 0, so index 3 of 4 is shard 4, while
    // index 2 with auto/2 would be shard 3 of 2 and is refused. A count in the option must agree
    // with Slurm's own.
    const std::vector<AutoCase> cases{
        {"auto",
         {{"SLURM_ARRAY_TASK_ID", "3"},
          {"SLURM_ARRAY_TASK_MIN", "1"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         3,
         4,
         ""},
        {"auto",
         {{"SLURM_ARRAY_TASK_ID", "0"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         1,
         4,
         ""},
        {"auto/4", {{"JOB_COMPLETION_INDEX", "3"}}, 4, 4, ""},
        {"auto", {{"JOB_COMPLETION_INDEX", "0"}, {"VANTREL_SHARD_COUNT", "2"}}, 1, 2, ""},
        {"auto", {}, 0, 0, "neither SLURM_ARRAY_TASK_ID"},
        {"auto", {{"JOB_COMPLETION_INDEX", "1"}}, 0, 0, "count of shards"},
        {"auto/3",
         {{"SLURM_ARRAY_TASK_ID", "1"},
          {"SLURM_ARRAY_TASK_MIN", "1"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         0,
         0,
         "has 4 tasks"},
        {"auto/2", {{"JOB_COMPLETION_INDEX", "2"}}, 0, 0, "is not a shard"},
        {"auto",
         {{"SLURM_ARRAY_TASK_ID", "x"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
         0,
         0,
         "whole number"},
        {"automatic", {}, 0, 0, "wants K/M, auto or auto/M"},
    };
    for (const AutoCase& c : cases) {
        // begin() may be dereferenced only when the map has an entry, hence the check for the row
        // with no variables.
        SCOPED_TRACE(c.value + (c.environment.empty() ? "" : " " + c.environment.begin()->first));
        // Stands in for the process environment, so variables set on the machine running the tests
        // cannot change a result. An unset name gives nullopt.
        auto env = [&c](const char* name) -> std::optional<std::string> {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? std::nullopt : std::optional(it->second);
        };
        if (c.shard > 0) {
            EXPECT_EQ(ShardFromEnvironment(c.value, env), std::make_pair(c.shard, c.shards));
        } else {
            try {
                ShardFromEnvironment(c.value, env);
                ADD_FAILURE() << "no error";
            } catch (const OptionError& e) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace Vantrel::Sim
