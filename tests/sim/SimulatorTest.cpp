// The simulator program as a user runs it, with the kit's stub plugins (--no-device), so that
// these runs need no JVM: the golden report, bad options, errors while playing, the kill and
// relaunch, and shards merged into the one-machine report.

#include <gtest/gtest.h>

#include <fstream>

#include "apps/sim/Results.h"
#include "tests/common/TempDir.h"
#include "tests/sim/SimProcess.h"

namespace Vantrel::Testing {
namespace {

namespace fs = std::filesystem;

// A full path, so these runs use the test's own scenario and not one of the samples.
const std::string kShort = std::string(VANTREL_TEST_DATA) + "/short.json";

// Lists everything below the folder, subfolders included, as sorted relative paths.
std::vector<std::string> files(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The golden report is what the kit does with its stub plugins; when that changes on purpose,
// look at the difference and write the new one with (one line)
//   vantrel_sim --scenario tests/sim/data/short.json --data "$(mktemp -d)" --seed 7
//     --no-device --quiet > tests/sim/golden/short.txt
TEST(SimulatorTest, ShortScenarioReportMatchesTheGoldenReportOnEveryRun) {
    const std::string golden = ReadFile(std::string(VANTREL_TEST_DATA) + "/../golden/short.txt");
    // A missing golden file reads as empty, so stop here rather than report a confusing difference
    // twice.
    ASSERT_FALSE(golden.empty());
    // The second run, in a fresh folder, catches output that depends on time, thread order or the
    // folder's path.
    for (int run = 0; run < 2; ++run) {
        TempDir dir;
        const SimRun r = RunSim({"--scenario", kShort, "--data", (dir.Path() / "data").string(),
                                 "--seed", "7", "--no-device", "--quiet"},
                                dir.Path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, golden) << "run " << run;
    }
}

// One command line to refuse. `message` is a part of what must appear on the error stream, so the
// text around it may change.
struct BadOptions {
    std::vector<std::string> args;
    const char* message;
    // Lets gtest show the command line of a failing case instead of the raw bytes of the struct.
    friend void PrintTo(const BadOptions& o, std::ostream* out) {
        for (const std::string& a : o.args)
            *out << a << " ";
    }
};

class BadOptionsTest : public testing::TestWithParam<BadOptions> {};

TEST_P(BadOptionsTest, ExitWithCodeTwoAndAMessageAndChangeNoFile) {
    TempDir dir;
    std::vector<std::string> args = GetParam().args;
    // The common options follow the case's own. So in the case with a bare --seconds the next word
    // is --data, which must not be taken as its value, although "-5" is taken as one and then
    // refused for its range. In the same way, --merge followed by --data has no files.
    args.insert(args.end(), {"--data", (dir.Path() / "data").string(), "--json",
                             (dir.Path() / "out.json").string(), "--html",
                             (dir.Path() / "out.html").string(), "--no-device"});
    const SimRun r = RunSim(args, dir.Path());
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // The check covers folders as well as files, so not even an empty data folder may be left
    // behind: options are refused before anything is created. It works because RunProgram has
    // already removed its two capture files.
    EXPECT_EQ(files(dir.Path()), std::vector<std::string>{}) << "a file was written";
}

// Text that is not a number and a number outside the range give different messages, and "1e400",
// too large for a double, counts as the second. A year is 31536000 seconds, which at 60 frames a
// second makes 1892160000 frames, over the limit of 1000000000. Two players cannot fill three
// shards, so that split is refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptionsTest,
    testing::Values(
        BadOptions{{"--seconds", "abc"}, "--seconds wants a number of seconds, not \"abc\""},
        BadOptions{{"--seconds", "inf"}, "--seconds inf is out of range"},
        BadOptions{{"--seconds", "nan"}, "--seconds wants a number of seconds, not \"nan\""},
        BadOptions{{"--seconds", "1e400"}, "--seconds 1e400 is out of range"},
        BadOptions{{"--seconds", "-5"}, "--seconds -5 is out of range"},
        BadOptions{{"--seconds", "10s"}, "not \"10s\""},
        // A year-long session at the scenario's 60 frames a second: too many frames to play.
        BadOptions{{"--seconds", "31536000"}, "frameSeconds\": frames of 0.0166667 s make"},
        BadOptions{{"--seed", "abc"}, "--seed wants a whole number, not \"abc\""},
        BadOptions{{"--seed", "-1"}, "--seed wants a whole number, not \"-1\""},
        BadOptions{{"--seed", "99999999999999999999999"}, "is out of range"},
        BadOptions{{"--players", "0"}, "--players 0 is out of range"},
        BadOptions{{"--players", "4", "--shard", "3/2"}, "--shard K 3 is out of range"},
        BadOptions{{"--players", "4", "--shard", "1"}, "--shard wants K/M"},
        BadOptions{{"--players", "2", "--shard", "1/3"}, "there are only 2 players"},
        BadOptions{{"--seconds"}, "--seconds needs a value"},
        BadOptions{{"--frobnicate"}, "unknown option \"--frobnicate\""},
        BadOptions{{"--scenario", "no-such-scenario"}, "no scenario \"no-such-scenario\""},
        BadOptions{{"--merge"}, "--merge needs at least one JSON result file"}),
    [](const testing::TestParamInfo<BadOptions>& info) {
        std::string name;
        for (const std::string& a : info.param.args) {
            // Test names allow only letters, digits and underscores, so other characters are
            // replaced. The index keeps names apart that become equal this way: "--seconds -5",
            // the fifth case, is named __seconds__5_4. The cast is needed because isalnum is
            // undefined for negative char values.
            for (char c : a)
                name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
            name += '_';
        }
        return name + std::to_string(info.index);
    });

TEST(SimulatorTest, ABadScenarioFileIsExitCodeTwoNamingFileAndMember) {
    TempDir dir;
    const auto file = dir.Path() / "rates.json";
    // Well-formed JSON with a rate below 0, so the refusal comes from checking the value and not
    // from parsing.
    std::ofstream(file) << R"({"sdk": {"ads": [{"type": "Interstitial", "fillRate": -1}]}})";
    const SimRun r =
        RunSim({"--scenario", file.string(), "--data", (dir.Path() / "d").string(), "--no-device"},
               dir.Path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sdk.ads[0].fillRate"), std::string::npos) << r.err;
    // The scenario is checked before the data folder is made.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "d"));
}

TEST(SimulatorTest, AnErrorWhilePlayingGivesTheReportSoFarAMessageAndExitCodeThree) {
    // Assets without a stage catalogue: the start-up works, the game cannot find its stages.
    TempDir dir;
    const auto assets = dir.Path() / "assets";
    std::filesystem::create_directories(assets);
    // The config has to be there, or the run would end before a launch begins and there would be
    // no report so far to look for.
    std::filesystem::copy_file(std::string(VANTREL_SOURCE_ASSETS) + "/AppConfig.json",
                               assets / "AppConfig.json");
    // A link rather than a copy, so the folder differs from the real assets only in what the test
    // leaves out.
    std::filesystem::create_directory_symlink(std::string(VANTREL_SOURCE_ASSETS) + "/scenarios",
                                              assets / "scenarios");
    const SimRun r = RunSim(
        {"--scenario", kShort, "--assets", assets.string(), "--data", (dir.Path() / "d").string(),
         "--no-device", "--quiet", "--json", (dir.Path() / "r.json").string()},
        dir.Path());
    // The exit codes tell failures apart: 1 for a broken invariant, 2 for bad input, 3 for an
    // error during play.
    EXPECT_EQ(r.exitCode, 3);
    // The launch that failed still has its place in the report, with the error as the reason it
    // stopped.
    EXPECT_NE(r.out.find("launch 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stopped by an error: the StageCatalogue asset is missing"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("the StageCatalogue asset is missing"), std::string::npos) << r.err;
    // The JSON report is written as well, despite the error.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "r.json"));
}

TEST(SimulatorTest, FinishingTheCatalogueStartsOverWithoutBreakingTheProgressInvariant) {
    // A three-stage catalogue that every launch of the short scenario finishes: the wipe is
    // the catalogue's start-over, not lost progress, and the report says so.
    TempDir dir;
    const auto assets = dir.Path() / "assets";
    std::filesystem::create_directories(assets);
    std::filesystem::copy_file(std::string(VANTREL_SOURCE_ASSETS) + "/AppConfig.json",
                               assets / "AppConfig.json");
    // Three stages, numbered 0 to 2. The raw strings are streamed one after the other and form a
    // single JSON object.
    std::ofstream(assets / "StageCatalogue.json")
        << R"({"_stageInfos":[{"_index":{"_stage":0}},{"_index":{"_stage":1}},)"
        << R"({"_index":{"_stage":2}}]})";
    const SimRun r = RunSim({"--scenario", kShort, "--assets", assets.string(), "--data",
                             (dir.Path() / "d").string(), "--seed", "7", "--no-device", "--quiet"},
                            dir.Path());
    // Cleared progress drops to nothing at the start-over. Were that taken for lost progress, the
    // run would end with code 1.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("(the catalogue was finished: play started over)"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("invariants: all held on every launch"), std::string::npos) << r.out;
}

TEST(SimulatorTest, AKilledLaunchLeavesItsSavedProgressToTheNextOne) {
    TempDir dir;
    const SimRun r =
        RunSim({"--scenario", "killed-mid-session", "--data", (dir.Path() / "d").string(),
                "--no-device", "--quiet", "--json", (dir.Path() / "r.json").string()},
               dir.Path());
    // The kill is part of the scenario and the simulator itself ends normally, hence code 0. The
    // test stops on any other code, since the JSON report may then be missing.
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto result = Engine::FromJson<Sim::PopulationResult>(ReadFile(dir.Path() / "r.json"));
    // Without --players there is one player, so one result.
    ASSERT_EQ(result.results.size(), 1u);
    const auto& launches = result.results[0].launches;
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_FALSE(launches[0].killed);
    // The scenario counts launches from 1 and the results from 0: its kill of launch 2 shows up at
    // index 1.
    EXPECT_TRUE(launches[1].killed);
    // A kill is not a failure, so the launch carries no error text.
    EXPECT_TRUE(launches[1].failure.empty()) << launches[1].failure;
    EXPECT_NEAR(launches[1].seconds, 130, 0.1);
    // Something must have been cleared before the kill, or the comparison with launch 3 could
    // succeed with zeros.
    EXPECT_GT(launches[1].stagesCleared, 0);
    // What launch 2 saved before it died is what launch 3 finds.
    EXPECT_EQ(launches[2].observed.start.cleared, launches[1].end.cleared);
    EXPECT_EQ(launches[2].observed.start.furthest, launches[1].end.furthest);
    EXPECT_NE(r.out.find("process killed (SIGKILL)"), std::string::npos);
}

TEST(SimulatorTest, MergedShardsGiveTheOneMachineReport) {
    TempDir dir;
    // Plays the same five players from the same seed each time. `name` gives every run its own
    // data folder and JSON file, so that no run continues from, or overwrites, another; `extra`
    // selects the shard or the number of jobs.
    auto run = [&](std::vector<std::string> extra, const std::string& name) {
        std::vector<std::string> args{"--scenario",  kShort,
                                      "--players",   "5",
                                      "--seed",      "11",
                                      "--no-device", "--quiet",
                                      "--data",      (dir.Path() / name).string(),
                                      "--json",      (dir.Path() / (name + ".json")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSim(args, dir.Path());
    };
    // The reference run uses three jobs, so the comparison below also fails if the report depends
    // on how the players are spread over them.
    const SimRun whole = run({"--jobs", "3"}, "whole");
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_NE(whole.out.find("distributions:"), std::string::npos);
    // Each shard must succeed before the merge can read its file, so a failure stops the test
    // here.
    ASSERT_EQ(run({"--shard", "1/3"}, "a").exitCode, 0);
    ASSERT_EQ(run({"--shard", "2/3"}, "b").exitCode, 0);
    ASSERT_EQ(run({"--shard", "3/3"}, "c").exitCode, 0);
    // The files are given as c, a, b on purpose: the merged report must not depend on their order.
    const SimRun merged =
        RunSim({"--merge", (dir.Path() / "c.json").string(), (dir.Path() / "a.json").string(),
                (dir.Path() / "b.json").string(), "--json", (dir.Path() / "merged.json").string()},
               dir.Path());
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    // Both the printed text and the JSON file have to match byte for byte, including the
    // distributions over all five players.
    EXPECT_EQ(merged.out, whole.out);
    EXPECT_EQ(ReadFile(dir.Path() / "merged.json"), ReadFile(dir.Path() / "whole.json"));

    // Shards of another run do not merge with these: the same scenario name and seed from
    // another file, another session length, or a file that does not say its run.
    const fs::path other = dir.Path() / "other" / "short.json";
    fs::create_directories(other.parent_path());
    std::ofstream(other) << R"({"player": {"launchesPerDay": 2, "sessionSeconds": 90}})";
    // Makes a first shard that fits b and c in player count, seed and shard number, and differs
    // only in the options passed in. It returns the path of the JSON file. The exit code uses
    // EXPECT because a lambda returning a string cannot contain an ASSERT.
    auto shardA = [&](const std::string& name, std::vector<std::string> args) {
        args.insert(args.end(), {"--players", "5", "--seed", "11", "--shard", "1/3", "--no-device",
                                 "--quiet", "--data", (dir.Path() / name).string(), "--json",
                                 (dir.Path() / (name + ".json")).string()});
        EXPECT_EQ(RunSim(args, dir.Path()).exitCode, 0) << name;
        return (dir.Path() / (name + ".json")).string();
    };
    const std::string otherFile = shardA("otherfile", {"--scenario", other.string()});
    const std::string otherSeconds =
        shardA("otherseconds", {"--scenario", kShort, "--seconds", "100"});
    // Starts from a shard that merges correctly and removes one member, so nothing else can be the
    // cause of the refusal.
    Engine::Json unnamed = Engine::ParseJson(ReadFile(dir.Path() / "a.json"));
    unnamed.erase("run");
    std::ofstream(dir.Path() / "unnamed.json") << unnamed.dump();
    // Each odd file takes the place of shard 1 beside the good shards 2 and 3. The set is complete
    // by number, so the refusal must come from the run it belongs to.
    for (const auto& [first, message] : std::vector<std::pair<std::string, std::string>>{
             {otherFile, "is another run than"},
             {otherSeconds, "is another run than"},
             {(dir.Path() / "unnamed.json").string(), "does not say which run it belongs to"}}) {
        const SimRun mixed = RunSim(
            {"--merge", first, (dir.Path() / "b.json").string(), (dir.Path() / "c.json").string()},
            dir.Path());
        EXPECT_EQ(mixed.exitCode, 2) << first;
        EXPECT_NE(mixed.err.find(message), std::string::npos) << mixed.err;
        // Nothing is printed as a report when the shards do not belong together.
        EXPECT_TRUE(mixed.out.empty()) << mixed.out;
    }

    // A shard left out, or given twice, is an error.
    const SimRun partial =
        RunSim({"--merge", (dir.Path() / "a.json").string(), (dir.Path() / "b.json").string()},
               dir.Path());
    // Shards 1 and 2 of 3 leave some of the five players in no file.
    EXPECT_EQ(partial.exitCode, 2);
    EXPECT_NE(partial.err.find("is in none of the files"), std::string::npos) << partial.err;
    const SimRun twice =
        RunSim({"--merge", (dir.Path() / "a.json").string(), (dir.Path() / "a.json").string()},
               dir.Path());
    // Shards 2 and 3 are missing here too, but the message must be about the repeated one.
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_NE(twice.err.find("in more than one file"), std::string::npos) << twice.err;
}

// A data folder whose store is not a database (a bad backup put back): the store logs an
// error, which breaks the "nothing logged at error level" invariant unless the scenario says
// it expects it.
TEST(SimulatorTest, AnUnexpectedErrorLineBreaksAnInvariantAndAnExpectedOneDoesNot) {
    TempDir dir;
    auto play = [&](const std::string& scenario) {
        const auto data = dir.Path() / "data";
        // The folder is rebuilt for every run, so the second meets the same broken store whatever
        // the first left in it.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // Plain text under the store's file name, which SQLite refuses to open as a database. The
        // stream closes at the end of the statement, before the program starts.
        std::ofstream(data / "settings.sqlite") << "this is not a database";
        return RunSim({"--scenario", scenario, "--data", data.string(), "--no-device", "--quiet"},
                      dir.Path());
    };
    const SimRun unexpected = play(kShort);
    // Play goes on to the end despite the broken store; the logged error alone turns the exit code
    // into 1.
    EXPECT_EQ(unexpected.exitCode, 1) << unexpected.out;
    EXPECT_NE(unexpected.out.find("launch 1: error logged: settings store: "), std::string::npos)
        << unexpected.out;
    EXPECT_NE(unexpected.out.find("settings.sqlite"), std::string::npos);

    const auto expecting = dir.Path() / "expecting.json";
    // The expected error is given as a piece of text, here the store's file name, which the logged
    // line contains.
    std::ofstream(expecting) << R"({"expectErrors": ["settings.sqlite"],
        "player": {"launchesPerDay": 2, "sessionSeconds": 60}})";
    const SimRun expected = play(expecting.string());
    EXPECT_EQ(expected.exitCode, 0) << expected.out;
    // Expecting an error keeps the invariant intact but does not hide the line, which the report
    // still lists.
    EXPECT_NE(expected.out.find("errors logged:\n    settings store: "), std::string::npos)
        << expected.out;
}

class SkippingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SkippingTest, EverySampleScenarioReportsTheSameWithIdleFramesSkipped) {
    TempDir dir;
    // The stub plugins keep this free of the JVM, and two players make the comparison cover a
    // report on more than one player.
    ExpectSkippingReportsAsSteppingDoes(GetParam(), {"--no-device", "--players", "2"}, dir.Path());
}

INSTANTIATE_TEST_SUITE_P(SampleScenarios, SkippingTest, ::testing::ValuesIn(SampleScenarios()),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Hyphens are not allowed in gtest names, so no-fill becomes no_fill.
                             // Two scenarios differing only in a hyphen and an underscore would
                             // end up with the same name.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(SimulatorTest, HelpListsTheScenariosAndOptions) {
    TempDir dir;
    const SimRun r = RunSim({"--help"}, dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    // Looks for parts rather than the whole text, so that options and scenarios can be added
    // without changing the test, while renaming or removing one of these fails it.
    for (const char* part :
         {"casual-week", "eea-decline", "no-fill", "flaky-sdk", "killed-mid-session", "first-day",
          "--players N", "--shard K/M", "--merge FILE", "--html FILE", "--json FILE"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace Vantrel::Testing
