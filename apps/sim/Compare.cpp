/*
 * Runs one set of players under several variants and reports how the later variants differ from
 * the first, which is the reference. Variants come from a file or from a scenario's device list;
 * RunComparison simulates a population for each, then pairs the players by index and compares
 * their metrics. For a device matrix it also collects findings on banners, consent and remote
 * variables. The writers turn the finished result into JSON or text. A metric without a value
 * travels as NaN, and its pair is left out.
 */
#include "apps/sim/Compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "apps/sim/BannerJournal.h"
#include "apps/sim/Invariants.h"
#include "apps/sim/ProgressBar.h"
#include "apps/sim/Report.h"
#include "vantrel/core/AppConfig.h"

namespace Vantrel::Sim {

namespace {

// Marks a metric that has no value for a player. A 0 in its place would be averaged in as a real
// measurement.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether a JSON document is meant as an app configuration: an object with the sections every
// AppConfig has and no scenario has.
bool looksLikeAppConfig(const std::string& text) {
    // Any one of the three sections is enough. Text that does not parse counts as no app
    // configuration, so LoadVariant hands the file to LoadScenario.
    try {
        const Engine::Json json = Engine::ParseJson(text);
        return json.is_object() && (json.contains("MAXAds") || json.contains("AdManager") ||
                                    json.contains("PrivacySetting"));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

Variant LoadVariant(const std::string& label, const std::filesystem::path& file,
                    const Scenario& base) {
    Variant v;
    v.label = label;
    v.source = file.string();
    const std::string text = readText(file);
    // A scenario file replaces the base entirely; an app configuration is laid over it.
    if (!looksLikeAppConfig(text)) {
        v.scenario = LoadScenario(file);
        return v;
    }
    // Parsed only as a check, with the result thrown away: a record error surfaces here with the
    // file's name, before a simulation starts.
    try {
        (void)Engine::NewFromJson<AppConfig>(text);
    } catch (const Engine::JsonRecordError& e) {
        throw e.InFile(file.string());
    }
    // The variant departs from the base in its app configuration alone.
    v.scenario = base;
    // Read relative to the scenario's folder; an absolute path stays what it is.
    v.scenario.appConfig = std::filesystem::absolute(file).string();
    return v;
}

std::vector<Variant> DeviceVariants(const Scenario& scenario) {
    std::vector<DeviceScenario> devices = scenario.devices;
    // A scenario without a device list gives a matrix of one, its own device.
    if (devices.empty())
        devices.push_back(scenario.device);
    std::vector<Variant> variants;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        Variant v;
        // Unnamed devices are numbered from 1, so the one at index 0 becomes "device 1".
        v.label = devices[i].name.empty() ? fmt::format("device {}", i + 1) : devices[i].name;
        v.source = fmt::format("device {} of {}", i + 1, scenario.file.string());
        v.scenario = scenario;
        v.scenario.device = devices[i];
        // Each variant stands for a single device, so the list must not travel along with it.
        v.scenario.devices.clear();
        variants.push_back(std::move(v));
    }
    // Checked after the default labels are given, so a first device named "device 2" clashes with
    // an unnamed second one. The error points at the later of the two by its index from 0.
    for (std::size_t i = 0; i < variants.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (variants[i].label == variants[j].label)
                throw Engine::JsonRecordError(fmt::format("devices[{}].name", i),
                                              "two devices are named \"" + variants[i].label + "\"",
                                              scenario.file.string());
        }
    }
    return variants;
}

// The order is a contract: PlayerMetrics returns its values in the same order, and
// ComparePopulations matches name and value by position. A metric added here needs its value at
// the same place there.
const std::vector<std::string>& MetricNames() {
    static const std::vector<std::string> names{
        "interstitials shown per session",
        "interstitials shown per day",
        "rewarded videos shown per session",
        "rewarded videos shown per day",
        "banners shown per session",
        "banners shown per day",
        "ad requests failed per player",
        "interstitials held back per session",
        "seconds between interstitials",
        "stages cleared per day",
        "launches reached",
        "consent granted (share of launches)",
        "estimated ad revenue per player-day",
    };
    return names;
}

std::vector<double> PlayerMetrics(const PlayerResult& player, const EcpmScenario& ecpm) {
    double interstitials = 0, videos = 0, banners = 0, failed = 0, held = 0, cleared = 0,
           granted = 0;
    double gapSum = 0, gaps = 0;
    std::int32_t days = 0;
    for (const LaunchResult& l : player.launches) {
        // The highest day number, not the number of days played: launches on days 1 and 3 make 3
        // days, so an idle day lowers the per-day figures.
        days = std::max(days, l.day);
        cleared += l.stagesCleared;
        granted += l.consent == "granted" ? 1 : 0;
        // A kind with 5 failed requests, 2 of them held back by the interval, adds 3 to the
        // failures and 2 to the held ones. Any type other than the two named below counts as a
        // banner.
        for (const AdCounts& a : l.ads) {
            // A request the interval held back is the configuration at work, not a failure.
            failed += a.failed - a.heldByInterval;
            held += a.heldByInterval;
            if (a.type == "Interstitial")
                interstitials += a.shown;
            else if (a.type == "RewardBasedVideo")
                videos += a.shown;
            else
                banners += a.shown;
        }
        const std::vector<double>& shown = l.observed.interstitialShownAt;
        // Gaps are taken within one launch, never across two. Interstitials at 10, 70 and 190 s
        // give gaps of 60 and 120, a mean of 90; a launch with fewer than two adds none.
        for (std::size_t i = 1; i < shown.size(); ++i) {
            gapSum += shown[i] - shown[i - 1];
            gaps += 1;
        }
    }
    const double sessions = static_cast<double>(player.launches.size());
    // Without launches or days the factor is NaN, and the products below carry it on, so even a
    // count of 0 becomes "no value" instead of a rate of 0.
    const double perSession = sessions > 0 ? 1 / sessions : kNone;
    const double perDay = days > 0 ? 1.0 / days : kNone;
    // The eCPM figures are per thousand impressions: 10 banners at 0.5, 2 interstitials at 6 and 1
    // video at 10 make 27 / 1000 = 0.027.
    const double revenue =
        (banners * ecpm.banner + interstitials * ecpm.interstitial + videos * ecpm.rewarded) / 1000;
    return {
        interstitials * perSession,
        interstitials * perDay,
        videos * perSession,
        videos * perDay,
        banners * perSession,
        banners * perDay,
        failed,
        held * perSession,
        gaps > 0 ? gapSum / gaps : kNone,
        cleared * perDay,
        sessions,
        granted * perSession,
        revenue * perDay,
    };
}

// The 97.5 % quantile, which leaves 2.5 % on each side of a 95 % interval. The table covers 1 to
// 30 degrees of freedom, with one degree at index 0.
double StudentT975(std::int64_t df) {
    static constexpr double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                       2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                       2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                       2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
    if (df < 1)
        throw std::invalid_argument("Student's t needs at least one degree of freedom");
    if (df <= 30)
        return table[df - 1];
    // Cornish-Fisher expansion around the normal quantile: within 1e-4 from 30 degrees on.
    const double z = 1.959963984540054, n = static_cast<double>(df);
    // For 60 degrees the terms are 1.9600 + 0.0395 + 0.0008 and a last one near 0.00001, together
    // about 2.0003.
    const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
    return z + (z3 + z) / (4 * n) + (5 * z5 + 16 * z3 + 3 * z) / (96 * n * n) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * n * n * n);
}

std::vector<MetricComparison> ComparePopulations(const PopulationResult& reference,
                                                 const EcpmScenario& referenceEcpm,
                                                 const PopulationResult& variant,
                                                 const EcpmScenario& ecpm) {
    // Pairs by player index, not by position, so a player found in only one population is skipped
    // without shifting the others. The map points into the variant's results and serves only
    // during this call.
    std::map<std::int32_t, const PlayerResult*> others;
    for (const PlayerResult& p : variant.results)
        others.emplace(p.index, &p);
    const std::size_t metrics = MetricNames().size();
    std::vector<std::vector<std::pair<double, double>>> pairs(metrics);
    for (const PlayerResult& p : reference.results) {
        const auto it = others.find(p.index);
        if (it == others.end())
            continue;
        // Each side is priced with its own eCPM figures, so revenue can differ even when the same
        // ads were shown.
        const std::vector<double> a = PlayerMetrics(p, referenceEcpm);
        const std::vector<double> b = PlayerMetrics(*it->second, ecpm);
        for (std::size_t m = 0; m < metrics; ++m) {
            // A missing value drops the pair for this metric alone, so the number of pairs can
            // vary between metrics.
            if (!std::isnan(a[m]) && !std::isnan(b[m]))
                pairs[m].emplace_back(a[m], b[m]);
        }
    }
    std::vector<MetricComparison> out;
    for (std::size_t m = 0; m < metrics; ++m) {
        MetricComparison c;
        c.name = MetricNames()[m];
        const auto n = static_cast<std::int64_t>(pairs[m].size());
        c.pairs = static_cast<std::int32_t>(n);
        // Without a pair there is nothing to divide by, and the figures keep their initial values.
        // With one pair the bounds collapse onto the difference.
        if (n > 0) {
            double sa = 0, sb = 0, sd = 0;
            for (const auto& [a, b] : pairs[m]) {
                sa += a;
                sb += b;
                sd += b - a;
            }
            c.reference = sa / static_cast<double>(n);
            c.value = sb / static_cast<double>(n);
            c.difference = sd / static_cast<double>(n);
            c.low = c.high = c.difference;
        }
        // The sample deviation divides by n - 1, so it takes two pairs. Differences of 1, 2 and 3
        // have mean 2, deviation 1 and standard error 0.577; times t = 4.303 for 2 degrees that is
        // 2.484, so the interval runs from -0.484 to 4.484 and does not exclude zero.
        if (n >= 2) {
            double squares = 0;
            for (const auto& [a, b] : pairs[m])
                squares += (b - a - c.difference) * (b - a - c.difference);
            const double se =
                std::sqrt(squares / static_cast<double>(n - 1)) / std::sqrt(static_cast<double>(n));
            const double half = StudentT975(n - 1) * se;
            c.low = c.difference - half;
            c.high = c.difference + half;
            c.hasInterval = true;
            // A bound of exactly 0 does not exclude zero. If all differences are equal the
            // interval shrinks to one point, which excludes zero unless it is 0.
            c.excludesZero = c.low > 0 || c.high < 0;
        }
        out.push_back(c);
    }
    return out;
}

ComparisonVerdict JudgeComparison(const ComparisonResult& result) {
    ComparisonVerdict v;
    // The reference counts as well, so trouble in any variant shows in the totals.
    for (const VariantResult& variant : result.variants) {
        const Verdict one = Judge(variant.population);
        v.violations += one.violations;
        v.failures += one.failures;
    }
    return v;
}

void WriteComparisonJson(const ComparisonResult& result, std::ostream& out) {
    out << Engine::ToJson(result) << "\n";
}

std::string ComparisonFigure(double v) {
    if (std::isnan(v))
        return "-";
    // Whole numbers print without decimals, 3 as "3" but 2.5 as "2.500". The bound also keeps the
    // cast within the range of long long.
    if (v == std::floor(v) && std::abs(v) < 1e9)
        return fmt::format("{}", static_cast<long long>(v));
    return fmt::format("{:.3f}", v);
}

std::string SignedComparisonFigure(double v) {
    const std::string f = ComparisonFigure(v);
    // A negative number brings its own sign; zero and the "-" of a missing value stay bare.
    return v > 0 ? "+" + f : f;
}

namespace {

std::string interval(const MetricComparison& c) {
    // Zero and one pair are told apart, since one pair still has a difference to show.
    if (!c.hasInterval)
        return c.pairs == 0 ? "no pairs" : "one pair: no interval";
    return fmt::format("[{}, {}]{}", SignedComparisonFigure(c.low), SignedComparisonFigure(c.high),
                       c.excludesZero ? " *" : "");
}

std::string ecpmText(const EcpmScenario& e) {
    return fmt::format("banner {}, interstitial {}, rewarded {}", ComparisonFigure(e.banner),
                       ComparisonFigure(e.interstitial), ComparisonFigure(e.rewarded));
}

void writeVariantVerdict(const VariantResult& v, std::ostream& out) {
    // Collected before anything is printed, because the heading depends on whether there is a
    // problem, and broken invariants and stopped players share one limit.
    std::vector<std::string> problems;
    for (const PlayerResult& p : v.population.results) {
        for (const std::string& line : AllViolations(p))
            problems.push_back(fmt::format("player {}: {}", p.index, line));
        if (!p.failure.empty())
            problems.push_back(fmt::format("player {} stopped: {}", p.index, p.failure));
    }
    if (problems.empty()) {
        out << fmt::format("{}: invariants all held on every launch\n", v.label);
        return;
    }
    const Verdict verdict = Judge(v.population);
    out << fmt::format("{}: invariants: {} broken; {} player(s) stopped by an error\n", v.label,
                       verdict.violations, verdict.failures);
    // Of 23 problems, 20 are listed and the last line says "and 3 more".
    const std::size_t shown = std::min<std::size_t>(problems.size(), 20);
    for (std::size_t i = 0; i < shown; ++i)
        out << "  - " << problems[i] << "\n";
    if (shown < problems.size())
        out << fmt::format("  ... and {} more (see the JSON report)\n", problems.size() - shown);
}

}  // namespace

void WriteComparisonText(const ComparisonResult& r, std::ostream& out) {
    out << fmt::format("Vantrel session simulator · {} · scenario {} · seed {} · {} player{}\n",
                       r.kind == "devices" ? "device matrix" : "paired comparison", r.scenario,
                       r.seed, r.players, r.players == 1 ? "" : "s");
    for (const VariantResult& v : r.variants)
        out << fmt::format("  {}: {}\n", v.label, v.source);
    if (r.variants.empty())
        return;
    const VariantResult& ref = r.variants.front();
    // Starts at 1 because the first variant is the reference, so a single variant gets no table.
    for (std::size_t k = 1; k < r.variants.size(); ++k) {
        const VariantResult& v = r.variants[k];
        // Carries the full labels, because the column headings cut them to 11 characters to leave
        // a gap in columns of 12.
        const std::string diff = fmt::format("{} − {}", v.label, ref.label);
        out << fmt::format("\n{:<38}{:>12}{:>12}{:>12}   {}\n", "metric (mean per player)",
                           ref.label.substr(0, 11), v.label.substr(0, 11), "difference",
                           "95 % interval");
        for (const MetricComparison& c : v.metrics) {
            out << fmt::format("{:<38}{:>12}{:>12}{:>12}   {}\n", c.name,
                               ComparisonFigure(c.reference), ComparisonFigure(c.value),
                               SignedComparisonFigure(c.difference), interval(c));
        }
        out << fmt::format("(difference: {}, player by player)\n", diff);
    }
    out << "\nintervals: " << r.method << "\n";
    out << "revenue: " << r.revenue << "\n";
    for (const VariantResult& v : r.variants)
        out << fmt::format("  eCPM of {}: {}\n", v.label, ecpmText(v.ecpm));
    // Holds the heading back until the first finding turns up, so it appears once or not at all.
    bool anyFinding = false;
    for (const VariantResult& v : r.variants) {
        if (v.findings.empty())
            continue;
        if (!anyFinding)
            out << "\nper device:\n";
        anyFinding = true;
        out << fmt::format("  {}:\n", v.label);
        for (const DeviceFinding& f : v.findings)
            out << fmt::format("    - {}: {}\n", f.kind, f.detail);
    }
    // The reference's own safe-area findings count too, so this line appears only when no device
    // has any finding.
    if (r.kind == "devices" && !anyFinding)
        out << "\nper device: nothing differs from " << ref.label << "\n";
    out << "\n";
    for (const VariantResult& v : r.variants)
        writeVariantVerdict(v, out);
}

const char* kIntervalMethod =
    "paired t interval: the per-player differences' mean ± t(0.975, n − 1) × their standard "
    "deviation / √n, over the n players with a value under both variants; * marks an interval "
    "that excludes zero";
const char* kRevenueNote =
    "an estimate from the scenario's eCPM figures (per thousand impressions, each shown ad and "
    "each loaded banner counted as one impression), not a figure the SDK reports";

namespace {

// The launches of `v` whose visible banners leave the device's safe area.
void safeAreaFindings(VariantResult& v) {
    const DeviceScenario& d = v.device;
    const SafeArea& a = d.safeArea;
    // Per banner view, in the order first met: an example and the launches it left the area in.
    struct Outside {
        std::string example;
        std::int64_t launches = 0;
    };
    std::vector<std::pair<std::string, Outside>> views;
    std::int64_t launches = 0;
    for (const PlayerResult& p : v.population.results) {
        for (const LaunchResult& l : p.launches) {
            ++launches;
            // Limits a view to one count per launch, even if the launch lists it more than once.
            std::set<std::string> counted;
            for (const BannerLayout& b : l.banners) {
                if (!b.visible || InsideSafeArea(b, d.widthPixels, d.heightPixels, a.left, a.top,
                                                 a.right, a.bottom))
                    continue;
                auto it = std::find_if(views.begin(), views.end(),
                                       [&](const auto& e) { return e.first == b.view; });
                if (it == views.end()) {
                    // The text of the first case met stays as the example. Its count starts at 0
                    // because the insert below adds this launch too.
                    views.push_back(
                        {b.view,
                         {fmt::format("{} of {}×{} px at ({}, {}) leaves the safe area "
                                      "x {}–{}, y {}–{} (player {}, launch {})",
                                      b.view, b.w, b.h, b.x, b.y, a.left, d.widthPixels - a.right,
                                      a.top, d.heightPixels - a.bottom, p.index, l.index),
                          0}});
                    // The push may have moved the vector's storage, so the iterator is taken anew.
                    it = views.end() - 1;
                }
                if (counted.insert(b.view).second)
                    ++it->second.launches;
            }
        }
    }
    // The total covers all launches of the variant, including those without a banner.
    for (const auto& [view, o] : views)
        v.findings.push_back(
            {"banner outside the safe area",
             fmt::format("{}; in {} of {} launches", o.example, o.launches, launches)});
}

// What `v`'s players met where the reference's same players met something else, launch by
// launch: `what` of a launch as text.
void differenceFindings(const VariantResult& ref, VariantResult& v, const char* kind,
                        const std::function<std::string(const LaunchResult&)>& what) {
    // The same players are matched by index, as in ComparePopulations.
    std::map<std::int32_t, const PlayerResult*> others;
    for (const PlayerResult& p : v.population.results)
        others.emplace(p.index, &p);
    std::int64_t players = 0, differing = 0;
    std::string example;
    for (const PlayerResult& p : ref.population.results) {
        const auto it = others.find(p.index);
        if (it == others.end())
            continue;
        ++players;
        const std::vector<LaunchResult>& mine = it->second->launches;
        bool differs = mine.size() != p.launches.size();
        for (std::size_t i = 0; i < std::min(mine.size(), p.launches.size()); ++i) {
            const std::string a = what(p.launches[i]), b = what(mine[i]);
            if (a == b)
                continue;
            // The first difference found supplies the example. Further ones only mark their
            // player, so a player with three differing launches counts once.
            if (example.empty())
                example = fmt::format("player {} launch {}: {} on {}, {} here", p.index,
                                      mine[i].index, a, ref.label, b);
            differs = true;
        }
        differing += differs ? 1 : 0;
    }
    if (differing > 0)
        v.findings.push_back(
            {kind, fmt::format("{}; {} of {} players", example, differing, players)});
}

void deviceFindings(ComparisonResult& r) {
    // The safe area is judged on each device by itself, so the reference is included; the
    // comparisons after it start at the second variant.
    for (VariantResult& v : r.variants)
        safeAreaFindings(v);
    for (std::size_t k = 1; k < r.variants.size(); ++k) {
        // The launches are compared as the text built here, so a change in any one of the three
        // values counts as a different consent flow.
        differenceFindings(r.variants.front(), r.variants[k], "consent flow",
                           [](const LaunchResult& l) {
                               return fmt::format("\"{}, {} ({})\"", l.eea, l.consent, l.dialog);
                           });
        differenceFindings(r.variants.front(), r.variants[k], "remote variable",
                           [](const LaunchResult& l) {
                               return fmt::format("\"{}\" read as the number {}", l.remoteAfter,
                                                  l.remoteNumber.empty() ? "-" : l.remoteNumber);
                           });
    }
}

}  // namespace

ComparisonResult RunComparison(const RunOptions& base, const std::vector<Variant>& variants,
                               const std::string& kind) {
    ComparisonResult result;
    result.kind = kind;
    result.scenario = base.scenario.name;
    result.seed = base.seed;
    result.players = base.players;
    result.method = kIntervalMethod;
    result.revenue = kRevenueNote;
    // Only this shard's players are run, and the same range applies to each variant, so their
    // players can be paired.
    const auto [first, end] = ShardRange(base.players, base.shard, base.shards);
    // One bar spans all variants: 50 players in the shard and 3 variants make 150 steps.
    ProgressBar bar(
        static_cast<std::int64_t>(end - first) * static_cast<std::int64_t>(variants.size()),
        base.showProgress);
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const Variant& v = variants[i];
        // Starting from a copy of the base gives the variants the same seed, player count and
        // shard, which is what makes the players comparable one by one.
        RunOptions o = base;
        // A progress object from the caller takes precedence over the bar made here.
        o.progress = base.progress ? base.progress : &bar;
        o.scenario = v.scenario;
        // Each variant writes to a folder of its own, "variant-1" for the first, so the data of
        // one run does not mix with another's.
        o.dataDirectory = base.dataDirectory / fmt::format("variant-{}", i + 1);
        VariantResult vr;
        vr.label = v.label;
        vr.source = v.source;
        // The eCPM figures and the device are kept with the result, because the comparison and the
        // findings read them after the runs.
        vr.ecpm = v.scenario.ecpm;
        vr.device = v.scenario.device;
        vr.population = RunPopulation(o);
        result.variants.push_back(std::move(vr));
    }
    // Runs once the populations are complete. The reference gets no metrics of its own; its
    // figures appear in the comparisons of the others.
    for (std::size_t k = 1; k < result.variants.size(); ++k) {
        const VariantResult& ref = result.variants.front();
        VariantResult& v = result.variants[k];
        v.metrics = ComparePopulations(ref.population, ref.ecpm, v.population, v.ecpm);
    }
    // Findings need a device matrix; a paired comparison leaves them empty.
    if (kind == "devices")
        deviceFindings(result);
    return result;
}

}  // namespace Vantrel::Sim
