/*
 * Checks the list helpers on ordinary lists and at their edges: empty lists, single elements,
 * out-of-range indexes, repeated values, bool lists and null C strings. The random picks draw from
 * the engine's shared generator, so one test seeds it to compare sequences, while others draw
 * often enough to see each outcome.
 */
#include "vantrel/core/ListExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/engine/base/Random.h"

namespace Vantrel {
namespace {

using V = std::vector<std::string>;

TEST(ListExtensions, RandomFailsOnEmptyAndDrawsNothingForOneElement) {
    const std::vector<int> empty;
    try {
        ListExtensions::Random(empty);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "List is Empty");
    }
    EXPECT_EQ(ListExtensions::RandomOrDefault(empty), 0);

    // Both seedings start the same sequence. If the one-element pick used a draw, the last Range
    // call would return the second number instead of the first.
    Engine::Random::InitState(7);
    const int expected = Engine::Random::Range(0, 1000);
    Engine::Random::InitState(7);
    EXPECT_EQ(ListExtensions::Random(std::vector<int>{42}), 42);
    EXPECT_EQ(Engine::Random::Range(0, 1000), expected);  // the sequence was not touched
}

TEST(ListExtensions, RandomPicksEveryPosition) {
    const std::vector<int> list{0, 1, 2};
    std::vector<int> seen(3);
    // Each value equals its own index, so the drawn value says which counter to raise.
    for (int i = 0; i < 300; ++i)
        ++seen[static_cast<std::size_t>(ListExtensions::Random(list))];
    for (int count : seen)
        EXPECT_GT(count, 0);
}

TEST(ListExtensions, RemoveAfterAtTable) {
    struct Case {
        V list;
        int index;
        V expected;
    };
    // Expected results follow the position where a value first occurs: with index 1, the second A
    // stays because A first stands at 0, while both Cs go because C first stands at 2. Index -1
    // leaves the list alone, yet -2 empties it.
    const std::vector<Case> cases{
        {{"A", "B", "C", "D"}, 1, {"A", "B"}},
        {{"A", "B", "C", "D"}, -1, {"A", "B", "C", "D"}},
        {{"A", "B", "C", "D"}, 5, {"A", "B", "C", "D"}},
        {{"A", "B", "C", "D"}, 3, {"A", "B", "C", "D"}},
        {{"A", "B", "C", "D"}, -2, {}},
        {{"A", "B", "C", "A", "C"}, 1, {"A", "B", "A"}},
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        // RemoveAfterAt edits its argument, so it gets a copy and the failure message can still
        // print the input.
        V list = c.list;
        ListExtensions::RemoveAfterAt(list, c.index);
        EXPECT_EQ(list, c.expected)
            << "index " << c.index << " on " << ListExtensions::JoinToString(c.list);
    }
}

// A list of bool has no element to refer to: the pick comes back by value.
TEST(ListExtensions, RandomOnAListOfBool) {
    const std::vector<bool> one{true};
    const bool only = ListExtensions::Random(one);
    EXPECT_TRUE(only);
    const std::vector<bool> mixed{false, true, false, true};
    int trues = 0;
    for (int i = 0; i < 200; ++i)
        trues += ListExtensions::Random(mixed) ? 1 : 0;
    EXPECT_GT(trues, 0);
    EXPECT_LT(trues, 200);
    EXPECT_FALSE(ListExtensions::RandomOrDefault(std::vector<bool>{}));
}

// A null C string is empty text, in a joined list as in a log argument.
TEST(ListExtensions, ANullCStringJoinsAsEmptyText) {
    const char* none = nullptr;
    char* noneMutable = nullptr;
    // The separator follows every element, the last included, so the null adds only its own ", "
    // between "a, " and "b, ".
    EXPECT_EQ(ListExtensions::JoinToString(std::vector<const char*>{"a", none, "b"}), "a, , b, ");
    EXPECT_EQ(ListExtensions::JoinToString(std::vector<char*>{noneMutable}), ", ");
}

TEST(ListExtensions, RemoveLastCloneAndJoin) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ListExtensions::JoinToString(list), "1, 2, 3, ");
    EXPECT_EQ(ListExtensions::JoinToString(std::vector<int>{}), "");
    EXPECT_EQ(ListExtensions::JoinToString(std::vector<bool>{true}), "True, ");
    // Cloned before the removal, so the copy keeping its 3 shows that the two lists share no
    // storage.
    auto copy = ListExtensions::Clone(list);
    ListExtensions::RemoveLast(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_EQ(copy, (std::vector<int>{1, 2, 3}));
    std::vector<int> empty;
    // Removing from an empty list must leave it empty.
    ListExtensions::RemoveLast(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace Vantrel
