// Every kept fuzz input, fed to its target in the ordinary test run: the seed corpus
// (corpus/<target>) and each input that ever stopped a target (regressions/<target>).
// Inputs of faults not yet fixed wait in pending/<target> and are not replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include "vantrel/engine/base/EngineLog.h"
#include "tests/common/TempDir.h"
#include "tests/fuzz/AdCategoryOutput.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tools/AdCategorySource.h"

namespace Vantrel::Fuzz {
namespace {

const std::filesystem::path kData = VANTREL_FUZZ_DATA;

// Gives the regular files directly in the folder, without those in subfolders; a folder that does
// not exist gives an empty list.
std::vector<std::filesystem::path> KeptInputs(std::string_view folder, std::string_view target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = kData / folder / target;
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting replays the files in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode and stream-buffer iterators keep every byte, whitespace and line ends included. A
// file that cannot be opened reads as empty input.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns console logging off before each test and on again afterwards, whatever it was before.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { Engine::EngineLog::SetConsoleOutput(false); }
    void TearDown() override { Engine::EngineLog::SetConsoleOutput(true); }
};

class FuzzReplayTest : public QuietLog, public ::testing::WithParamInterface<Target> {};

TEST_P(FuzzReplayTest, EveryKeptInputKeepsTheTargetsPromises) {
    const Target& target = GetParam();
    const auto seeds = KeptInputs("corpus", target.name);
    // A target must have seeds, while its regressions may be absent. The check does not stop the
    // test, so regressions are still replayed.
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << target.name;
    auto kept = seeds;
    const auto regressions = KeptInputs("regressions", target.name);
    kept.insert(kept.end(), regressions.begin(), regressions.end());
    for (const std::filesystem::path& file : kept) {
        const std::vector<std::uint8_t> input = Bytes(file);
        try {
            target.run(input);
        } catch (const std::exception& e) {
            // Recorded without leaving the loop, so the files after a failing one are still
            // replayed.
            ADD_FAILURE() << file.string() << ": " << e.what();
        }
    }
}

// Makes one test per entry of kTargets. gtest puts the returned name into the test's name, so
// these must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// What the generator accepts compiles, in each platform's build: every kept list it does not
// refuse is compiled by the compiler that builds the kit.
TEST(AdCategoryCompileTest, EveryAcceptedKeptListCompilesOnBothPlatforms) {
    Testing::TempDir dir;
    // Counts accepted lists, not compiler runs: each accepted list is compiled twice.
    std::size_t compiled = 0;
    auto kept = KeptInputs("corpus", "ad_category");
    const auto regressions = KeptInputs("regressions", "ad_category");
    kept.insert(kept.end(), regressions.begin(), regressions.end());
    for (const std::filesystem::path& file : kept) {
        const auto lists = AdCategoryLists(Bytes(file));
        std::string header;
        try {
            header = AdCategorySource(lists[0], lists[1]);
        } catch (const std::exception&) {
            continue;  // refused: nothing written
        }
        // The unnamed stream closes at the end of the statement, so the header is on disk before
        // the compiler reads it. The next accepted list overwrites it.
        std::ofstream(dir.Path() / "AdCategory.h", std::ios::binary) << header;
        std::ofstream(dir.Path() / "use.cpp")
            << "#include \"AdCategory.h\"\n"
               "static_assert(sizeof(Vantrel::GeneratedAdCategory::MemberNames) > 0);\n"
               "Vantrel::AdCategory any = static_cast<Vantrel::AdCategory>(0);\n";
        for (const char* platform : {"VANTREL_PLATFORM_IOS", "VANTREL_PLATFORM_ANDROID"}) {
            // -fsyntax-only checks the code without writing an object file, and -Werror turns
            // warnings into failures. The quotes keep paths with spaces whole. The include in
            // use.cpp resolves because the header lies in the same folder.
            const std::string command = std::string("'") + VANTREL_CXX_COMPILER +
                                        "' -std=c++20 -fsyntax-only -Werror -D" + platform +
                                        "=1 '" + (dir.Path() / "use.cpp").string() + "'";
            // A failure for iOS does not stop the Android check or the lists that follow.
            EXPECT_EQ(std::system(command.c_str()), 0)
                << file.string() << " (" << platform << ") wrote:\n"
                << header;
        }
        ++compiled;
    }
    EXPECT_GT(compiled, 0u) << "no kept list was accepted, so nothing was compiled";
}

}  // namespace

// gtest names a target by its folder.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

}  // namespace Vantrel::Fuzz
