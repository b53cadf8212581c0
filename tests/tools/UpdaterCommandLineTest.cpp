// The generator's command line with bad input: each case runs the MAXAdsSettingUpdater program
// in a fresh folder holding a project with a header already generated and its assets, and
// checks the exit code, the message, and that no file in the folder was changed, made or
// deleted.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace Vantrel::UpdaterCommandLine {

namespace fs = std::filesystem;

// Relative to a test's temporary folder, with "project" being the folder handed over as "$P". The
// rest must match the updater's adCategoryCsFilePath, or the good-input test would see an
// untouched old header and a new file elsewhere.
const fs::path kHeader = "project/Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h";
// Sits in the default assets folder, <project>/assets, so cases without --assets still find it.
constexpr const char* kConfig = "project/assets/AppConfig.json";

// A file that cannot be opened reads as an empty string. Binary mode keeps line ends as they are,
// so snapshots compare exact bytes.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates missing parent folders and replaces an existing file. The temporary stream closes at the
// end of the statement, so the text is on disk before the program starts.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every file and folder below `root` with its contents (folders as "<folder>").
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Keyed by relative name, so two snapshots compare equal whatever order the directory walk
    // takes.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // Run makes these two itself in the top folder; counted, they would make every later
        // snapshot differ.
        if (name == "stdout.txt" || name == "stderr.txt")
            continue;
        // The marker lets even a new empty folder show up as a difference.
        files[name] = entry.is_directory() ? "<folder>" : Read(entry.path());
    }
    return files;
}

