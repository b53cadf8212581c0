/*
 * Writes small JSON files into a temporary directory and loads them with StandInPolicy::FromFile.
 * Values a file names must be taken, the others must keep their defaults, and a bad value must
 * throw with a message that points at it.
 */
#include "vantrel/standins/StandInPolicy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/common/TempDir.h"

namespace Vantrel::StandIns {
namespace {

StandInPolicy read(const Testing::TempDir& dir, const std::string& text) {
    const auto file = dir.Path() / "policy.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before FromFile opens it.
    std::ofstream(file) << text;
    return StandInPolicy::FromFile(file.string());
}

TEST(StandInPolicyTest, AFileSetsWhatItNamesAndKeepsTheDefaultsOfTheRest) {
    Testing::TempDir dir;
    const StandInPolicy p = read(dir, R"({"Interstitial":{"FillRate":0.5,"LoadDelayMs":250},
        "Consent":{"InEEA":false,"Answer":"decline"},
        "Variables":[{"Name":"difficulty","Value":"hard"}]})");
    EXPECT_EQ(p.Interstitial.FillRate, 0.5);
    EXPECT_EQ(p.Interstitial.LoadDelayMs, 250);
    // Interstitial is present but has no WatchMs, so defaults hold for each member and not just
    // for absent sections.
    EXPECT_EQ(p.Interstitial.WatchMs, AdRule().WatchMs);
    EXPECT_EQ(p.RewardedVideo.RewardChance, 1.0);
    EXPECT_FALSE(p.Consent.InEEA);
    EXPECT_EQ(p.Consent.Answer, "decline");
    ASSERT_EQ(p.Variables.size(), 1u);
    EXPECT_EQ(p.Variables[0].Value, "hard");
}

TEST(StandInPolicyTest, BadFilesAndValuesFailNamingWhatIsWrong) {
    Testing::TempDir dir;
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {R"({"Interstitial":{"FillRate":1.5}})", "Interstitial.FillRate"},
        {R"({"Banner":{"LoadDelayMs":-1}})", "Banner.LoadDelayMs"},
        {R"({"Consent":{"Answer":"maybe"}})", "\"maybe\""},
        {R"({"Variables":[{"Value":"x"}]})", "no Name"},
        {R"({"RewardedVideo":{"RewardChance":"all"}})", "RewardChance"},
    };
    for (const auto& c : cases) {
        try {
            read(dir, c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::exception& e) {
            // The exception type is left open; the message must name the culprit, as 1.5 must
            // yield "Interstitial.FillRate".
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(StandInPolicy::FromFile((dir.Path() / "none.json").string()), std::runtime_error);
}

}  // namespace
}  // namespace Vantrel::StandIns
