#include "apps/sim/Report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

#include "apps/sim/Invariants.h"

namespace Vantrel::Sim {

namespace {

std::string duration(double seconds) {
    const auto s = static_cast<long long>(std::floor(seconds + 0.5));
    if (s >= 3600)
        return fmt::format("{}h{:02}m{:02}s", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{}m{:02}s", s / 60, s % 60);
}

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
            cleared += l.stagesCleared;
            s.adsPerSession.push_back(static_cast<double>(fullScreenShown(l)));
            rewarded += rewardedViews(l);
        }
        s.stagesCleared.push_back(static_cast<double>(cleared));
        s.rewardedPerPlayer.push_back(static_cast<double>(rewarded));
    }
    return s;
}

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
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
    const bool shown = detail.rfind("shown", 0) == 0;
    if (kind == "interstitial")
        return shown ? "#1565c0" : "#90caf9";
    if (kind == "rewarded")
        return shown ? "#ef6c00" : "#ffcc80";
    return shown ? "#00838f" : "#80deea";
}

// Stages on one row, ads on another, consent and the kill as lines across both.
void writeTimeline(const LaunchResult& l, std::ostream& out) {
    const double width = 900, left = 110, right = 20;
    const double span = std::max(l.seconds, 1.0);
    auto x = [&](double t) {
        return left + (width - left - right) * std::clamp(t / span, 0.0, 1.0);
    };
    out << fmt::format(
        "<svg class=\"timeline\" width=\"{}\" height=\"96\" viewBox=\"0 0 {} 96\" role=\"img\" "
        "aria-label=\"launch {} timeline\">\n",
        width, width, l.index);
    out << "<text x=\"4\" y=\"30\">stages</text><text x=\"4\" y=\"60\">ads</text>\n";
    out << fmt::format("<line x1=\"{0}\" y1=\"74\" x2=\"{1}\" y2=\"74\" stroke=\"#999\"/>\n", left,
                       width - right);
    for (int i = 0; i <= 4; ++i) {
        const double t = span * i / 4;
        out << fmt::format("<text x=\"{:.1f}\" y=\"90\" text-anchor=\"middle\">{}</text>\n", x(t),
                           duration(t));
    }
    for (const TimelineEvent& e : l.timeline) {
        const std::string title = fmt::format("{:.1f} s {} {}", e.t, e.kind, e.detail);
        const char* colour = colourOf(e.kind, e.detail);
        if (e.kind == "consent" || e.kind == "kill") {
            out << fmt::format(
                "<line x1=\"{0:.1f}\" y1=\"12\" x2=\"{0:.1f}\" y2=\"74\" stroke=\"{1}\" "
                "stroke-width=\"2\"><title>{2}</title></line>\n",
                x(e.t), colour, escape(title));
        } else if (e.kind.rfind("stage", 0) == 0) {
            out << fmt::format(
                "<rect x=\"{:.1f}\" y=\"18\" width=\"3\" height=\"16\" "
                "fill=\"{}\"><title>{}</title></rect>\n",
                x(e.t) - 1.5, colour, escape(title));
        } else {
            out << fmt::format(
                "<circle cx=\"{:.1f}\" cy=\"56\" r=\"5\" fill=\"{}\"><title>{}</title></circle>\n",
                x(e.t), colour, escape(title));
        }
    }
    out << "</svg>\n";
}

void writeHistogram(const char* title, const std::vector<double>& values, std::ostream& out) {
    if (values.empty())
        return;
    const double lo = *std::min_element(values.begin(), values.end());
    const double hi = *std::max_element(values.begin(), values.end());
    const int bins = std::max(1, std::min(20, static_cast<int>(hi - lo) + 1));
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (double v : values) {
        const int b =
            hi > lo ? std::min(bins - 1, static_cast<int>((v - lo) / (hi - lo) * bins)) : 0;
        ++counts[static_cast<std::size_t>(b)];
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    const double w = 420, h = 140, barW = (w - 40) / bins;
    out << fmt::format(
        "<figure><figcaption>{}</figcaption><svg class=\"histogram\" width=\"{}\" "
        "height=\"{}\" viewBox=\"0 0 {} {}\">\n",
        escape(title), w, h + 20, w, h + 20);
    for (int b = 0; b < bins; ++b) {
        const double bh = most ? (h - 10) * counts[static_cast<std::size_t>(b)] / most : 0;
        const double from = lo + (hi - lo) * b / bins;
        out << fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#1565c0\">"
            "<title>from {}: {} players</title></rect>\n",
            20 + b * barW, h - bh, std::max(1.0, barW - 2), bh, number(from),
            counts[static_cast<std::size_t>(b)]);
    }
    out << fmt::format(
        "<text x=\"20\" y=\"{0}\">{1}</text><text x=\"{2}\" y=\"{0}\" "
        "text-anchor=\"end\">{3}</text>\n",
        h + 16, number(lo), w - 20, number(hi));
    out << "</svg></figure>\n";
}

}  // namespace