// The category goes into the JSON unescaped, so it must hold no quote or backslash.
// Units("Banner") gives one Android unit whose Category is "Banner".
std::string Units(const std::string& category) {
    return R"({"MAXAds":{"Android":{"AdUnitList":[{"Category":")" + category + R"("}]}}})";
}

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters and digits.
struct BadInput {
    const char* name;
    std::vector<std::string> args;  // "$P" stands for the project folder
    // Runs on a project that is already good, and before the first snapshot, so each row only has
    // to spoil one thing.
    std::function<void(const fs::path& dir)> setUp;
    int exitCode;
    // Each piece is searched for separately and in no set order, so the temporary folder's path
    // need not be known.
    std::vector<std::string> message;  // what standard error says, in pieces
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

// For rows where only the arguments are wrong: the project stays good, so the refusal can come
// from nothing else.
void Keep(const fs::path&) {}

// Exit code 2 means the command line was refused before any work; 1 means an exception ended the
// update itself.
const BadInput kBadInputs[] = {
    {"UnknownOption", {"--bogus"}, Keep, 2, {"unexpected argument \"--bogus\"", "usage:"}},
    {"ProjectWithoutFolder", {"--project"}, Keep, 2, {"unexpected argument \"--project\""}},
    {"AssetsWithoutFolder",
     {"--project", "$P", "--assets"},
     Keep,
     2,
     {"unexpected argument \"--assets\""}},
    {"ExtraArgument", {"--project", "$P", "extra"}, Keep, 2, {"unexpected argument \"extra\""}},
    {"NoAppConfig",
     {"--project", "$P"},
     [](const fs::path& d) { fs::remove(d / kConfig); },
     1,
     {"no \"AppConfig\" asset"}},
    {"AssetsFolderIsAFile",
     {"--project", "$P", "--assets", "$P/assets/AppConfig.json"},
     Keep,
     1,
     {"no \"AppConfig\" asset"}},
    {"AppConfigNotJson",
     {"--project", "$P"},
     [](const fs::path& d) { Write(d / kConfig, "{\"MAXAds\": "); },
     1,
     {"AppConfig.json", "invalid JSON"}},
    {"CategoryOfTheWrongType",
     {"--project", "$P"},
     [](const fs::path& d) {
         Write(d / kConfig, R"({"MAXAds":{"Android":{"AdUnitList":[{"Category":7}]}}})");
     },
     1,
     {"AppConfig.json", "MAXAds.Android.AdUnitList[0].Category", "expected a string"}},
    {"NumberTooLarge",
     {"--project", "$P"},
     [](const fs::path& d) {
         // 1e400 is valid JSON syntax but beyond the largest double, about 1.8e308.
         Write(d / kConfig, R"({"MAXAds":{"Android":{"AdUnitList":[{"AdType":1e400}]}}})");
     },
     1,
     {"AppConfig.json", "MAXAds.Android.AdUnitList[0].AdType", "1e400"}},
    {"AdTypeOutsideItsMembers",
     {"--project", "$P"},
     [](const fs::path& d) {
         Write(d / kConfig, R"({"MAXAds":{"Android":{"AdUnitList":[{"AdType":9}]}}})");
     },
     1,
     {"AppConfig.json", "MAXAds.Android.AdUnitList[0].AdType", "not a value"}},
    {"UnusableCategoryName",
     {"--project", "$P"},
     [](const fs::path& d) {
         // The first unit is good and the second has an inner blank, which trimming leaves in
         // place. The message must therefore give index 1, and the good first name must not lead
         // to a partly written header.
         Write(
             d / kConfig,
             R"({"MAXAds":{"Android":{"AdUnitList":[{"Category":"Banner"},{"Category":"Banner Ad"}]}}})");
     },
     1,
     {"Android ad unit at index 1", "\"Banner Ad\"", "not a usable member name"}},
    {"HeaderPathIsAFolder",
     {"--project", "$P"},
     [](const fs::path& d) {
         // The old header file has to go first, since a folder cannot be created over it. The file
         // inside then matters: removing an empty folder would succeed, while a folder with
         // contents makes the updater's remove throw.
         fs::remove(d / kHeader);
         Write(d / kHeader / "keep.txt", "a file of the user's");
     },
     1,
     {"AdCategory.h"}},
};

class UpdaterCommandLineTest : public ::testing::TestWithParam<BadInput> {
protected:
    // Runs the program in `dir`; its exit code, with standard error in `err`.
    int Run(const fs::path& dir, const std::vector<std::string>& args, std::string& err) {
        // The cd happens in the child shell, so the test's own working directory stays put. Single
        // quotes keep blanks literal, which requires that no path or argument contains a single
        // quote.
        std::string command = "cd '" + dir.string() + "' && '" + VANTREL_UPDATER + "'";
        for (std::string arg : args) {
            // Only the first "$P" is replaced, and text after it stays: "$P/assets/AppConfig.json"
            // becomes the full path of the configuration file.
            if (const auto at = arg.find("$P"); at != std::string::npos)
                arg.replace(at, 2, (dir / "project").string());
            command += " '" + arg + "'";
        }
        command += " > stdout.txt 2> stderr.txt";
        const int status = std::system(command.c_str());
        err = Read(dir / "stderr.txt");
        // The status from system is encoded, so the exit code has to be extracted. -1 matches no
        // expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A project whose header was generated before, with a usable configuration.
    void MakeProject(const fs::path& dir) {
        // Differs from anything the generator writes, so a rewrite is visible in the snapshot.
        Write(dir / kHeader, "// the header generated last time\n");
        Write(dir / kConfig, Units("Banner"));
    }
};

TEST_P(UpdaterCommandLineTest, RefusesWithItsExitCodeAndMessageAndTouchesNoFile) {
    const BadInput& input = GetParam();
    Testing::TempDir dir;
    MakeProject(dir.Path());
    input.setUp(dir.Path());
    // Taken after setUp, so the case's own damage is not counted as the program's.
    const auto before = Snapshot(dir.Path());

    std::string err;
    EXPECT_EQ(Run(dir.Path(), input.args, err), input.exitCode) << err;
    for (const std::string& piece : input.message)
        EXPECT_NE(err.find(piece), std::string::npos) << "no \"" << piece << "\" in: " << err;
    EXPECT_EQ(Snapshot(dir.Path()), before) << "a file was changed, made or deleted";
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdaterCommandLineTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// The same folder and checks with good input: the header is rewritten, nothing else changes.
TEST_F(UpdaterCommandLineTest, GoodInputRewritesOnlyTheHeader) {
    Testing::TempDir dir;
    MakeProject(dir.Path());
    auto expected = Snapshot(dir.Path());
    std::string err;
    // Stops here on failure, because the checks below need a written header.
    ASSERT_EQ(Run(dir.Path(), {"--project", "$P"}, err), 0) << err;
    const auto after = Snapshot(dir.Path());
    const std::string header = Read(dir.Path() / kHeader);
    EXPECT_NE(header.find("Banner"), std::string::npos) << header;
    // The header's new text is taken over from the result, so the comparison covers all other
    // entries; its content is checked separately above.
    expected[kHeader.string()] = header;
    EXPECT_EQ(after, expected);
}

// --help lists the options on standard output, exits with 0 and touches nothing.
TEST_F(UpdaterCommandLineTest, HelpListsTheOptions) {
    Testing::TempDir dir;
    MakeProject(dir.Path());
    const auto before = Snapshot(dir.Path());
    std::string err;
    ASSERT_EQ(Run(dir.Path(), {"--help"}, err), 0) << err;
    const std::string out = Read(dir.Path() / "stdout.txt");
    for (const char* part : {"--project DIR", "--assets DIR", "AdCategory header"})
        EXPECT_NE(out.find(part), std::string::npos) << part << " in: " << out;
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

}  // namespace Vantrel::UpdaterCommandLine
