#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/ads/AdListener.h"
#include "vantrel/ads/VideoAdListener.h"
#include "vantrel/core/category/AdCategory.h"

namespace Vantrel {
namespace {

constexpr const char* kMembers[] = {"Banner", "GameOver", "Continue"};

struct Conversion {
    const char* name;
    int expected;
};

TEST(AdCategoryTest, NamesConvertByTheRule) {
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
    for (const char* name : {"banner", "GAMEOVER", "Game Over", "", "   ", "0x10", "1.5", "+",
                             "2147483648", "-2147483649", "Banner,GameOver"}) {
        try {
            ToAdCategory(name, kMembers);
            ADD_FAILURE() << "\"" << name << "\" converted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(name) + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(AdCategoryTest, TheKitsOwnCategoriesFollowTheGeneratedTable) {
    const auto names = AdCategoryMemberNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i]) {
            EXPECT_EQ(static_cast<std::size_t>(ToAdCategory(names[i])), i);
        }
    }
    EXPECT_EQ(static_cast<int>(ToAdCategory(" 2 ")), 2);
}

TEST(AdListenerTest, HandlersRunInSubscriptionOrderOncePerSubscription) {
    VideoAdListener listener;
    std::vector<std::string> calls;
    listener.InvokeAdLoaded(static_cast<AdCategory>(1));  // no handler: nothing happens
    const auto first = listener.OnAdLoaded.Subscribe([&](AdCategory c) {
        calls.push_back(std::string("a").append(std::to_string(static_cast<int>(c))));
    });
    auto twice = [&](AdCategory) { calls.push_back("b"); };
    listener.OnAdLoaded.Subscribe(twice);
    const auto again = listener.OnAdLoaded.Subscribe(twice);
    listener.OnAdFailedToLoad.Subscribe(
        [&](AdCategory, const std::string& message) { calls.push_back(message); });
    listener.OnAdRewarded.Subscribe([&](AdCategory) { calls.push_back("reward"); });

    listener.InvokeAdLoaded(static_cast<AdCategory>(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b", "b"}));
    calls.clear();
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
