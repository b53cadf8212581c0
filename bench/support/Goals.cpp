#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <utility>

namespace Vantrel::Bench {
namespace {

// The console table as usual, and the seconds per iteration of each run kept by name (the
// mean when a benchmark repeats): wall-clock time for benchmarks measured in real time (those
// that wait for the disk or for other threads) and the time of manually timed ones, CPU time
// for the others, which on a shared machine is the steadier figure of work done on one core.
class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that saved output stays plain text.
    RecordingReporter()
        : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "mean")
                    means[run.run_name.str()] = perIteration(run);
                continue;
            }
            auto& [sum, count] = sums[name];
            sum += perIteration(run);
            ++count;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration, or a negative value when the benchmark did not run.
    double SecondsOf(const std::string& name) const {
        if (const auto it = means.find(name); it != means.end())
            return it->second;
        if (const auto it = sums.find(name); it != sums.end() && it->second.second > 0)
            return it->second.first / it->second.second;
        return -1;
    }

private:
    static double perIteration(const Run& run) {
        // Aggregates hold the statistic itself with one "iteration".
        // Manual time (a child process's own measurement) is reported as real time.
        const bool realTime = run.run_name.str().ends_with("/real_time") ||
                              run.run_name.str().ends_with("/manual_time");
        return (realTime ? run.real_accumulated_time : run.cpu_accumulated_time) /
               static_cast<double>(run.iterations);
    }

    std::map<std::string, std::pair<double, int>> sums;
    std::map<std::string, double> means;
};

}  // namespace

bool InitializeBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

void RunAndReport(const std::vector<Goal>& goals) {
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (goals.empty())
        return;
    std::printf(
        "\nGoals (ratios of time per iteration in this run; CPU time unless the name ends in "
        "/real_time or /manual_time):\n");
    for (const Goal& goal : goals) {
        const double measured = reporter.SecondsOf(goal.measured);
        const double reference = reporter.SecondsOf(goal.reference);
        const char* relation = goal.kind == Goal::AtMost ? "<=" : ">=";
        if (goal.kind == Goal::AtMost) {
            std::printf("  %s / %s: ", goal.measured.c_str(), goal.reference.c_str());
        } else {
            std::printf("  %s / %s: ", goal.reference.c_str(), goal.measured.c_str());
        }
        if (measured <= 0 || reference <= 0) {
            std::printf("not measured (goal %s %.2fx)\n", relation, goal.limit);
            continue;
        }
        // AtMost: the measured side takes at most `limit` times the reference's time.
        // AtLeast: the measured side is at least `limit` times faster than the reference.
        const double ratio =
            goal.kind == Goal::AtMost ? measured / reference : reference / measured;
        const bool met = goal.kind == Goal::AtMost ? ratio <= goal.limit : ratio >= goal.limit;
        std::printf("%.2fx, goal %s %.2fx: %s\n", ratio, relation, goal.limit,
                    met ? "met" : "NOT met");
    }
    std::fflush(stdout);
}

int RunWithGoals(int argc, char** argv, const std::vector<Goal>& goals) {
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RunAndReport(goals);
    return 0;
}

}  // namespace Vantrel::Bench
