#pragma once
// Paired comparisons: the same players (the same seeds, so the same player, device and SDK
// draws) played under several variants, and per metric each variant's mean, the paired
// difference to the first variant and its 95 % confidence interval over the players. A
// variant is a scenario, an app configuration played with a scenario, or one device of a
// scenario's device matrix.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "apps/sim/Population.h"
#include "apps/sim/Results.h"
#include "apps/sim/Scenario.h"

namespace Vantrel::Sim {

// One side of a comparison.
struct Variant {
    std::string label;   // "A", "B", or the device's name
    std::string source;  // what it was made from: a file, or "device N of <scenario>"
    Scenario scenario;
};

// A variant file: a scenario file (with its own AppConfig, if it names one), or an AppConfig
// file played with `base` in place of the base's own. JsonRecordError naming the file when it
// is neither.
Variant LoadVariant(const std::string& label, const std::filesystem::path& file,
                    const Scenario& base);

// One variant per device of the scenario's device list (its one device when the list is empty).
std::vector<Variant> DeviceVariants(const Scenario& scenario);

// A metric of one variant against the reference (the first variant).
struct MetricComparison {
    std::string name;
    double reference = 0;    // the reference's mean over the paired players
    double value = 0;        // this variant's mean over the same players
    double difference = 0;   // the mean of the per-player differences (value - reference)
    double low = 0;          // the 95 % interval of that mean (low == high == difference when
    double high = 0;         // every difference is the same; no interval below two pairs)
    std::int32_t pairs = 0;  // players with a value under both variants
    bool hasInterval = false;
    bool excludesZero = false;
    VANTREL_RECORD(MetricComparison, name, reference, value, difference, low, high, pairs,
                   hasInterval, excludesZero);
};

// What a device's players met that the reference device's did not, or what broke on it.
struct DeviceFinding {
    std::string kind;  // "banner outside the safe area", "consent flow", "remote variable"
    std::string detail;
    VANTREL_RECORD(DeviceFinding, kind, detail);
};

struct VariantResult {
    std::string label;
    std::string source;
    EcpmScenario ecpm;
    DeviceScenario device;
    PopulationResult population;
    std::vector<MetricComparison> metrics;  // against the first variant (empty for it)
    std::vector<DeviceFinding> findings;    // the device matrix's differences
    VANTREL_RECORD(VariantResult, label, source, ecpm, device, population, metrics, findings);
};

// A --compare or --devices run: the variants by label, the first the reference.
struct ComparisonResult {
    std::string kind;  // "compare" or "devices"
    std::string scenario;
    std::uint64_t seed = 0;
    std::int32_t players = 0;
    std::string method;   // how the intervals are made
    std::string revenue;  // what the revenue figure is
    std::vector<VariantResult> variants;
    VANTREL_RECORD(ComparisonResult, kind, scenario, seed, players, method, revenue, variants);
};

// The metrics, in report order.
const std::vector<std::string>& MetricNames();

// The per-player value of every metric (NaN where a player has none, e.g. no two
// interstitials in one launch to measure a gap between).
std::vector<double> PlayerMetrics(const PlayerResult& player, const EcpmScenario& ecpm);

// The two-sided 95 % quantile of Student's t with `df` degrees of freedom (df >= 1).
double StudentT975(std::int64_t df);

// Compares `variant` with `reference` player by player (players are matched by index).
std::vector<MetricComparison> ComparePopulations(const PopulationResult& reference,
                                                 const EcpmScenario& referenceEcpm,
                                                 const PopulationResult& variant,
                                                 const EcpmScenario& ecpm);

// Plays every variant with `base`'s players (seed, players, shard, jobs), each in a data folder
// of its own below base.dataDirectory, and compares each with the first.
ComparisonResult RunComparison(const RunOptions& base, const std::vector<Variant>& variants,
                               const std::string& kind);

// The verdict over every variant: broken invariants and stopped players summed.
struct ComparisonVerdict {
    std::int64_t violations = 0;
    std::int64_t failures = 0;
};
ComparisonVerdict JudgeComparison(const ComparisonResult& result);

/// A figure as the comparison's text and page show it: "-" for no value, whole numbers
/// without decimals, else three decimals; the signed form puts "+" before a positive one.
std::string ComparisonFigure(double v);
std::string SignedComparisonFigure(double v);

void WriteComparisonText(const ComparisonResult& result, std::ostream& out);
void WriteComparisonJson(const ComparisonResult& result, std::ostream& out);
void WriteComparisonHtml(const ComparisonResult& result, std::ostream& out);

}  // namespace Vantrel::Sim
