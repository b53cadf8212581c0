/*
 * Checks how text becomes an ad placement and how ad listeners pass events on. Conversion is tried
 * first against a fixed name list, then against the names read from the running app's
 * configuration, where a name's position in the unit list is its value. The configured tests write
 * a configuration file, look names up, then replace the file and unload the assets to see the new
 * names take over. The listener test covers the order of handlers, double subscription and
 * removal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "vantrel/ads/AdListener.h"
#include "vantrel/ads/VideoAdListener.h"
#include "vantrel/core/category/AdCategory.h"
#include "vantrel/engine/storage/DataAssets.h"

namespace Vantrel {
namespace {

// A name's index is its value: "Banner" gives 0 and "Continue" gives 2.
constexpr const char* kMembers[] = {"Banner", "GameOver", "Continue"};

struct Conversion {
    const char* name;
    int expected;
};

TEST(AdCategoryTest, NamesConvertByTheRule) {
    // The numeric cases reach both ends of the int range. The lowest value is written as
    // -2147483647 - 1 because 2147483648 does not fit in an int before the minus sign is applied.
    const Conversion cases[] = {
        {"Banner", 0},
        {"Continue", 2},
        {"  GameOver\t", 1},  // white space around a name is ignored
        {" 2 ", 2},           // a number is taken as it stands
        {"7", 7},             // also where no member has it
        {"-3", -3},
        {"+4", 4},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(static_cast<int>(ToAdCategory(c.name, kMembers)), c.expected) << c.name;
}

TEST(AdCategoryTest, TextThatMatchesNothingFailsNamingIt) {
    // Names are case-sensitive and must match whole, so inner spaces and comma-separated lists
    // fail. Numbers must be plain decimal integers: a lone sign, hexadecimal and fractions fail,
    // as do the values one beyond either end of int.
    for (const char* name : {"banner", "GAMEOVER", "Game Over", "", "   ", "0x10", "1.5", "+",
                             "2147483648", "-2147483649", "Banner,GameOver"}) {
        try {
            ToAdCategory(name, kMembers);
            ADD_FAILURE() << "\"" << name << "\" converted";
        } catch (const std::invalid_argument& e) {
            // The message must quote the text as it was passed in, untrimmed, so that even a blank
            // name such as "   " can be recognised in it.
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(name) + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

// The kit converts by the running app's configuration, the one the game's header is
// generated from, not by the header the kit was built with.
class ConfiguredAdCategoryTest : public Testing::RuntimeFixture {};

TEST_F(ConfiguredAdCategoryTest, NamesComeFromTheRunningConfigurationByTheGeneratorsRule) {
    // Succeeds although no configuration file has been written yet; a name in the same state
    // throws, as checked below.
    EXPECT_EQ(static_cast<int>(ToAdCategory(" 2 ")), 2);  // numbers need no configuration
    EXPECT_TRUE(AdCategoryMemberNames().empty());         // no AppConfig yet
    EXPECT_THROW(ToAdCategory("Banner"), std::invalid_argument);

    const auto root = Rt().Options().assetRoot;
    std::filesystem::create_directories(root);
    std::ofstream(root / "AppConfig.json")
        << R"({"MAXAds":{"Android":{"AdUnitList":[{"Category":"0"},{"Category":" Banner "},)"
        << R"({"Category":""},{"Category":"GameOver"},{"Category":"Bad Name"},{"Category":"7"}]}}})";
    const auto names = AdCategoryMemberNames();
    ASSERT_EQ(names.size(), 5u);  // the empty category holds no position
    // A null entry marks a position that is taken but has no usable name, shown here as "-". The
    // numbers "0" and "7" and the invalid "Bad Name" each keep their position, while the empty
    // category is skipped, so "GameOver" has value 2 and not 3.
    const std::vector<std::string> shown{names[0] ? names[0] : "-", names[1] ? names[1] : "-",
                                         names[2] ? names[2] : "-", names[3] ? names[3] : "-",
                                         names[4] ? names[4] : "-"};
    EXPECT_EQ(shown, (std::vector<std::string>{"-", "Banner", "GameOver", "-", "-"}));
    EXPECT_EQ(static_cast<int>(ToAdCategory("Banner")), 1);
    EXPECT_EQ(static_cast<int>(ToAdCategory("GameOver")), 2);
    EXPECT_THROW(ToAdCategory("Bad Name"), std::invalid_argument);  // the generator refuses it
    EXPECT_THROW(ToAdCategory("Continue"), std::invalid_argument);

    // A reloaded configuration gives its own names; the earlier span stays readable.
    std::ofstream(root / "AppConfig.json")
        << R"({"MAXAds":{"Android":{"AdUnitList":[{"Category":"Continue"}]}}})";
    // The configuration is cached as an asset, so rewriting the file is not enough; unloading
    // makes the next conversion read it again. "Continue" then becomes 0, its position in the new
    // list.
    Rt().Assets().UnloadAll();
    EXPECT_EQ(static_cast<int>(ToAdCategory("Continue")), 0);
    // The span was obtained before the reload and still points at the old names, so callers may
    // keep one across a configuration change.
    EXPECT_STREQ(names[1], "Banner");
}

TEST(AdListenerTest, HandlersRunInSubscriptionOrderOncePerSubscription) {
    VideoAdListener listener;
    std::vector<std::string> calls;
    listener.InvokeAdLoaded(static_cast<AdCategory>(1));  // no handler: nothing happens
    const auto first = listener.OnAdLoaded.Subscribe([&](AdCategory c) {
        calls.push_back(std::string("a").append(std::to_string(static_cast<int>(c))));
    });
    // One callable subscribed twice counts as two subscriptions with separate tokens, so a single
    // event adds "b" twice.
    auto twice = [&](AdCategory) { calls.push_back("b"); };
    listener.OnAdLoaded.Subscribe(twice);
    const auto again = listener.OnAdLoaded.Subscribe(twice);
    listener.OnAdFailedToLoad.Subscribe(
        [&](AdCategory, const std::string& message) { calls.push_back(message); });
    listener.OnAdRewarded.Subscribe([&](AdCategory) { calls.push_back("reward"); });

    listener.InvokeAdLoaded(static_cast<AdCategory>(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b", "b"}));
    calls.clear();
    // Removes just the second of the two equal subscriptions. One "b" remains in the next result,
    // so removal goes by token and not by handler.
    listener.OnAdLoaded.Unsubscribe(again);
    listener.OnAdLoaded.Unsubscribe(first);
    listener.InvokeAdLoaded(static_cast<AdCategory>(3));
    listener.InvokeAdFailedToLoad(static_cast<AdCategory>(3), "Failed to load banner ad.");
    listener.InvokeAdRewarded(static_cast<AdCategory>(3));
    listener.InvokeAdOpening(static_cast<AdCategory>(3));  // nobody listens
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "Failed to load banner ad.", "reward"}));
}

}  // namespace
}  // namespace Vantrel
