/*
 * Writes an app configuration into the fixture's assets, runs MAXAdsSettingUpdater on a project
 * directory and inspects the header it generates. configure() has to come before generate(), since
 * the updater works from the stored lists. A unit's position among the non-blank entries of its
 * platform's list becomes both its enumerator value and its index in the name table. A refused
 * name or an absent configuration must leave an existing header as it was.
 */
#include "tools/MAXAdsSettingUpdater.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "vantrel/core/AppConfig.h"
#include "tests/ads/AppConfigFile.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

std::string readBytes(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are on disk, so comparisons see the real bytes. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

MAXAdsAdUnitConfig named(const std::string& category) {
    MAXAdsAdUnitConfig unit;
    unit.Category = category;
    return unit;
}

class MAXAdsSettingUpdaterTest : public Testing::RuntimeFixture {
protected:
    void configure(std::vector<std::string> ios, std::vector<std::string> android) {
        // Each call starts from a default configuration, so a platform given {} has no units,
        // whatever an earlier call wrote.
        AppConfig config;
        for (const std::string& name : ios)
            config.MAXAds.IOS.AdUnitList.push_back(named(name));
        for (const std::string& name : android)
            config.MAXAds.Android.AdUnitList.push_back(named(name));
        Testing::WriteAppConfig(Rt(), config);
    }
    std::filesystem::path project() const { return data.Path() / "project"; }
    std::string generate() {
        MAXAdsSettingUpdater updater(project());
        updater.Update();
        return readBytes(updater.HeaderPath());
    }
};

TEST_F(MAXAdsSettingUpdaterTest, WritesEachPlatformsMembersInItsOwnSection) {
    configure({"P", "Q"}, {});
    const std::string text = generate();
    // The closing nullptr keeps the array valid for a platform without units, as Android here: an
    // array of unknown size cannot have an empty initializer.
    EXPECT_EQ(text,
              "namespace Vantrel {\n"
              "    enum AdCategory : int {\n"
              "#if VANTREL_PLATFORM_IOS\n"
              "        P = 0,\n"
              "        Q = 1,\n"
              "#endif\n"
              "#if VANTREL_PLATFORM_ANDROID\n"
              "#endif\n"
              "    };\n"
              "}\n"
              "namespace Vantrel::GeneratedAdCategory {\n"
              "    inline constexpr const char* MemberNames[] = {\n"
              "#if VANTREL_PLATFORM_IOS\n"
              "        \"P\",\n"
              "        \"Q\",\n"
              "#endif\n"
              "#if VANTREL_PLATFORM_ANDROID\n"
              "#endif\n"
              "        nullptr,\n"
              "    };\n"
              "}\n");
    // The constant must stay relative, because joining an absolute path would discard project().
    EXPECT_EQ(project() / MAXAdsSettingUpdater::adCategoryCsFilePath,
              project() / "Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h");
}

TEST_F(MAXAdsSettingUpdaterTest, MembersKeepTheirListPositionsPastBlankAndNumericNames) {
    // "0" and "1" stand for placements 0 and 1 by themselves: Banner must not take 0.
    configure({}, {"0", "1", "  Banner\t", "   ", "", " -7 ", "Reward"});
    const std::string text = generate();
    // Blank entries take no position, so the seven entries fill five: "0" at 0, "1" at 1, Banner
    // at 2, "-7" at 3 and Reward at 4. Names are trimmed before they are written.
    EXPECT_NE(text.find("#if VANTREL_PLATFORM_ANDROID\n        Banner = 2,\n        Reward = 4,\n"
                        "#endif\n"),
              std::string::npos)
        << text;
    // The name table is indexed by value: null where a number holds the position.
    EXPECT_NE(text.find("#if VANTREL_PLATFORM_ANDROID\n        nullptr,\n        nullptr,\n"
                        "        \"Banner\",\n        nullptr,\n        \"Reward\",\n#endif\n"),
              std::string::npos)
        << text;
}

struct RefusedName {
    std::vector<std::string> android;
    const char* fragment;  // of the error
};

TEST_F(MAXAdsSettingUpdaterTest, NamesThatAreNotUsableIdentifiersStopTheRunNamingTheUnit) {
    // Some entries are refused only together. Top gets value 0 from its position, which "0" claims
    // as a number; "4" and "+4" are the same number; " Top " equals Top once trimmed, though the
    // message quotes it untrimmed. 99999999999 exceeds 2147483647. In messages a newline appears
    // as \n, while an inner quote stays as it is.
    const RefusedName cases[] = {
        {{"Game Over"}, "index 0 has the category \"Game Over\", which is not a usable"},
        {{"Game\"Over"}, "\"Game\"Over\""},
        {{"Top\nBottom"}, "\"Top\\nBottom\""},
        {{"A", "A = 5", "B"}, "index 1 has the category \"A = 5\""},
        {{"class"}, "C++ keyword"},
        {{"3rd"}, "starts with a digit"},
        {{"AdCategory"}, "a name the header itself declares"},
        {{"MemberNames"}, "a name the header itself declares"},
        {{"__x"}, "reserved"},
        {{"Top", " Top "},
         "index 1 has the category \" Top \", which names the same member as the ad unit at "
         "index 0"},
        {{"Top", "0"}, "gives placement 0"},
        {{"4", "+4"}, "gives placement 4"},
        {{"99999999999"}, "outside the 32-bit range"},
        {{"Caf\xC3\xA9"}, "holds a character other than"},
    };
    const std::filesystem::path file = project() / MAXAdsSettingUpdater::adCategoryCsFilePath;
    for (const RefusedName& c : cases) {
        // Names the case in any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.fragment);
        configure({}, c.android);
        std::filesystem::create_directories(file.parent_path());
        // Rewritten for each case, so the check at the end of the loop does not depend on the case
        // before. The temporary stream closes the file before the run.
        std::ofstream(file, std::ios::binary) << "previous";
        try {
            generate();
            ADD_FAILURE() << "the run succeeded";
        } catch (const std::invalid_argument& e) {
            // The message must name the platform as well as the fault, because both lists may hold
            // the same category.
            const std::string what = e.what();
            EXPECT_NE(what.find("Android ad unit"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
        EXPECT_EQ(readBytes(file), "previous");  // nothing written
    }
    // The iOS list is checked the same way.
    configure({"ok", "not ok"}, {});
    EXPECT_THROW(generate(), std::invalid_argument);
}

#ifdef VANTREL_SETTING_UPDATER
// Built only when the macro supplies the path of the tool's executable. It covers what calling the
// class directly cannot: the exit code and the printed message.
TEST_F(MAXAdsSettingUpdaterTest, TheToolExitsNonZeroWithTheMessageSoTheBuildStops) {
    configure({}, {"Good", "A = 5"});
    const std::filesystem::path output = data.Path() / "tool-output.txt";
    // The quotes keep paths with spaces in one piece. The 2>&1 must follow the file redirection,
    // or error output would not reach the file.
    const std::string command = std::string("\"") + VANTREL_SETTING_UPDATER + "\" --project \"" +
                                project().string() + "\" --assets \"" +
                                Rt().Options().assetRoot.string() + "\" > \"" + output.string() +
                                "\" 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFEXITED(status));
    // std::system returns a wait status, whose exit code has a meaning only after a normal exit.
    // Asking for exactly 1 also rules out the shell's 127 for a command it cannot find.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(readBytes(output).find("the Android ad unit at index 1 has the category \"A = 5\""),
              std::string::npos)
        << readBytes(output);
    // No header existed before, so a refused run must not create one either.
    EXPECT_FALSE(std::filesystem::exists(project() / MAXAdsSettingUpdater::adCategoryCsFilePath));
}
#endif

TEST_F(MAXAdsSettingUpdaterTest, ASecondRunReplacesTheFileWithTheSameBytes) {
    configure({"A"}, {"B", "C"});
    const std::filesystem::path file = project() / MAXAdsSettingUpdater::adCategoryCsFilePath;
    std::filesystem::create_directories(file.parent_path());
    {
        // The inner scope closes this stream before the updater writes to the same file.
        std::ofstream old(file, std::ios::binary);
        old << std::string(4096, 'x');  // longer than the new text: nothing of it may remain
    }
    const std::string first = generate();
    const std::string second = generate();
    // An unchanged configuration must give unchanged bytes, which also rules out appending to the
    // first result.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.find("xxxx"), std::string::npos);
    // Without the cast a signed char could never equal 0xEF, and the check would pass even with
    // the mark present.
    EXPECT_NE(static_cast<unsigned char>(first[0]), 0xEF);  // no byte-order mark
    // Ties the text read through HeaderPath() to the file at this path, with no leftover from the
    // 4096 old bytes.
    EXPECT_EQ(std::filesystem::file_size(file), first.size());
}

TEST_F(MAXAdsSettingUpdaterTest, WithoutAnAppConfigurationTheFileIsLeftAlone) {
    const std::filesystem::path file = project() / MAXAdsSettingUpdater::adCategoryCsFilePath;
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream old(file, std::ios::binary);
        old << "previous";
    }
    MAXAdsSettingUpdater updater(project());
    // configure() is not called here, so there is nothing to read. The error is a runtime_error, a
    // different branch from the invalid_argument used for refused names.
    EXPECT_THROW(updater.Update(), std::runtime_error);
    EXPECT_EQ(readBytes(file), "previous");
}

}  // namespace
}  // namespace Vantrel
