/*
 * Pins down the stage address as a value: its text, its hash, its order, and how the progress
 * record that wraps one address borrows them. Comparisons that must not compile are refused by
 * compile-time assertions; the rest runs through case tables whose expected numbers are written
 * out. The exact text and hash values are fixed here, so a change to either formula shows up even
 * if it stays consistent with itself.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <limits>
#include <sstream>
#include <unordered_set>

#include "vantrel/stages/IndexInfo.h"
#include "vantrel/stages/StageProgressInfo.h"
#include "tests/stages/StageTestSupport.h"

namespace Vantrel {
namespace {

using Testing::At;

// Comparing an address with a progress record is a type error, not a false answer.
static_assert(!std::equality_comparable_with<IndexInfo, StageProgressInfo>);
// An implicit conversion would let an address pass wherever a record is expected. Building one has
// to be spelled out, as in StageProgressInfo(At(0, 0, 3)).
static_assert(!std::convertible_to<IndexInfo, StageProgressInfo>);
// Progress records are equal or not; they are ordered only through CompareTo.
static_assert(!std::totally_ordered<StageProgressInfo>);

TEST(IndexInfoTest, NewAddressIsZeroAndSettersFillIt) {
    IndexInfo index;
    EXPECT_EQ(index, IndexInfo::Zero);
    index.SetWorld(4);
    index.SetLevel(-5);
    index.SetStage(6);
    EXPECT_EQ(index.World(), 4);
    EXPECT_EQ(index.Level(), -5);
    EXPECT_EQ(index.Stage(), 6);
}

TEST(IndexInfoTest, TextForm) {
    EXPECT_EQ(IndexInfo::Zero.ToString(), "World: 0, Level: 0, Stage: 0");
    EXPECT_EQ(At(-1, 12, -300).ToString(), "World: -1, Level: 12, Stage: -300");
    std::ostringstream out;
    out << At(1, 2, 3);
    EXPECT_EQ(out.str(), "World: 1, Level: 2, Stage: 3");
}

// The formula is ((world * 397) ^ level) * 397 ^ stage in 32 bits. For (1,2,3): 397 ^ 2 = 399, 399
// * 397 = 158403, and 158403 ^ 3 = 158400.
TEST(IndexInfoTest, HashIsTheFixedFormula) {
    struct Case {
        IndexInfo index;
        std::int32_t hash;
    };
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {At(0, 0, 0), 0},
        {At(0, 0, 1), 1},
        {At(0, 1, 0), 397},
        {At(1, 0, 0), 157609},
        {At(1, 2, 3), (((1 * 397) ^ 2) * 397) ^ 3},
        {At(0, 0, -1), -1},
        // Products wrap to their low 32 bits: 2^31 times an odd number keeps only the sign bit.
        {At(min, 0, 0), min},
        {At(0, min, 0), min},
        {At(min, min, 0), 0},
        // 1000 * 397 * 397 = 157609000 fits; 100000 * 157609 = 15760900000 wraps.
        {At(100000, 0, 0), static_cast<std::int32_t>(15760900000LL - 4 * 4294967296LL)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index.GetHashCode(), c.hash) << c.index;
        // The standard hash widens the 32 bits without sign: -1 becomes 4294967295, not a value
        // with the upper half of a 64-bit size_t set.
        EXPECT_EQ(std::hash<IndexInfo>{}(c.index), static_cast<std::uint32_t>(c.hash)) << c.index;
    }
}

// The first part that differs decides. (0,-1,0) sorts before (0,0,-7) because the level is
// compared before the stage, and negative parts compare as signed numbers.
TEST(IndexInfoTest, OrderIsWorldThenLevelThenStage) {
    struct Case {
        IndexInfo a, b;
        int compare;  // a.CompareTo(b)
    };
    const Case cases[] = {
        {At(1, 6, 0), At(1, 5, 9), 1},    {At(2, 0, 0), At(1, 5, 5), 1},
        {At(1, 5, 5), At(2, 0, 0), -1},   {At(3, 3, 3), At(3, 3, 3), 0},
        {At(0, 0, 1), At(0, 0, 2), -1},   {At(-1, 9, 9), At(0, 0, 0), -1},
        {At(0, -1, 0), At(0, 0, -7), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a.CompareTo(c.b), c.compare);
        // Swapping the operands must flip the sign exactly, so results are -1, 0 or 1 and not a
        // mere difference such as 2.
        EXPECT_EQ(c.b.CompareTo(c.a), -c.compare);
        EXPECT_EQ(c.a < c.b, c.compare < 0);
        EXPECT_EQ(c.a > c.b, c.compare > 0);
        EXPECT_EQ(c.a <= c.b, c.compare <= 0);
        EXPECT_EQ(c.a >= c.b, c.compare >= 0);
        EXPECT_EQ(c.a == c.b, c.compare == 0);
        EXPECT_EQ(c.a != c.b, c.compare != 0);
        EXPECT_EQ(c.a.Equals(c.b), c.compare == 0);
    }
}

TEST(IndexInfoTest, EqualAddressesHashAlikeInContainers) {
    std::unordered_set<IndexInfo> seen{At(0, 0, 1), At(0, 1, 0), At(1, 0, 0)};
    EXPECT_TRUE(seen.contains(At(0, 1, 0)));
    EXPECT_FALSE(seen.contains(At(1, 1, 0)));
    // The second member of insert's result is false when an equal element was already there.
    EXPECT_FALSE(seen.insert(At(1, 0, 0)).second);
}

// A record has no identity beyond its address, so two separately built records for (0,0,3) are
// equal, hash alike and count as one element of a set.
TEST(StageProgressInfoTest, EqualityHashTextAndOrderFollowTheAddress) {
    const StageProgressInfo a(At(0, 0, 3));
    const StageProgressInfo same(At(0, 0, 3));
    const StageProgressInfo later(At(0, 1, 0));
    EXPECT_EQ(a.Index(), At(0, 0, 3));
    EXPECT_TRUE(a == same);
    EXPECT_TRUE(a.Equals(same));
    EXPECT_FALSE(a != same);
    EXPECT_TRUE(a != later);
    EXPECT_EQ(a.GetHashCode(), same.GetHashCode());
    EXPECT_EQ(a.GetHashCode(), At(0, 0, 3).GetHashCode());
    EXPECT_EQ(std::hash<StageProgressInfo>{}(a), std::hash<IndexInfo>{}(At(0, 0, 3)));
    EXPECT_EQ(a.CompareTo(later), -1);
    EXPECT_EQ(later.CompareTo(a), 1);
    EXPECT_EQ(a.CompareTo(same), 0);
    EXPECT_EQ(a.ToString(), "Index: World: 0, Level: 0, Stage: 3");
    EXPECT_EQ(StageProgressInfo().Index(), IndexInfo::Zero);

    std::unordered_set<StageProgressInfo> cleared{a, later};
    EXPECT_FALSE(cleared.insert(same).second);
}

}  // namespace
}  // namespace Vantrel
