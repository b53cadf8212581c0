/*
 * Checks the numbers and the escaping of the simulator's reports. Hand-built results go through
 * Distribute, WriteTextReport and WriteHtmlReport, and no launch is played. The writers print to
 * string streams, whose text is then searched for fragments that must or must not appear.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "apps/sim/Report.h"

namespace Vantrel::Sim {
namespace {

TEST(ReportTest, DistributionsUseNearestRankPercentiles) {
    std::vector<double> hundred;
    // The values go in descending, so the percentiles come out right only if the order of the
    // input does not matter.
    for (int i = 100; i >= 1; --i)
        hundred.push_back(i);
    const Distribution d = Distribute(hundred);
    EXPECT_EQ(d.count, 100u);
    EXPECT_DOUBLE_EQ(d.mean, 50.5);
    EXPECT_EQ(d.min, 1);
    // Nearest rank picks an existing value: rank 0.50 * 100 = 50 holds 50, where interpolation
    // would give 50.5.
    EXPECT_EQ(d.p50, 50);
    EXPECT_EQ(d.p90, 90);
    EXPECT_EQ(d.p99, 99);
    EXPECT_EQ(d.max, 100);

    const Distribution one = Distribute({7});
    EXPECT_EQ(one.p50, 7);
    EXPECT_EQ(one.p99, 7);
    // Empty input has no rank to pick and must still return, with a count of 0.
    EXPECT_EQ(Distribute({}).count, 0u);
}

// Counts of many launches leave the 32-bit range; the totals and the distributions do not wrap.
TEST(ReportTest, TotalsAndDistributionsAreSummedIn64Bits) {
    PopulationResult p;
    p.scenario = "big";
    p.players = 2;
    for (std::int32_t k = 0; k < 2; ++k) {
        PlayerResult player;
        player.index = k;
        for (std::int32_t i = 1; i <= 2; ++i) {
            LaunchResult launch;
            launch.index = i;
            // Each count fits a signed 32-bit integer, whose maximum is 2,147,483,647. Two
            // launches make 4,000,000,000 per player, and two players make 8,000,000,000, beyond
            // even the unsigned range.
            launch.stagesCleared = 2'000'000'000;
            launch.stagesFailed = 2'000'000'000;
            launch.ads.push_back(
                {"RewardBasedVideo", 2'000'000'000, 2'000'000'000, 0, 2'000'000'000, 0});
            player.launches.push_back(launch);
        }
        p.results.push_back(player);
    }
    std::ostringstream text;
    WriteTextReport(p, text);
    EXPECT_NE(text.str().find("totals: 4 launches (0 killed), 8000000000 stages cleared, "
                              "8000000000 failed; ads 8000000000 shown of 8000000000 requested, "
                              "8000000000 rewarded"),
              std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("stages cleared per player    mean 4000000000.00"), std::string::npos)
        << text.str();
}

// A scenario's texts come from a file: on the page they are text, never markup.
TEST(ReportTest, ThePageShowsScenarioTextsAsText) {
    PopulationResult p;
    p.scenario = "<b>bold</b>";
    // The closing tag would end a surrounding pre element and let the script run if it were copied
    // unescaped.
    p.description = "</pre><script>alert(1)</script>";
    p.players = 1;
    PlayerResult player;
    LaunchResult launch;
    launch.index = 1;
    launch.seconds = 10;
    launch.failure = "<img src=x onerror=alert(2)>";
    // The leading quote and bracket would break out of an attribute value, so quotes need escaping
    // as well as angle brackets.
    launch.timeline.push_back({1, "stage_clear", "\"><script>alert(3)</script>"});
    player.launches.push_back(launch);
    p.results.push_back(player);
    std::ostringstream html;
    WriteHtmlReport(p, html);
    const std::string page = html.str();
    EXPECT_EQ(page.find("<b>bold"), std::string::npos);
    // The search includes "alert" because the page may carry a script element of its own.
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    // Absence alone would also hold if the texts were dropped, so their escaped forms must be
    // present.
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("&quot;&gt;&lt;script&gt;alert(3)"), std::string::npos);
}

}  // namespace
}  // namespace Vantrel::Sim
