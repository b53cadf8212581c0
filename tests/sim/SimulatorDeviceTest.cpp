// The simulator with the simulated device (the embedded JVM): real ads through the Android
// plugins, the consent flow, progress across launches, and the same report on every run.

#include <gtest/gtest.h>

#include "apps/sim/Results.h"
#include "tests/common/TempDir.h"
#include "tests/sim/SimProcess.h"

namespace Vantrel::Testing {
namespace {

// Runs the simulator with the device and returns its JSON report parsed; the printed text goes to
// `report` if given. `scenario` is a sample's name or a path to a file. The exit code is checked
// with EXPECT because gtest's ASSERT macros work only in functions returning void.
Sim::PopulationResult play(const std::string& scenario, const std::filesystem::path& dir,
                           std::string* report = nullptr, const std::string& seconds = "150") {
    const SimRun r =
        RunSim({"--scenario", scenario, "--seconds", seconds, "--data", (dir / "data").string(),
                "--json", (dir / "r.json").string(), "--quiet"},
               dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    if (report)
        *report = r.out;
    return Engine::FromJson<Sim::PopulationResult>(ReadFile(dir / "r.json"));
}

// Each run has its own folder, so neither sees the other's saved progress, and equal output also
// means that the reports do not depend on the folder's path.
TEST(SimulatorDeviceTest, TheSameScenarioAndSeedGiveTheSameReportByteForByte) {
    TempDir a, b;
    std::string first, second;
    play("flaky-sdk", a.Path(), &first);
    play("flaky-sdk", b.Path(), &second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(ReadFile(a.Path() / "r.json"), ReadFile(b.Path() / "r.json"));
}

TEST(SimulatorDeviceTest, FirstDayShowsRealAdsAConsentDecisionAndCarriesProgress) {
    TempDir dir;
    const auto result = play("first-day", dir.Path());
    const auto& launches = result.results.at(0).launches;
    ASSERT_EQ(launches.size(), 3u);
    int shown = 0;
    for (const auto& l : launches) {
        EXPECT_EQ(l.adsPlugin, "MAXAdsPlugin_Android");
        EXPECT_EQ(l.analyticsPlugin, "FirebaseAnalyticsPlugin_Android");
        EXPECT_EQ(l.consent, "granted");
        EXPECT_EQ(l.eea, "outside the EEA");
        for (const auto& a : l.ads)
            shown += a.shown;
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(l.violations.empty()) << l.violations.front();
    }
    // Summed over all ad types and the three launches: at least 4 shown means that some launch
    // showed two or more.
    EXPECT_GT(shown, 3);
    // Without progress in the first launch, the comparisons below could hold with zeros and prove
    // nothing.
    EXPECT_GT(launches[0].end.cleared, 0);
    EXPECT_EQ(launches[1].observed.start.cleared, launches[0].end.cleared);
    EXPECT_EQ(launches[2].observed.start.cleared, launches[1].end.cleared);
}

TEST(SimulatorDeviceTest, AnEeaPlayerWhoDeclinesIsAskedOnceAndTheAnswerKept) {
    TempDir dir;
    const auto result = play("eea-decline", dir.Path());
    const auto& launches = result.results.at(0).launches;
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].eea, "in the EEA");
    EXPECT_EQ(launches[0].consent, "refused");
    // 0.5 seconds until the SDK has started plus 6 of dialog make 6.5.
    EXPECT_NEAR(launches[0].consentAt, 6.5, 0.05);  // the SDK's start, then six seconds of dialog
    EXPECT_NE(launches[0].dialog.find("consent dialog shown 1 time"), std::string::npos)
        << launches[0].dialog;
    // From the second launch on, the stored refusal applies at once: the decision time is 0 and no
    // dialog appears.
    for (std::size_t i = 1; i < launches.size(); ++i) {
        EXPECT_EQ(launches[i].consent, "refused");
        EXPECT_DOUBLE_EQ(launches[i].consentAt, 0);
        EXPECT_NE(launches[i].dialog.find("no dialog shown"), std::string::npos);
    }
}

TEST(SimulatorDeviceTest, NoFillAnswersEveryRequestWithoutAnAd) {
    TempDir dir;
    const auto result = play("no-fill", dir.Path());
    for (const auto& l : result.results.at(0).launches) {
        for (const auto& a : l.ads) {
            EXPECT_EQ(a.shown, 0) << a.type;
            // Equality means no request is left unanswered, since one still waiting would count as
            // requested but not as failed.
            EXPECT_EQ(a.failed, a.requested) << a.type;
        }
        EXPECT_TRUE(l.violations.empty()) << l.violations.front();
    }
}

// Five minutes of play before the decision queue some 200 calls: the newest 100 arrive.
// The device's timers, the SDK's threads and the dispatcher all wake the skipping runtime in
// the frame they act in: every sample scenario, played whole, reports the same both ways.
class SkippingDeviceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SkippingDeviceTest, EverySampleScenarioReportsTheSameWithIdleFramesSkipped) {
    TempDir dir;
    // No extra options: the device stays on and the scenario keeps its own session length.
    ExpectSkippingReportsAsSteppingDoes(GetParam(), {}, dir.Path());
}

// gtest does not allow hyphens in test names, so killed-mid-session becomes killed_mid_session.
INSTANTIATE_TEST_SUITE_P(SampleScenarios, SkippingDeviceTest,
                         ::testing::ValuesIn(SampleScenarios()), [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(SimulatorDeviceTest, ALongConsentDialogDeliversTheNewestHundredQueuedCalls) {
    TempDir dir;
    // 400 seconds outlast the decision at about 300, leaving time for the queued calls to be
    // delivered.
    const auto result =
        play(std::string(VANTREL_TEST_DATA) + "/long-dialog.json", dir.Path(), nullptr, "400");
    const auto& launch = result.results.at(0).launches.at(0);
    const auto& o = launch.observed;
    EXPECT_NEAR(launch.consentAt, 300.5, 0.05);
    // Well above 100, so that the queue has really dropped calls.
    ASSERT_GT(o.queuedTagged, 150);
    ASSERT_EQ(o.deliveredQueuedTags.size(), 100u);
    // Tags count from 0 in queueing order. With 200 queued, the hundred delivered are 100 to 199:
    // the first is 200 - 100 and the last 200 - 1.
    EXPECT_EQ(o.deliveredQueuedTags.front(), o.queuedTagged - 100);
    EXPECT_EQ(o.deliveredQueuedTags.back(), o.queuedTagged - 1);
    // Queued calls must wait for the player's answer, so none may arrive before it.
    EXPECT_EQ(o.deliveriesBeforeConsent, 0);
    EXPECT_TRUE(launch.violations.empty()) << launch.violations.front();
}

}  // namespace
}  // namespace Vantrel::Testing
