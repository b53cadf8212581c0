/*
 * Checks that scenario files load with the values they give, and that bad ones are refused with an
 * error naming the file and the member at fault. The tests write JSON into a temporary folder,
 * pass its path to LoadScenario and inspect the exception that comes back. The rejections share
 * one parameterized body, so a new rule needs a new table row and no new code. The AppConfig test
 * instead changes one folder step by step, and each step relies on the files left by the one
 * before.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "apps/sim/Scenario.h"
#include "tests/common/TempDir.h"

namespace Vantrel::Sim {
namespace {

TEST(ScenarioTest, EveryShippedScenarioLoads) {
    const auto files = ScenarioFiles(std::filesystem::path(VANTREL_SOURCE_ASSETS) / "scenarios");
    // Stops the test here, because files.front() below is undefined on an empty list. Six is a
    // floor, so adding a scenario does not break the test.
    ASSERT_GE(files.size(), 6u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const Scenario s = LoadScenario(file);
        // The name comes from the file: casual-week.json must load as "casual-week".
        EXPECT_EQ(s.name, file.stem().string());
        EXPECT_FALSE(s.description.empty());
        EXPECT_GE(s.LaunchCount(), 1);
    }
    const Scenario killed = LoadScenario(files.front().parent_path() / "killed-mid-session.json");
    ASSERT_EQ(killed.kills.size(), 1u);
    EXPECT_EQ(killed.kills[0].launch.value, 2);
    const Scenario week = LoadScenario(files.front().parent_path() / "casual-week.json");
    EXPECT_EQ(week.LaunchCount(), 21);
    EXPECT_DOUBLE_EQ(week.Behaviour(AdType::RewardBasedVideo).fillRate.value, 0.8);
    // A kind the file leaves out fills and shows.
    EXPECT_DOUBLE_EQ(week.Behaviour(AdType::BannerView).fillRate.value, 1.0);
}

// One rejected input. The pointers refer to string literals, so they stay valid however long gtest
// keeps its copies of the rows.
struct BadScenario {
    const char* text;
    // Nested members are joined with dots and list entries counted from 0, as in sdk.ads[1].type.
    // It is empty for a syntax error, where no member can be blamed.
    const char* member;   // the member the error names
    const char* problem;  // part of the message
    // gtest finds this by argument-dependent lookup and prints the JSON in a failure instead of
    // the bytes of the struct.
    friend void PrintTo(const BadScenario& b, std::ostream* out) { *out << b.text; }
};

class BadScenarioTest : public testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioTest, IsRejectedNamingFileAndMember) {
    Testing::TempDir dir;
    const auto file = dir.Path() / "bad.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadScenario reads it.
    std::ofstream(file) << GetParam().text;
    // Caught by hand rather than with EXPECT_THROW, since the exception's parts are checked too.
    // An exception of another type is not caught here and fails the test.
    try {
        LoadScenario(file);
        FAIL() << "accepted " << GetParam().text;
    } catch (const Engine::JsonRecordError& e) {
        EXPECT_EQ(e.File(), file.string());
        EXPECT_EQ(e.Member(), GetParam().member);
        EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

// Errors point at the entry that breaks the rule: of two BannerView entries the second, ads[1], is
// blamed. A rule over several members names their parent, so zero days is reported on "player".
// The frame limit depends on two values: 3600 seconds in frames of 1e-6 make 3.6e9 frames, above
// the limit of 1e9, and the error names frameSeconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScenarioTest,
    testing::Values(
        BadScenario{R"({"player": {"days": 2,})", "", "parse"},
        BadScenario{R"({"sdk": {"ads": [{"type": "Popup"}]}})", "sdk.ads[0].type",
                    "unknown ad type \"Popup\""},
        BadScenario{R"({"sdk": {"ads": [{"type": 1}]}})", "sdk.ads[0].type", "an ad type name"},
        BadScenario{R"({"sdk": {"ads": [{"type": "Interstitial", "fillRate": -0.5}]}})",
                    "sdk.ads[0].fillRate", "-0.5 is not a rate from 0 to 1"},
        BadScenario{R"({"sdk": {"ads": [{"type": "BannerView"}, {"type": "RewardBasedVideo",
                      "rewardChance": 1.5}]}})",
                    "sdk.ads[1].rewardChance", "not a rate"},
        BadScenario{R"({"sdk": {"ads": [{"type": "BannerView"}, {"type": "BannerView"}]}})",
                    "sdk.ads[1].type", "listed twice"},
        BadScenario{R"({"sdk": {"initSeconds": -1}})", "sdk.initSeconds", "seconds"},
        BadScenario{R"({"player": {"sessionSeconds": 1e300}})", "player.sessionSeconds", "seconds"},
        BadScenario{R"({"player": {"days": -3}})", "player.days", "not a count"},
        BadScenario{R"({"player": {"days": 2.5}})", "player.days", "a whole number"},
        BadScenario{R"({"player": {"days": 0}})", "player", "at least one launch"},
        BadScenario{R"({"consent": {"answer": "maybe"}})", "consent.answer",
                    "unknown consent answer"},
        BadScenario{R"({"kills": [{"launch": 5, "atSeconds": 10}]})", "kills[0].launch",
                    "not one of the scenario's launches"},
        BadScenario{R"({"frameSeconds": 0})", "frameSeconds", "a frame lasts"},
        // More frames than a launch can play (the count would not even fit its type).
        BadScenario{R"({"frameSeconds": 1e-300})", "frameSeconds", "a launch plays at most"},
        BadScenario{R"({"frameSeconds": 1e-6, "player": {"sessionSeconds": 3600}})", "frameSeconds",
                    "a launch plays at most 1000000000"},
        // A member the format does not know, at every depth: a typo must not play another
        // scenario quietly.
        BadScenario{R"({"device": {"inEEEA": true}})", "device.inEEEA",
                    "no member \"inEEEA\" (the members here: apiLevel, "},
        BadScenario{R"({"nmae": "typo"})", "nmae", "no member \"nmae\""},
        BadScenario{R"({"sdk": {"ads": [{"type": "Interstitial"}, {"type": "BannerView",
                      "fillrate": 0.5}]}})",
                    "sdk.ads[1].fillrate", "no member \"fillrate\""},
        BadScenario{R"({"kills": [{"launch": 1, "at": 3}]})", "kills[0].at", "no member \"at\""},
        BadScenario{R"({"remote": {"variables": [{"name": "a", "value": "1", "type": "int"}]}})",
                    "remote.variables[0].type", "no member \"type\""}));

// The config path is relative to the scenario's own folder. The three steps are a missing config,
// a config with a bad value and a valid one.
TEST(ScenarioTest, TheAppConfigItNamesMustExistAndBeValid) {
    Testing::TempDir dir;
    const auto file = dir.Path() / "s.json";
    std::ofstream(file) << R"({"appConfig": "cfg/App.json"})";
    try {
        LoadScenario(file);
        FAIL() << "a missing AppConfig accepted";
    } catch (const Engine::JsonRecordError& e) {
        // With no config to read, the scenario's reference to it is the mistake, so the scenario
        // is the file named.
        EXPECT_EQ(e.File(), file.string());
        EXPECT_EQ(e.Member(), "appConfig");
    }
    std::filesystem::create_directories(dir.Path() / "cfg");
    std::ofstream(dir.Path() / "cfg" / "App.json") << R"({"AdManager": {"AudioMute": "yes"}})";
    try {
        LoadScenario(file);
        FAIL() << "a bad AppConfig accepted";
    } catch (const Engine::JsonRecordError& e) {
        // Now the config exists and its content is wrong, so the error names the config file and a
        // member inside it.
        EXPECT_EQ(e.File(), (dir.Path() / "cfg" / "App.json").string());
        EXPECT_EQ(e.Member(), "AdManager.AudioMute");
    }
    // Opening for output truncates, so this replaces the bad config. The loaded scenario keeps the
    // path as written, not resolved.
    std::ofstream(dir.Path() / "cfg" / "App.json") << R"({"AdManager": {"AudioMute": false}})";
    EXPECT_EQ(LoadScenario(file).appConfig, "cfg/App.json");
}

TEST(ScenarioTest, AMissingFileIsAClearError) {
    Testing::TempDir dir;
    // EXPECT_THROW checks the type alone, so the inner handler checks the message and then
    // rethrows the same exception for the outer check.
    EXPECT_THROW(
        {
            try {
                LoadScenario(dir.Path() / "none.json");
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("none.json"), std::string::npos);
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
}  // namespace Vantrel::Sim
