/*
 * Turns a population's results into a text, JSON or HTML report, and counts broken invariants and
 * failed players for the verdict. The text report runs from a header through the totals to the
 * verdict; a single result adds its launches in detail, several add distributions instead. The
 * HTML report fills a mustache template with histograms, timelines of the first player's launches
 * and that same text report. The helpers only read the results and keep no state between calls, so
 * the reports can be written in any order.
 */
#include "apps/sim/Report.h"

#include <fmt/format.h>

#include <kainjow/mustache.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "apps/sim/Invariants.h"
#include "apps/sim/ReportPage.h"

namespace Vantrel::Sim {

namespace {

// Rounds half up before splitting, so a carry reaches the minutes: 59.5 gives 1m00s and 3725 gives
// 1h02m05s.
std::string duration(double seconds) {
    const auto s = static_cast<long long>(std::floor(seconds + 0.5));
    if (s >= 3600)
        return fmt::format("{}h{:02}m{:02}s", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{}m{:02}s", s / 60, s % 60);
}

// Any type other than the two tested is labelled as rewarded video, so a new ad type needs its own
// case here.
const char* kindLabel(const std::string& type) {
    if (type == "BannerView")
        return "banner";
    if (type == "Interstitial")
        return "interstitial";
    return "rewarded video";
}

std::string progressText(const ProgressMark& m) {
    return m.cleared == 0 ? std::string("nothing cleared")
                          : fmt::format("{} cleared (furthest {})", m.cleared, m.furthest);
}

// Sums in 64 bits: counts of many launches and players leave the 32-bit range.
std::int64_t fullScreenShown(const LaunchResult& l) {
    std::int64_t n = 0;
    for (const AdCounts& a : l.ads) {
        // Whatever is not a banner counts as full screen, so interstitials and rewarded videos are
        // added together.
        if (a.type != "BannerView")
            n += a.shown;
    }
    return n;
}

std::int64_t rewardedViews(const LaunchResult& l) {
    std::int64_t n = 0;
    for (const AdCounts& a : l.ads)
        n += a.rewarded;
    return n;
}

void writeLaunch(const LaunchResult& l, std::ostream& out) {
    out << fmt::format("launch {} · day {} · {} · {} played{}\n", l.index, l.day, l.startedAt,
                       duration(l.seconds), l.killed ? " · process killed (SIGKILL)" : "");
    out << fmt::format("  plugins: ads {}, analytics {}\n", l.adsPlugin.empty() ? "-" : l.adsPlugin,
                       l.analyticsPlugin.empty() ? "-" : l.analyticsPlugin);
    const std::string eea = l.eea.empty() ? "" : "EEA status " + l.eea + "; ";
    // A negative consentAt means there is no time to print, so the line then carries only the
    // consent and the dialog.
    if (l.consentAt >= 0) {
        out << fmt::format("  consent: {}{} at {:.3f} s ({})\n", eea, l.consent, l.consentAt,
                           l.dialog);
    } else {
        out << fmt::format("  consent: {}{} ({})\n", eea, l.consent, l.dialog);
    }
    out << fmt::format("  remote variable: before the fetch {}, at the end {}\n", l.remoteBefore,
                       l.remoteAfter);
    out << fmt::format("  stages: before {} · after {} · this launch {} cleared, {} failed{}\n",
                       progressText(l.observed.start), progressText(l.end), l.stagesCleared,
                       l.stagesFailed,
                       l.end.wrapped ? " (the catalogue was finished: play started over)" : "");
    out << "  ads              requested  shown  failed  rewarded  load failures heard\n";
    for (const AdCounts& a : l.ads) {
        // Only the rewarded video's row prints its rewarded count; the other rows get a dash, so
        // that a 0 there is not read as a result.
        const bool video = a.type == "RewardBasedVideo";
        out << fmt::format("    {:<15}{:>9}{:>7}{:>8}{:>10}{:>15}\n", kindLabel(a.type),
                           a.requested, a.shown, a.failed,
                           video ? std::to_string(a.rewarded) : std::string("-"), a.loadFailures);
    }
    std::string analytics;
    for (const NamedCount& c : l.analytics)
        analytics += fmt::format("{}{} {}", analytics.empty() ? "" : ", ", c.name, c.count);
    out << "  analytics delivered: " << (analytics.empty() ? "none" : analytics) << "\n";
    if (l.errors.empty()) {
        out << "  errors logged: none\n";
    } else {
        out << "  errors logged:\n";
        for (const std::string& e : l.errors)
            out << "    " << e << "\n";
    }
    if (!l.failure.empty())
        out << "  stopped by an error: " << l.failure << "\n";
    if (l.violations.empty()) {
        out << "  invariants: all held\n";
    } else {
        out << "  invariants BROKEN:\n";
        for (const std::string& v : l.violations)
            out << "    - " << v << "\n";
    }
}

// Whole values print without decimals and others with two: 3.0 gives "3", 2.5 gives "2.50". The
// bound of 1e15 keeps the cast well inside the range of long long.
std::string number(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return fmt::format("{}", static_cast<long long>(v));
    return fmt::format("{:.2f}", v);
}

void writeDistribution(const char* name, const std::vector<double>& values, std::ostream& out) {
    const Distribution d = Distribute(values);
    out << fmt::format(
        "  {:<28} mean {:>7.2f}  min {:>5}  p50 {:>5}  p90 {:>5}  p99 {:>5}  max {:>5}\n", name,
        d.mean, number(d.min), number(d.p50), number(d.p90), number(d.p99), number(d.max));
}

// The vectors differ in length: adsPerSession has one entry per launch, the other two one per
// player. Three players with two launches each give 6, 3 and 3 entries.
struct Samples {
    std::vector<double> adsPerSession;
    std::vector<double> stagesCleared;
    std::vector<double> rewardedPerPlayer;
};

Samples samplesOf(const PopulationResult& p) {
    Samples s;
    for (const PlayerResult& player : p.results) {
        std::int64_t rewarded = 0;
        std::int64_t cleared = 0;
        for (const LaunchResult& l : player.launches) {
            // Cleared stages and rewarded views are summed over the player's launches and pushed
            // after the loop, so a player without launches still counts as 0 in those two samples
            // but adds nothing to adsPerSession.
            cleared += l.stagesCleared;
            s.adsPerSession.push_back(static_cast<double>(fullScreenShown(l)));
            rewarded += rewardedViews(l);
        }
        s.stagesCleared.push_back(static_cast<double>(cleared));
        s.rewardedPerPlayer.push_back(static_cast<double>(rewarded));
    }
    return s;
}

const char* colourOf(const std::string& kind, const std::string& detail) {
    if (kind == "stage_clear")
        return "#2e7d32";
    if (kind == "stage_fail")
        return "#c62828";
    if (kind == "consent")
        return "#6a1b9a";
    if (kind == "kill")
        return "#000000";
    // True when the detail starts with "shown". Ads that were shown get the dark shade of their
    // colour and other ad events the pale one; kinds not named here share the last pair.
    const bool shown = detail.rfind("shown", 0) == 0;
    if (kind == "interstitial")
        return shown ? "#1565c0" : "#90caf9";
    if (kind == "rewarded")
        return shown ? "#ef6c00" : "#ffcc80";
    return shown ? "#00838f" : "#80deea";
}

using PageData = kainjow::mustache::data;

// The list type has to be set up front, because push_back adds nothing to mustache data of another
// type.
PageData list() {
    return PageData(PageData::type::list);
}

std::string decimal(double v) {
    return fmt::format("{:.1f}", v);
}

// One launch's timeline: stages on one row, ads on another, consent and the kill as lines
// across both.
PageData timelineOf(const LaunchResult& l) {
    const double width = 900, left = 110, right = 20;
    // At least one second, so that a launch of zero length does not divide by zero in x.
    const double span = std::max(l.seconds, 1.0);
    // Maps seconds to the 770 units between the margins: in a 60 s launch, t = 30 gives 110 + 770
    // * 0.5 = 495. Times outside the launch are clamped to the ends of the axis.
    auto x = [&](double t) {
        return left + (width - left - right) * std::clamp(t / span, 0.0, 1.0);
    };
    PageData launch;
    launch.set("index", std::to_string(l.index));
    launch.set("day", std::to_string(l.day));
    launch.set("startedAt", l.startedAt);
    launch.set("killed", l.killed);
    launch.set("width", fmt::format("{}", width));
    launch.set("axisFrom", fmt::format("{}", left));
    launch.set("axisTo", fmt::format("{}", width - right));
    PageData ticks = list();
    // Five ticks at the quarters of the span, both ends included.
    for (int i = 0; i <= 4; ++i) {
        const double t = span * i / 4;
        PageData tick;
        tick.set("x", decimal(x(t)));
        tick.set("label", duration(t));
        ticks.push_back(tick);
    }
    launch.set("ticks", ticks);
    PageData events = list();
    for (const TimelineEvent& e : l.timeline) {
        PageData event;
        // Exactly one of line, stage and ad is true for an event, and it settles the row or shape
        // drawn. Whatever is neither a line nor a stage kind counts as an ad, so a new kind lands
        // on the ads row unless it is handled here.
        const bool line = e.kind == "consent" || e.kind == "kill";
        const bool stage = !line && e.kind.rfind("stage", 0) == 0;
        event.set("line", line);
        event.set("stage", stage);
        event.set("ad", !line && !stage);
        event.set("x", decimal(x(e.t)));
        event.set("stageX", decimal(x(e.t) - 1.5));
        event.set("colour", colourOf(e.kind, e.detail));
        event.set("title", fmt::format("{:.1f} s {} {}", e.t, e.kind, e.detail));
        events.push_back(event);
    }
    launch.set("events", events);
    return launch;
}

// Sorts the values into equal bars between the smallest and the largest, about one bar per whole
// unit of spread but no more than 20. Values from 0 to 4 get five bars, values from 0 to 100 get
// twenty.
PageData histogramOf(const char* title, const std::vector<double>& values) {
    const double lo = *std::min_element(values.begin(), values.end());
    const double hi = *std::max_element(values.begin(), values.end());
    // In doubles: the span of 64-bit sums leaves an int's range.
    const int bins = static_cast<int>(std::clamp(std::floor(hi - lo) + 1, 1.0, 20.0));
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (double v : values) {
        // The largest value would fall one past the last bar, so it is pulled back: with values 0
        // to 4 in five bars, 3 gives 3.75 and goes to bar 3, while 4 gives 5 and goes to bar 4.
        // When all values are equal there is no spread to divide by, and bar 0 takes them.
        const int b =
            hi > lo ? std::min(bins - 1, static_cast<int>((v - lo) / (hi - lo) * bins)) : 0;
        ++counts[static_cast<std::size_t>(b)];
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    const double w = 420, h = 140, barW = (w - 40) / bins;
    PageData histogram;
    histogram.set("title", title);
    histogram.set("width", fmt::format("{}", w));
    histogram.set("height", fmt::format("{}", h + 20));
    PageData bars = list();
    for (int b = 0; b < bins; ++b) {
        // The fullest bar is 130 high and the others are in proportion; a count of 5 beside a peak
        // of 10 gives 65. The y below is the bar's top edge, 140 - 65 = 75, so all bars stand on
        // the same base.
        const double bh = most ? (h - 10) * counts[static_cast<std::size_t>(b)] / most : 0;
        PageData bar;
        bar.set("x", decimal(20 + b * barW));
        bar.set("y", decimal(h - bh));
        // Leaves a gap of 2 between neighbouring bars.
        bar.set("w", decimal(std::max(1.0, barW - 2)));
        bar.set("h", decimal(bh));
        // The lower edge of the bar's range, found by the same even division that placed the
        // values.
        bar.set("from", number(lo + (hi - lo) * b / bins));
        bar.set("count", std::to_string(counts[static_cast<std::size_t>(b)]));
        bars.push_back(bar);
    }
    histogram.set("bars", bars);
    histogram.set("labelY", fmt::format("{}", h + 16));
    histogram.set("hiX", fmt::format("{}", w - 20));
    histogram.set("lo", number(lo));
    histogram.set("hi", number(hi));
    return histogram;
}

// Everything the page template shows. Texts go in as they are: the template escapes them.
PageData pageOf(const PopulationResult& p) {
    PageData page;
    page.set("scenario", p.scenario);
    page.set("hasDescription", !p.description.empty());
    page.set("description", p.description);
    page.set("seed", std::to_string(p.seed));
    page.set("played", std::to_string(p.results.size()));
    page.set("players", std::to_string(p.players));
    PageData histograms = list();
    // A single result has no spread to show, so the list stays empty. The text report applies the
    // same test to its distributions.
    if (p.results.size() > 1) {
        const Samples s = samplesOf(p);
        histograms.push_back(histogramOf("full-screen ads per session", s.adsPerSession));
        histograms.push_back(histogramOf("stages cleared per player", s.stagesCleared));
        histograms.push_back(histogramOf("rewarded views per player", s.rewardedPerPlayer));
    }
    page.set("hasHistograms", p.results.size() > 1);
    page.set("histograms", histograms);
    PageData firstPlayer = list();
    // A list of one entry, or of none when there are no results, so the front element is read only
    // if it exists.
    if (!p.results.empty()) {
        const PlayerResult& first = p.results.front();
        PageData player;
        player.set("index", std::to_string(first.index));
        PageData launches = list();
        // Caps the page at 60 timelines; launches beyond that still count in the histograms and in
        // the totals of the text report.
        const std::size_t limit = std::min<std::size_t>(first.launches.size(), 60);
        for (std::size_t i = 0; i < limit; ++i)
            launches.push_back(timelineOf(first.launches[i]));
        player.set("launches", launches);
        firstPlayer.push_back(player);
    }
    page.set("firstPlayer", firstPlayer);
    // The page carries the text report itself, so its figures and verdict cannot drift from the
    // ones written by WriteTextReport.
    std::ostringstream text;
    WriteTextReport(p, text);
    page.set("report", text.str());
    return page;
}

}  // namespace

// Counts each broken invariant but each failed player once, and a player can add to both. The two
// numbers together equal the number of lines problemsOf returns, so a change to one must be
// matched in the other.
Verdict Judge(const PopulationResult& population) {
    Verdict v;
    for (const PlayerResult& p : population.results) {
        v.violations += static_cast<std::int64_t>(AllViolations(p).size());
        if (!p.failure.empty())
            ++v.failures;
    }
    return v;
}

// Takes the values by copy because it sorts them. An empty input returns with count 0 before
// anything divides by the count or reads the first and last value.
Distribution Distribute(std::vector<double> values) {
    Distribution d;
    d.count = values.size();
    if (values.empty())
        return d;
    std::sort(values.begin(), values.end());
    d.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(d.count);
    // Nearest rank without interpolation, so a percentile is a value that really occurred. Of 10
    // sorted values, p50 is the 5th (index 4), p90 the 9th and p99 the 10th. The clamp keeps the
    // rank between 1 and the count, so the index stays in range.
    auto rank = [&](double q) {
        const auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(d.count)));
        return values[std::clamp<std::size_t>(k, 1, d.count) - 1];
    };
    d.min = values.front();
    d.p50 = rank(0.5);
    d.p90 = rank(0.9);
    d.p99 = rank(0.99);
    d.max = values.back();
    return d;
}

namespace {

// What every launch of the population adds up to, in 64 bits.
struct Totals {
    std::int64_t launches = 0, kills = 0, cleared = 0, failed = 0;
    std::int64_t requested = 0, shown = 0, rewarded = 0;
};

Totals totalsOf(const PopulationResult& p) {
    Totals t;
    for (const PlayerResult& player : p.results) {
        for (const LaunchResult& l : player.launches) {
            ++t.launches;
            t.cleared += l.stagesCleared;
            t.failed += l.stagesFailed;
            t.kills += l.killed ? 1 : 0;
            for (const AdCounts& a : l.ads) {
                t.requested += a.requested;
                // Adds up every ad type, banners included, so this total can exceed the sum of the
                // full-screen ads per session.
                t.shown += a.shown;
                t.rewarded += a.rewarded;
            }
        }
    }
    return t;
}

// Every broken invariant and every stop, one line each (by player when there are several).
std::vector<std::string> problemsOf(const PopulationResult& p) {
    // Judged by the results at hand, not by the planned player count: a shard that played one
    // player of many prints its problems without the player's index.
    const bool one = p.results.size() == 1;
    std::vector<std::string> problems;
    for (const PlayerResult& player : p.results) {
        for (const std::string& line : AllViolations(player))
            problems.push_back(one ? line : fmt::format("player {}: {}", player.index, line));
        if (!player.failure.empty()) {
            problems.push_back(
                one ? "stopped: " + player.failure
                    : fmt::format("player {} stopped: {}", player.index, player.failure));
        }
    }
    return problems;
}

void writeHeader(const PopulationResult& p, std::ostream& out) {
    // The first number is the results present and the second the players of the whole run; they
    // differ for a shard, as in "25 of 100 players".
    out << fmt::format("Vantrel session simulator · scenario {} · seed {} · {} of {} player{}\n",
                       p.scenario, p.seed, p.results.size(), p.players, p.players == 1 ? "" : "s");
    if (!p.description.empty())
        out << p.description << "\n";
    out << "\n";
}

void writeTotals(const PopulationResult& p, std::ostream& out) {
    const Totals t = totalsOf(p);
    out << fmt::format(
        "totals: {} launches ({} killed), {} stages cleared, {} failed; ads {} shown of {} "
        "requested, {} rewarded\n",
        t.launches, t.kills, t.cleared, t.failed, t.shown, t.requested, t.rewarded);
    // Complements the launch details in WriteTextReport, which need exactly one result. With no
    // results neither part is written.
    if (p.results.size() > 1) {
        const Samples s = samplesOf(p);
        out << "distributions:\n";
        writeDistribution("full-screen ads per session", s.adsPerSession, out);
        writeDistribution("stages cleared per player", s.stagesCleared, out);
        writeDistribution("rewarded views per player", s.rewardedPerPlayer, out);
    }
}

// The verdict, with at most 50 of the problems.
void writeVerdict(const PopulationResult& p, std::ostream& out) {
    const std::vector<std::string> problems = problemsOf(p);
    if (problems.empty()) {
        out << "invariants: all held on every launch\n";
        return;
    }
    // The counts come from all the problems, not only from the lines listed below them.
    const Verdict v = Judge(p);
    out << fmt::format("invariants: {} broken; {} player(s) stopped by an error\n", v.violations,
                       v.failures);
    // With 60 problems, 50 are listed and the last line says that 10 more follow.
    const std::size_t shownLines = std::min<std::size_t>(problems.size(), 50);
    for (std::size_t i = 0; i < shownLines; ++i)
        out << "  - " << problems[i] << "\n";
    if (shownLines < problems.size())
        out << fmt::format("  ... and {} more (see the JSON report)\n",
                           problems.size() - shownLines);
}

}  // namespace

// The launches come before the totals and the verdict comes last, so the outcome of a long report
// stands at its end.
void WriteTextReport(const PopulationResult& p, std::ostream& out) {
    writeHeader(p, out);
    if (p.results.size() == 1) {
        for (const LaunchResult& l : p.results.front().launches) {
            writeLaunch(l, out);
            out << "\n";
        }
    }
    writeTotals(p, out);
    writeVerdict(p, out);
}

void WriteJsonReport(const PopulationResult& population, std::ostream& out) {
    out << Engine::ToJson(population) << "\n";
}

void WriteHtmlReport(const PopulationResult& p, std::ostream& out) {
    // The template is parsed and checked before anything is rendered, so a malformed one throws
    // std::logic_error with the parser's message and leaves out untouched.
    kainjow::mustache::mustache page(ReportPageTemplate());
    if (!page.is_valid())
        throw std::logic_error("the report page's template: " + page.error_message());
    page.render(pageOf(p), out);
}

}  // namespace Vantrel::Sim
