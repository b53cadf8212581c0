// The page of a comparison or a device matrix: per variant against the reference a table of the
// metrics and the two distributions side by side with their means marked, and per device the
// simulated screen to scale with its safe area and the banners the kit laid out.

#include <fmt/format.h>

#include <kainjow/mustache.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "apps/sim/BannerJournal.h"
#include "apps/sim/Compare.h"
#include "apps/sim/ComparePage.h"

namespace Vantrel::Sim {

namespace {

using PageData = kainjow::mustache::data;

// The type has to be given because a default PageData is an object, which takes set() but not
// push_back(). An empty list makes its template section render nothing.
PageData list() {
    return PageData(PageData::type::list);
}

// One decimal is enough for drawing coordinates, and fmt writes a point whatever the locale, as
// SVG numbers need.
std::string decimal(double v) {
    return fmt::format("{:.1f}", v);
}

// Two distributions over shared bins, the reference's bar left of the variant's in each.
PageData distributionOf(const MetricComparison& c, const std::vector<double>& a,
                        const std::vector<double>& b) {
    PageData d;
    d.set("name", c.name);
    d.set("excludesZero", c.excludesZero);
    // With an interval the text reads like "+1.500 [+0.200, +2.800]"; without one the difference
    // stands alone, so the unset low and high are not shown as zeros.
    d.set("difference",
          c.hasInterval ? fmt::format("{} [{}, {}]", SignedComparisonFigure(c.difference),
                                      SignedComparisonFigure(c.low), SignedComparisonFigure(c.high))
                        : SignedComparisonFigure(c.difference));
    // The range spans both sides so that a bin means the same values for each. The first value
    // replaces the starting zeros, so values 5 and 9 give 5 to 9, not 0 to 9.
    double lo = 0, hi = 0;
    bool any = false;
    for (const auto* values : {&a, &b}) {
        for (double v : *values) {
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    }
    constexpr int bins = 12;
    const double left = 20, width = 380, top = 8, height = 132;
    // Maps a value to a bin from 0 to 11. With lo 0 and hi 24, a value of 5 gives 2.5 and so bin
    // 2; 24 itself gives 12, one past the end, which the min pulls back to 11. When all values are
    // equal the division would be by zero, so they share bin 0.
    auto binOf = [&](double v) {
        return hi > lo ? std::min(bins - 1, static_cast<int>((v - lo) / (hi - lo) * bins)) : 0;
    };
    std::vector<int> ca(bins, 0), cb(bins, 0);
    for (double v : a)
        ++ca[static_cast<std::size_t>(binOf(v))];
    for (double v : b)
        ++cb[static_cast<std::size_t>(binOf(v))];
    // One maximum for both sides keeps their bar heights comparable. Both vectors hold a count per
    // bin, so max_element has something to point at even without values.
    const int most =
        std::max(*std::max_element(ca.begin(), ca.end()), *std::max_element(cb.begin(), cb.end()));
    const double binW = width / bins;
    PageData bars = list();
    for (int i = 0; i < bins; ++i) {
        for (int side = 0; side < 2; ++side) {
            const int n = (side == 0 ? ca : cb)[static_cast<std::size_t>(i)];
            // The fullest bar takes the whole height: with most 4, a count of 3 is 99 high and
            // starts at y 41, since SVG's y grows downwards. The test avoids dividing by zero when
            // neither side has values.
            const double h = most ? height * n / most : 0;
            PageData bar;
            // Each bin is split in half, about 15.8 units a side. Bin 1's right bar starts at 20 +
            // 31.7 + 15.8 = 67.5, and the width below leaves one unit free before the next bar.
            bar.set("x", decimal(left + i * binW + side * binW / 2));
            bar.set("y", decimal(top + height - h));
            bar.set("w", decimal(std::max(1.0, binW / 2 - 1)));
            bar.set("h", decimal(h));
            bar.set("colour", side == 0 ? "#1565c0" : "#ef6c00");
            bar.set("title", fmt::format("{} players from {}", n,
                                         ComparisonFigure(lo + (hi - lo) * i / bins)));
            bars.push_back(bar);
        }
    }
    d.set("bars", bars);
    // Places a mean on the same axis as the bars, lo at 20 and hi at 400. With a zero-width range
    // it falls on the left edge, where bin 0 is drawn.
    auto x = [&](double v) {
        return decimal(hi > lo ? left + width * (v - lo) / (hi - lo) : left);
    };
    d.set("meanA", x(c.reference));
    d.set("meanB", x(c.value));
    d.set("lo", ComparisonFigure(lo));
    d.set("hi", ComparisonFigure(hi));
    return d;
}

std::vector<double> valuesOf(const PopulationResult& p, const EcpmScenario& ecpm, std::size_t m) {
    std::vector<double> values;
    for (const PlayerResult& player : p.results) {
        const double v = PlayerMetrics(player, ecpm)[m];
        // NaN marks a player without this metric. It must not reach the binning, where converting
        // it to int is undefined.
        if (!std::isnan(v))
            values.push_back(v);
    }
    return values;
}

// The banners of a device's first player's last launch that got any.
std::vector<BannerLayout> bannersOf(const VariantResult& v) {
    // Players are tried in order and their launches from last to first. If the first player never
    // got a banner, the next one's are used; the result is empty when nobody got one.
    for (const PlayerResult& p : v.population.results) {
        for (auto l = p.launches.rbegin(); l != p.launches.rend(); ++l) {
            if (!l->banners.empty())
                return l->banners;
        }
    }
    return {};
}

PageData screenOf(const VariantResult& v) {
    const DeviceScenario& d = v.device;
    PageData s;
    s.set("label", v.label);
    s.set("width", std::to_string(d.widthPixels));
    s.set("height", std::to_string(d.heightPixels));
    s.set("density", ComparisonFigure(d.density));
    s.set("api", std::to_string(d.apiLevel));
    s.set("language", d.language);
    s.set("eea", d.inEEA ? "in the EEA" : "outside the EEA");
    // To scale: one scale for every screen, the pixels of the device divided by its density
    // (dp), so a phone of more pixels per dp is drawn at its physical size.
    const double scale = 0.5 / d.density;
    // A screen 1080 pixels wide at density 3 has scale 1/6 and is drawn 180 wide.
    s.set("svgWidth", decimal(d.widthPixels * scale * 1.0));
    s.set("svgHeight", decimal(d.heightPixels * scale * 1.0));
    // Dividing by the scale undoes the shrinking: at scale 1/6 the stroke is 12 device pixels,
    // which is 2 on the drawn page.
    s.set("stroke", decimal(2 / scale));
    s.set("dash", decimal(6 / scale));
    const SafeArea& a = d.safeArea;
    s.set("safeX", std::to_string(a.left));
    s.set("safeY", std::to_string(a.top));
    // The safe area is stored as insets from the four edges, so both opposite insets come off the
    // size. The rectangle and the banners below stay in device pixels.
    s.set("safeW", std::to_string(d.widthPixels - a.left - a.right));
    s.set("safeH", std::to_string(d.heightPixels - a.top - a.bottom));
    PageData banners = list();
    for (const BannerLayout& b : bannersOf(v)) {
        const bool inside =
            InsideSafeArea(b, d.widthPixels, d.heightPixels, a.left, a.top, a.right, a.bottom);
        PageData banner;
        banner.set("x", std::to_string(b.x));
        banner.set("y", std::to_string(b.y));
        banner.set("w", std::to_string(b.w));
        banner.set("h", std::to_string(b.h));
        // A hidden banner is drawn pale: where it would show, not a finding.
        banner.set("colour", !b.visible ? "#b0bec5" : inside ? "#00838f" : "#c62828");
        banner.set(
            "title",
            fmt::format("{}: {}×{} px at ({}, {}), gravity {:#x}, margins [{}, {}, {}, {}]{}",
                        b.view, b.w, b.h, b.x, b.y, b.gravity, b.marginLeft, b.marginTop,
                        b.marginRight, b.marginBottom, b.visible ? "" : ", hidden"));
        banners.push_back(banner);
    }
    s.set("banners", banners);
    PageData findings = list();
    for (const DeviceFinding& f : v.findings) {
        PageData finding;
        finding.set("kind", f.kind);
        finding.set("detail", f.detail);
        findings.push_back(finding);
    }
    s.set("findings", findings);
    return s;
}

PageData pageOf(const ComparisonResult& r) {
    PageData page;
    page.set("title", r.kind == "devices" ? "Device matrix: " + r.scenario
                                          : "Paired comparison: " + r.scenario);
    page.set("scenario", r.scenario);
    // The template data holds text, flags, lists and objects but no numbers, so figures are
    // formatted before they are set.
    page.set("seed", std::to_string(r.seed));
    page.set("players", std::to_string(r.players));
    PageData variants = list();
    for (const VariantResult& v : r.variants) {
        PageData item;
        item.set("label", v.label);
        item.set("source", v.source);
        variants.push_back(item);
    }
    page.set("variants", variants);
    PageData comparisons = list();
    // Starts at 1 because the first variant is the reference. With fewer than two variants the
    // body never runs, so front() is not called on an empty vector.
    for (std::size_t k = 1; k < r.variants.size(); ++k) {
        const VariantResult& ref = r.variants.front();
        const VariantResult& v = r.variants[k];
        PageData c;
        c.set("label", v.label);
        c.set("reference", ref.label);
        c.set("method", r.method);
        c.set("revenue", r.revenue);
        PageData metrics = list();
        PageData distributions = list();
        // The index m also selects the value in PlayerMetrics, so v.metrics must keep that order.
        for (std::size_t m = 0; m < v.metrics.size(); ++m) {
            const MetricComparison& mc = v.metrics[m];
            PageData row;
            row.set("name", mc.name);
            row.set("reference", ComparisonFigure(mc.reference));
            row.set("value", ComparisonFigure(mc.value));
            row.set("difference", SignedComparisonFigure(mc.difference));
            row.set("interval", mc.hasInterval
                                    ? fmt::format("[{}, {}]", SignedComparisonFigure(mc.low),
                                                  SignedComparisonFigure(mc.high))
                                    : "-");
            row.set("pairs", std::to_string(mc.pairs));
            row.set("excludesZero", mc.excludesZero);
            metrics.push_back(row);
            // A metric without pairs keeps its table row but gets no chart. Each side's values are
            // computed with its own eCPM scenario.
            if (mc.pairs > 0)
                distributions.push_back(distributionOf(mc, valuesOf(ref.population, ref.ecpm, m),
                                                       valuesOf(v.population, v.ecpm, m)));
        }
        c.set("metrics", metrics);
        c.set("distributions", distributions);
        comparisons.push_back(c);
    }
    page.set("comparisons", comparisons);
    PageData screens = list();
    // The reference device gets a screen too, unlike in the comparisons above.
    if (r.kind == "devices") {
        for (const VariantResult& v : r.variants)
            screens.push_back(screenOf(v));
    }
    page.set("hasScreens", r.kind == "devices");
    page.set("screens", screens);
    std::ostringstream text;
    WriteComparisonText(r, text);
    page.set("report", text.str());
    return page;
}

}  // namespace

void WriteComparisonHtml(const ComparisonResult& result, std::ostream& out) {
    // The template is checked before anything is written to out. It is built into the program, so
    // a parse error is a logic_error rather than bad input.
    kainjow::mustache::mustache page(ComparePageTemplate());
    if (!page.is_valid())
        throw std::logic_error("the comparison page's template: " + page.error_message());
    page.render(pageOf(result), out);
}

}  // namespace Vantrel::Sim
