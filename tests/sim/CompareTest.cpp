// Paired comparisons and the device matrix, played with the simulated device (the stub plugins
// show no ads, so there would be nothing to compare): a configuration against itself, two
// interstitial intervals, and a device whose safe area leaves out the bottom banner.

#include <gtest/gtest.h>

#include "apps/sim/Compare.h"
#include "tests/common/TempDir.h"
#include "tests/sim/SimProcess.h"

namespace Vantrel::Testing {
namespace {

const std::string kData = std::string(VANTREL_TEST_DATA) + "/compare/";

Sim::ComparisonResult run(std::vector<std::string> args, const std::filesystem::path& dir,
                          std::string* report = nullptr) {
    args.insert(args.end(), {"--data", (dir / "data").string(), "--json", (dir / "r.json").string(),
                             "--quiet", "--jobs", "4"});
    const SimRun r = RunSim(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "") << "no progress bar when standard error is not a terminal";
    if (report)
        *report = r.out;
    return Engine::FromJson<Sim::ComparisonResult>(ReadFile(dir / "r.json"));
}

const Sim::MetricComparison& metric(const Sim::VariantResult& v, const std::string& name) {
    for (const Sim::MetricComparison& m : v.metrics) {
        if (m.name == name)
            return m;
    }
    throw std::runtime_error("no metric " + name);
}

TEST(CompareTest, AConfigurationAgainstItselfDiffersInNothing) {
    TempDir dir;
    const auto r = run({"--scenario", kData + "paired.json", "--players", "8", "--compare",
                        kData + "AppConfig-interval-30.json", kData + "AppConfig-interval-30.json"},
                       dir.Path());
    ASSERT_EQ(r.variants.size(), 2u);
    const Sim::VariantResult& b = r.variants[1];
    ASSERT_EQ(b.metrics.size(), Sim::MetricNames().size());
    for (const Sim::MetricComparison& m : b.metrics) {
        SCOPED_TRACE(m.name);
        EXPECT_GT(m.pairs, 1);
        EXPECT_EQ(m.difference, 0);
        EXPECT_EQ(m.reference, m.value);
        EXPECT_TRUE(m.hasInterval);
        EXPECT_LE(m.low, 0);
        EXPECT_GE(m.high, 0);
        EXPECT_FALSE(m.excludesZero);
    }
    EXPECT_GT(metric(b, "interstitials shown per session").value, 1) << "ads were shown";
    EXPECT_GT(metric(b, "estimated ad revenue per player-day").value, 0);
}

TEST(CompareTest, ALongerIntervalShowsFewerInterstitialsBeyondChance) {
    TempDir dir;
    std::string report;
    const auto r = run({"--scenario", kData + "paired.json", "--players", "8", "--compare",
                        kData + "AppConfig-interval-30.json", kData + "AppConfig-interval-90.json"},
                       dir.Path(), &report);
    ASSERT_EQ(r.variants.size(), 2u);
    const Sim::MetricComparison& m = metric(r.variants[1], "interstitials shown per session");
    EXPECT_LT(m.value, m.reference);
    EXPECT_TRUE(m.hasInterval);
    EXPECT_LT(m.high, 0) << "the interval excludes zero";
    EXPECT_TRUE(m.excludesZero);
    // The interval holds more requests back; those are not counted as failed requests.
    const Sim::MetricComparison& held =
        metric(r.variants[1], "interstitials held back per session");
    EXPECT_GT(held.low, 0) << "more held back at 90 s, beyond chance";
    const Sim::MetricComparison& failed = metric(r.variants[1], "ad requests failed per player");
    EXPECT_LT(failed.value, held.value * 0.5) << "held-back requests are no failures";
    // The same player and SDK draws on both sides: what the interval does not touch stays put.
    EXPECT_EQ(metric(r.variants[1], "launches reached").difference, 0);
    EXPECT_NE(report.find("paired t interval"), std::string::npos) << report;
    EXPECT_NE(report.find("an estimate from the scenario's eCPM figures"), std::string::npos);
}

TEST(CompareTest, TheDeviceMatrixReportsABannerOutsideTheSafeAreaAndWhatDiffers) {
    TempDir dir;
    std::string report;
    const auto r = run({"--scenario", kData + "devices.json", "--players", "2", "--devices",
                        "--html", (dir.Path() / "d.html").string()},
                       dir.Path(), &report);
    ASSERT_EQ(r.variants.size(), 3u);
    auto findings = [&](std::size_t k) {
        std::string kinds;
        for (const auto& f : r.variants[k].findings)
            kinds += f.kind + ";";
        return kinds;
    };
    EXPECT_EQ(findings(0), "") << "the phone with no insets is the reference";
    EXPECT_EQ(findings(1), "banner outside the safe area;");
    EXPECT_EQ(findings(2), "consent flow;remote variable;");
    // The banner as the kit laid it out, read from the device's journal: full width, 50 dp
    // high at density 3, at the bottom centre.
    const Sim::LaunchResult& l = r.variants[1].population.results.at(0).launches.at(0);
    ASSERT_FALSE(l.banners.empty());
    const Sim::BannerLayout& b = l.banners.front();
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.gravity, 0x50 | 0x01);
    EXPECT_EQ(b.h, 150);
    EXPECT_EQ(b.w, 1080);
    EXPECT_EQ(b.y + b.h, 2340);
    EXPECT_NE(report.find("gesture-bar:\n    - banner outside the safe area"), std::string::npos)
        << report;
    const std::string html = ReadFile(dir.Path() / "d.html");
    EXPECT_NE(html.find("class=\"screen\""), std::string::npos);
}

}  // namespace
}  // namespace Vantrel::Testing
