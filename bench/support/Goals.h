#pragma once
// Benchmark goals: ratios between two benchmarks of the same run, printed after the table as
// one line per goal (measured, goal, met or not), so that nobody needs a calculator.
//
//   int main(int argc, char** argv) {
//       return Vantrel::Bench::RunWithGoals(argc, argv, {
//           {"BM_Store_Save/1/real_time", "BM_Baseline_Fsync_Write4K", Goal::AtMost, 1.5},
//       });
//   }

#include <string>
#include <vector>

namespace Vantrel::Bench {

struct Goal {
    enum Kind { AtMost, AtLeast };
    // Time per iteration of `measured` divided by that of `reference`.
    std::string measured;
    std::string reference;
    Kind kind = AtMost;
    double limit = 1.0;
};

// Runs the benchmarks the command line selects and prints the goals. A goal whose
// benchmarks did not run (filtered out, skipped with an error) is printed as not measured.
// Returns the program's exit code: 0 unless the command line was wrong.
int RunWithGoals(int argc, char** argv, const std::vector<Goal>& goals);

// Parts of RunWithGoals, for programs that set things up between them.
bool InitializeBenchmarks(int& argc, char** argv);
void RunAndReport(const std::vector<Goal>& goals);

}  // namespace Vantrel::Bench
