#include "vantrel/engine/storage/DataAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/common/RuntimeFixture.h"
#include "tests/common/TempDir.h"
#include "vantrel/engine/Runtime.h"

namespace Vantrel::Engine {
namespace {

struct Palette {
    std::string name = "default";
    std::vector<int> colours;
    VANTREL_RECORD(Palette, name, colours);
};

class DataAssetsTest : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text) {
        const auto file = dir.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::trunc) << text;
    }

    Testing::TempDir dir;
    DataAssets assets{dir.Path()};
};

TEST_F(DataAssetsTest, LoadsByNameAndKeepsTheAssetUntilUnloaded) {
    Write("Palette.json", R"({"colours":[1,2]})");
    const auto first = assets.Load<Palette>("Palette");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "default");
    EXPECT_EQ(first->colours, (std::vector<int>{1, 2}));

    Write("Palette.json", R"({"name":"edited"})");
    EXPECT_EQ(assets.Load<Palette>("Palette"), first) << "a loaded asset is not read again";
    EXPECT_EQ(assets.LoadCount(), 1u);

    EXPECT_TRUE(assets.Unload("Palette"));
    EXPECT_FALSE(assets.IsLoaded("Palette"));
    EXPECT_FALSE(assets.Unload("Palette"));
    const auto second = assets.Load<Palette>("Palette");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "edited");
    EXPECT_EQ(first->name, "default") << "a holder of the old asset keeps it";
}

TEST_F(DataAssetsTest, AMissingAssetIsNoneAndIsLookedForAgain) {
    EXPECT_EQ(assets.Load<Palette>("Palette"), nullptr);
    EXPECT_FALSE(assets.IsLoaded("Palette"));
    Write("levels/Palette.json", "{}");
    EXPECT_EQ(assets.Load<Palette>("Palette"), nullptr);
    EXPECT_NE(assets.Load<Palette>("levels/Palette"), nullptr);
    std::filesystem::create_directories(dir.Path() / "Folder.json");
    EXPECT_THROW(assets.Load<Palette>("Folder"), JsonRecordError);
}

TEST_F(DataAssetsTest, AWrongMemberNamesTheFileAndTheMember) {
    Write("Palette.json", R"({"colours":[1,"two"]})");
    try {
        assets.Load<Palette>("Palette");
        FAIL() << "no error";
    } catch (const JsonRecordError& e) {
        EXPECT_EQ(e.Member(), "colours[1]");
        EXPECT_EQ(e.File(), (dir.Path() / "Palette.json").string());
        EXPECT_NE(std::string(e.what()).find("Palette.json: member \"colours[1]\""),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(assets.IsLoaded("Palette"));
    Write("Broken.json", R"({"name":)");
    EXPECT_THROW(assets.Load<Palette>("Broken"), JsonRecordError);

    // A number beyond a double is refused by the parser: still the file and the member.
    Write("Huge.json", R"({"name":"x","colours":[1,1e400]})");
    try {
        assets.Load<Palette>("Huge");
        FAIL() << "no error";
    } catch (const JsonRecordError& e) {
        EXPECT_EQ(e.Member(), "colours[1]");
        EXPECT_EQ(e.File(), (dir.Path() / "Huge.json").string());
    }
}

// A NUL byte ends the text for the JSON library; what follows it is still part of the file.
TEST_F(DataAssetsTest, TextAfterTheDocumentNamesTheFile) {
    Write("Palette.json", std::string(R"({"name":"kept"})") + '\0' + R"({"name":"hidden"})");
    try {
        assets.Load<Palette>("Palette");
        FAIL() << "no error";
    } catch (const JsonRecordError& e) {
        EXPECT_EQ(e.File(), (dir.Path() / "Palette.json").string());
        EXPECT_NE(std::string(e.what()).find("text after the document"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(assets.IsLoaded("Palette"));
}

TEST_F(DataAssetsTest, NamesStayBelowTheRoot) {
    for (const char* name : {"", "../Palette", "a/../../Palette", "/etc/Palette", "./Palette"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(assets.Load<Palette>(name), std::invalid_argument);
    }
}

class RuntimeAssetsTest : public Testing::RuntimeFixture {};

TEST_F(RuntimeAssetsTest, TheRuntimeLoadsFromItsAssetRoot) {
    EXPECT_EQ(Rt().Assets().Root(), data.Path() / "assets");
    std::filesystem::create_directories(data.Path() / "assets");
    std::ofstream(data.Path() / "assets" / "Palette.json") << R"({"name":"from the root"})";
    ASSERT_NE(Rt().Assets().Load<Palette>("Palette"), nullptr);
    EXPECT_EQ(Rt().Assets().Load<Palette>("Palette")->name, "from the root");
}

}  // namespace
}  // namespace Vantrel::Engine
