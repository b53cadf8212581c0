// The comparison's arithmetic on small hand-made populations: the paired t interval, the
// pairing by player, and players without a value left out of a metric.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "apps/sim/Compare.h"

namespace Vantrel::Sim {
namespace {

PopulationResult population(const std::vector<int>& interstitialsShown) {
    PopulationResult p;
    for (std::size_t i = 0; i < interstitialsShown.size(); ++i) {
        PlayerResult player;
        player.index = static_cast<std::int32_t>(i);
        LaunchResult l;
        l.ads.push_back({"Interstitial", interstitialsShown[i], interstitialsShown[i], 0, 0, 0});
        player.launches.push_back(l);
        p.results.push_back(player);
    }
    return p;
}

TEST(CompareStatisticsTest, PairedTIntervalOverThePerPlayerDifferences) {
    // Differences 1, 2, 3: mean 2, standard deviation 1, t(0.975, 2) = 4.303.
    const auto m = ComparePopulations(population({5, 0, 7}), {}, population({6, 2, 10}), {});
    const MetricComparison& c = m.front();
    ASSERT_EQ(c.name, "interstitials shown per session");
    EXPECT_EQ(c.pairs, 3);
    EXPECT_DOUBLE_EQ(c.reference, 4);
    EXPECT_DOUBLE_EQ(c.value, 6);
    EXPECT_DOUBLE_EQ(c.difference, 2);
    EXPECT_NEAR(c.high - c.difference, 4.303 / std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(c.difference - c.low, 4.303 / std::sqrt(3.0), 1e-9);
    EXPECT_FALSE(c.excludesZero);
    // No interstitial twice in a launch: no gap to measure, the metric has no pairs.
    const auto gap = std::find_if(m.begin(), m.end(), [](const MetricComparison& x) {
        return x.name == "seconds between interstitials";
    });
    ASSERT_NE(gap, m.end());
    EXPECT_EQ(gap->pairs, 0);
    EXPECT_FALSE(gap->hasInterval);
}

TEST(CompareStatisticsTest, StudentQuantilesFromTheTableAndTheExpansion) {
    EXPECT_DOUBLE_EQ(StudentT975(1), 12.706);
    EXPECT_DOUBLE_EQ(StudentT975(30), 2.042);
    EXPECT_NEAR(StudentT975(40), 2.0211, 2e-4);
    EXPECT_NEAR(StudentT975(120), 1.9799, 2e-4);
    EXPECT_NEAR(StudentT975(1000000), 1.95996, 1e-4);
    EXPECT_THROW(StudentT975(0), std::invalid_argument);
}

TEST(CompareStatisticsTest, RevenueIsEstimatedFromTheEcpmFiguresPerPlayerDay) {
    PopulationResult p = population({4});
    p.results[0].launches[0].day = 2;  // two days: the shown ads over two days
    EcpmScenario ecpm;
    ecpm.interstitial = 10;
    const std::vector<double> values = PlayerMetrics(p.results[0], ecpm);
    EXPECT_DOUBLE_EQ(values.back(), 4 * 10.0 / 1000 / 2);
}

}  // namespace
}  // namespace Vantrel::Sim