Verdict Judge(const PopulationResult& population) {
    Verdict v;
    for (const PlayerResult& p : population.results) {
        v.violations += static_cast<std::int64_t>(AllViolations(p).size());
        if (!p.failure.empty())
            ++v.failures;
    }
    return v;
}

Distribution Distribute(std::vector<double> values) {
    Distribution d;
    d.count = values.size();
    if (values.empty())
        return d;
    std::sort(values.begin(), values.end());
    d.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(d.count);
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
                t.shown += a.shown;
                t.rewarded += a.rewarded;
            }
        }
    }
    return t;
}

// Every broken invariant and every stop, one line each (by player when there are several).
std::vector<std::string> problemsOf(const PopulationResult& p) {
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
    const Verdict v = Judge(p);
    out << fmt::format("invariants: {} broken; {} player(s) stopped by an error\n", v.violations,
                       v.failures);
    const std::size_t shownLines = std::min<std::size_t>(problems.size(), 50);
    for (std::size_t i = 0; i < shownLines; ++i)
        out << "  - " << problems[i] << "\n";
    if (shownLines < problems.size())
        out << fmt::format("  ... and {} more (see the JSON report)\n",
                           problems.size() - shownLines);
}

}  // namespace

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
    std::ostringstream text;
    WriteTextReport(p, text);
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        << "<title>Vantrel session simulator: " << escape(p.scenario) << "</title>\n"
        << "<style>body{font-family:sans-serif;margin:1.5em;color:#222}"
           "svg text{font-size:11px;fill:#444}svg.timeline{background:#fafafa;border:1px solid "
           "#ddd}"
           "pre{background:#f4f4f4;padding:1em;overflow:auto}figure{display:inline-block;margin:0 "
           "1em 1em 0}"
           ".legend span{display:inline-block;margin-right:1em}</style>\n</head><body>\n";
    out << "<h1>Scenario " << escape(p.scenario) << "</h1>\n";
    if (!p.description.empty())
        out << "<p>" << escape(p.description) << "</p>\n";
    out << fmt::format("<p>seed {} · {} of {} players</p>\n", p.seed, p.results.size(), p.players);
    out << "<p class=\"legend\"><span style=\"color:#2e7d32\">&#9632; stage cleared</span>"
           "<span style=\"color:#c62828\">&#9632; stage failed</span>"
           "<span style=\"color:#1565c0\">&#9679; interstitial shown</span>"
           "<span style=\"color:#ef6c00\">&#9679; rewarded video shown</span>"
           "<span style=\"color:#00838f\">&#9679; banner loaded</span>"
           "<span>pale: not shown</span><span style=\"color:#6a1b9a\">| consent</span>"
           "<span>| process killed</span></p>\n";
    if (p.results.size() > 1) {
        const Samples s = samplesOf(p);
        out << "<h2>Players</h2>\n";
        writeHistogram("full-screen ads per session", s.adsPerSession, out);
        writeHistogram("stages cleared per player", s.stagesCleared, out);
        writeHistogram("rewarded views per player", s.rewardedPerPlayer, out);
    }
    if (!p.results.empty()) {
        const PlayerResult& first = p.results.front();
        out << fmt::format("<h2>Launches of player {}</h2>\n", first.index);
        const std::size_t limit = std::min<std::size_t>(first.launches.size(), 60);
        for (std::size_t i = 0; i < limit; ++i) {
            const LaunchResult& l = first.launches[i];
            out << fmt::format("<h3>launch {} · day {} · {}{}</h3>\n", l.index, l.day,
                               escape(l.startedAt), l.killed ? " · killed" : "");
            writeTimeline(l, out);
        }
    }
    out << "<h2>Report</h2>\n<pre>" << escape(text.str()) << "</pre>\n";
    out << "<script>document.body.setAttribute('data-timelines', "
           "String(document.querySelectorAll('svg.timeline').length));</script>\n";
    out << "</body></html>\n";
}

}  // namespace Vantrel::Sim
