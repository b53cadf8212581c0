#include "tools/MAXAdsSettingUpdater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/AppConfig.h"
#include "tests/ads/AppConfigFile.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

std::string readBytes(const std::filesystem::path& file) {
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
    EXPECT_EQ(text,
              "namespace Vantrel {\n"
              "    enum AdCategory : int {\n"
              "#if VANTREL_PLATFORM_IOS\n"
              "        P,\n"
              "        Q,\n"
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
    EXPECT_EQ(project() / MAXAdsSettingUpdater::adCategoryCsFilePath,
              project() / "Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h");
}

TEST_F(MAXAdsSettingUpdaterTest, NamesAreTrimmedAndBlankOrNumericNamesGiveNoMember) {
    configure({}, {"  Banner\t", "   ", "", "7", " -2 ", "Banner", "Game\"Over"});
    const std::string text = generate();
    const std::string enumPart =
        text.substr(0, text.find("namespace Vantrel::GeneratedAdCategory"));
    EXPECT_NE(enumPart.find("#if VANTREL_PLATFORM_ANDROID\n        Banner,\n        Banner,\n"
                            "        Game\"Over,\n#endif\n"),
              std::string::npos)
        << text;
    // Two units with one name give two lines (nothing is de-duplicated), and the name table
    // holds each name as a C++ string literal.
    EXPECT_NE(text.find("        \"Banner\",\n        \"Banner\",\n        \"Game\\\"Over\",\n"),
              std::string::npos)
        << text;
}

TEST_F(MAXAdsSettingUpdaterTest, ASecondRunReplacesTheFileWithTheSameBytes) {
    configure({"A"}, {"B", "C"});
    const std::filesystem::path file = project() / MAXAdsSettingUpdater::adCategoryCsFilePath;
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream old(file, std::ios::binary);
        old << std::string(4096, 'x');  // longer than the new text: nothing of it may remain
    }
    const std::string first = generate();
    const std::string second = generate();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.find("xxxx"), std::string::npos);
    EXPECT_NE(static_cast<unsigned char>(first[0]), 0xEF);  // no byte-order mark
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
    EXPECT_THROW(updater.Update(), std::runtime_error);
    EXPECT_EQ(readBytes(file), "previous");
}

}  // namespace
}  // namespace Vantrel
