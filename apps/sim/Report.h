#pragma once
// The simulator's reports of one population result: text for a terminal, the JSON record
// (what --merge reads back) and one self-contained HTML page with a timeline per launch and,
// for many players, histograms.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "apps/sim/Results.h"

namespace Vantrel::Sim {

struct Verdict {
    std::int64_t violations = 0;  // broken invariants, all players and launches
    std::int64_t failures = 0;    // players whose play stopped with an error
};
Verdict Judge(const PopulationResult& population);

// Mean and nearest-rank percentiles of a list of values.
struct Distribution {
    std::size_t count = 0;
    double mean = 0;
    double min = 0, p50 = 0, p90 = 0, p99 = 0, max = 0;
};
Distribution Distribute(std::vector<double> values);

void WriteTextReport(const PopulationResult& population, std::ostream& out);
void WriteJsonReport(const PopulationResult& population, std::ostream& out);
void WriteHtmlReport(const PopulationResult& population, std::ostream& out);

}  // namespace Vantrel::Sim
