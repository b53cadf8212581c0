// Each invariant fires on a launch built to break it, and stays quiet on the same launch
// without the fault.

#include <gtest/gtest.h>

#include <functional>

#include "apps/sim/Invariants.h"

namespace Vantrel::Sim {
namespace {

// A launch that keeps every promise: consent at 1 s, then an interstitial shown 40 s after
// the decision with a 30 s interval, one queued call delivered, progress moving forward.
LaunchResult cleanLaunch() {
    LaunchResult l;
    l.index = 1;
    Observations& o = l.observed;
    o.consentDecided = true;
    // Tags count from 0, so one tagged call that arrived is the list {0}.
    o.queuedTagged = 1;
    o.deliveredQueuedTags = {0};
    o.intervalSeconds = 30;
    o.intervalRestartedAt = {1};
    o.interstitialShownAt = {41};
    // Kind, placement, second and number of answers. The first entry reads as an Interstitial
    // request for placement 2 at 41 s, answered once.
    o.requests = {{"Interstitial", 2, 41, 1}, {"BannerView", 0, 0, 1}};
    // Stages cleared, furthest stage, a number that rises with that stage, and a flag that is true
    // only in the record for starting over. The save on the next line goes from 2 cleared to 3, so
    // progress moves forward.
    o.start = {2, "0-0-1", 1, false};
    o.saves = {{3, "0-0-2", 2, false}};
    // This contains "disk is full", which the tests pass as an expected error, so it must not
    // count as a violation.
    o.errorLines = {"expected trouble: the disk is full"};
    return l;
}

// One way to spoil a clean launch. The name also becomes part of the test's name, so two cases
// must still differ once their punctuation is replaced.
struct Breakage {
    const char* name;
    std::function<void(LaunchResult&)> breakIt;
    const char* expected;  // part of the one violation
    // GoogleTest finds this by argument-dependent lookup and prints the name in place of the
    // struct's raw bytes.
    friend void PrintTo(const Breakage& b, std::ostream* out) { *out << b.name; }
};

class InvariantTest : public testing::TestWithParam<Breakage> {};

TEST_P(InvariantTest, FiresOnTheLaunchBuiltToBreakIt) {
    const std::vector<std::string> expectedErrors{"disk is full"};
    LaunchResult clean = cleanLaunch();
    CheckLaunch(clean, expectedErrors);
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(clean.violations.empty()) << clean.violations.front();

    LaunchResult broken = cleanLaunch();
    GetParam().breakIt(broken);
    CheckLaunch(broken, expectedErrors);
    // Exactly one violation means the change trips its own rule and no neighbouring one. The
    // assertion also stops the test before element 0 of an empty list is read.
    ASSERT_EQ(broken.violations.size(), 1u) << GetParam().name;
    EXPECT_NE(broken.violations[0].find(GetParam().expected), std::string::npos)
        << broken.violations[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvariantTest,
    testing::Values(
        Breakage{"interstitial 10 s after the previous close",
                 [](LaunchResult& l) {
                     // The interval restarts at 60 s and the ad shows at 70 s, 10 s into a 30 s
                     // interval. The earlier ad, 40 s after its restart, stays within the rules,
                     // so one violation is reported.
                     l.observed.intervalRestartedAt.push_back(60);
                     l.observed.interstitialShownAt.push_back(70);
                 },
                 "interstitial inside the interval: shown at 70.000 s, 10.000 s after"},
        Breakage{"ad loaded before the decision",
                 [](LaunchResult& l) {
                     l.observed.adLoadsBeforeConsent = 2;
                     l.observed.firstAdLoad = "Interstitial 2 loaded at 0.500 s";
                 },
                 "2 ad load(s) before the consent decision, the first: Interstitial 2 loaded"},
        Breakage{"analytics before the decision",
                 [](LaunchResult& l) {
                     l.observed.deliveriesBeforeConsent = 1;
                     l.observed.firstDelivery = "logEvent(\"stage_start\")";
                 },
                 "1 analytics call(s) delivered before the consent decision"},
        Breakage{"101 queued calls delivered",
                 [](LaunchResult& l) {
                     // Tags 49 to 149 are 101 calls, one above the limit of 100. They include the
                     // newest hundred, so the excess is what gets reported.
                     l.observed.queuedTagged = 150;
                     l.observed.deliveredQueuedTags.clear();
                     for (int i = 49; i < 150; ++i)
                         l.observed.deliveredQueuedTags.push_back(i);
                 },
                 "101 queued analytics calls delivered, more than the newest 100"},
        Breakage{"the oldest kept instead of the newest",
                 [](LaunchResult& l) {
                     // Tags 0 to 99 are exactly 100 calls, so the count alone passes. With 150
                     // tagged the newest hundred starts at 150 - 100 = 50, and the first mismatch
                     // is 0 against 50.
                     l.observed.queuedTagged = 150;
                     l.observed.deliveredQueuedTags.clear();
                     for (int i = 0; i < 100; ++i)
                         l.observed.deliveredQueuedTags.push_back(i);
                 },
                 "call 0 delivered where call 50 was due"},
        Breakage{"a queued call lost while there was room",
                 [](LaunchResult& l) {
                     // Three calls are far below the limit of 100, so all of them had room. Tags 1
                     // and 2 arrive in order, which leaves tag 0 as the one lost.
                     l.observed.queuedTagged = 3;
                     l.observed.deliveredQueuedTags = {1, 2};
                 },
                 "1 of 3 queued analytics calls lost"},
        Breakage{"a request answered twice",
                 [](LaunchResult& l) { l.observed.requests[0].answers = 2; },
                 "Interstitial request for placement 2 at 41.000 s answered 2 times"},
        Breakage{"a request never answered",
                 [](LaunchResult& l) { l.observed.requests[1].answers = 0; },
                 "BannerView request for placement 0 at 0.000 s answered 0 times"},
        Breakage{"progress going back within the launch",
                 [](LaunchResult& l) {
                     // The clean launch has already saved 3 cleared, so 1 cleared with the flag
                     // false is a step back.
                     l.observed.saves.push_back({1, "0-0-0", 0, false});
                 },
                 "saved progress went backwards within the launch"},
        Breakage{"an error nobody expected",
                 [](LaunchResult& l) { l.observed.errorLines.push_back("store: write failed"); },
                 "error logged: store: write failed"}),
    [](const testing::TestParamInfo<Breakage>& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so "a request
        // answered twice" becomes "a_request_answered_twice". The cast to unsigned char matters
        // because isalnum is undefined for negative values other than EOF.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(InvariantsTest, AKilledLaunchMayLeaveARequestUnansweredButNotAnswerItTwice) {
    LaunchResult l = cleanLaunch();
    l.killed = true;
    l.observed.requests[0].answers = 0;
    CheckLaunch(l, {"disk is full"});
    EXPECT_TRUE(l.violations.empty());
    // The same launch is checked again. The first check left no violation, so the single one
    // counted below comes from the double answer.
    l.observed.requests[0].answers = 2;
    CheckLaunch(l, {"disk is full"});
    EXPECT_EQ(l.violations.size(), 1u);
}

TEST(InvariantsTest, StartingOverAfterTheLastStageIsNoLoss) {
    LaunchResult l = cleanLaunch();
    // The record with nothing cleared and the flag true marks the new beginning. Without it, the
    // following save of 1 cleared after 3 would read as progress going backwards.
    l.observed.saves.push_back({0, "", -1, true});
    l.observed.saves.push_back({1, "0-0-0", 0, false});
    CheckLaunch(l, {"disk is full"});
    EXPECT_TRUE(l.violations.empty());
}

TEST(InvariantsTest, ProgressMustSurviveIntoTheNextLaunchKilledOrNot) {
    for (bool killed : {false, true}) {
        PlayerResult p;
        p.launches = {cleanLaunch(), cleanLaunch()};
        p.launches[0].killed = killed;
        p.launches[1].index = 2;
        // The second launch must find what the first saved last, here 3 cleared and furthest
        // 0-0-2. The start that cleanLaunch() gives, 2 cleared, would already be a loss.
        p.launches[1].observed.start = p.launches[0].observed.saves.back();
        CheckPlayer(p);
        EXPECT_TRUE(p.violations.empty());

        p.launches[1].observed.start = {2, "0-0-1", 1, false};  // the last save lost
        CheckPlayer(p);
        ASSERT_EQ(p.violations.size(), 1u);
        // A killed first launch must be named as such in the message, while a normal end needs
        // just the shorter phrase.
        EXPECT_NE(p.violations[0].find(killed ? "not kept across the kill" : "not kept"),
                  std::string::npos)
            << p.violations[0];
        EXPECT_NE(p.violations[0].find("launch 1 saved 3 cleared, furthest 0-0-2, launch 2 found "
                                       "2 cleared, furthest 0-0-1"),
                  std::string::npos)
            << p.violations[0];
    }
}

}  // namespace
}  // namespace Vantrel::Sim
