/*
 * Checks the catalogue of stages as an ordered list searched by address. The index operator and
 * Next hand out pointers into that list, or null when no entry matches, and HasNext agrees with
 * Next. Next looks for stage number + 1 in world 0, level 0, whatever world and level it was
 * given. Enumeration keeps the order in which the list was built.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vantrel/stages/StageInfoRepository.h"
#include "tests/stages/StageTestSupport.h"

namespace Vantrel {
namespace {

using Testing::At;
using Testing::StageAt;

TEST(StageInfoRepositoryTest, IndexerAndNextFollowTheStageNumber) {
    const StageInfoRepository catalogue(
        {StageAt(0, 0, 0), StageAt(0, 0, 1), StageAt(0, 0, 2), StageAt(1, 2, 1)});
    ASSERT_NE(catalogue[At(0, 0, 1)], nullptr);
    EXPECT_EQ(catalogue[At(0, 0, 1)]->Index(), At(0, 0, 1));
    // Stage 3 lies past the last entry; the next line asks for a level that the catalogue lacks.
    // Both are answered with null, not an error.
    EXPECT_EQ(catalogue[At(0, 0, 3)], nullptr);
    EXPECT_EQ(catalogue[At(0, 1, 0)], nullptr);

    ASSERT_NE(catalogue.Next(At(0, 0, 1)), nullptr);
    EXPECT_EQ(catalogue.Next(At(0, 0, 1))->Index(), At(0, 0, 2));
    EXPECT_TRUE(catalogue.HasNext(At(0, 0, 1)));
    EXPECT_EQ(catalogue.Next(At(0, 0, 2)), nullptr);
    EXPECT_FALSE(catalogue.HasNext(At(0, 0, 2)));

    // World and level are not carried over: (1,2,0) is followed by (0,0,1), not (1,2,1).
    ASSERT_NE(catalogue.Next(At(1, 2, 0)), nullptr);
    EXPECT_EQ(catalogue.Next(At(1, 2, 0))->Index(), At(0, 0, 1));
    // Comparing pointers shows that both calls hand out the same entry, not equal copies.
    EXPECT_EQ(catalogue.Next(At(1, 2, 0)), catalogue[At(0, 0, 1)]);
}

// Both entries have the same address, so only the pointer tells which one was found: the search
// stops at the first match, position 1.
TEST(StageInfoRepositoryTest, DuplicatesAnswerWithTheEarlierEntry) {
    const StageInfoRepository catalogue({StageAt(0, 0, 0), StageAt(0, 0, 1), StageAt(0, 0, 1)});
    const std::span<const StageInfo> stages = catalogue.StageInfos();
    EXPECT_EQ(catalogue[At(0, 0, 1)], &stages[1]);
    EXPECT_EQ(catalogue.Next(At(0, 0, 0)), &stages[1]);
}

TEST(StageInfoRepositoryTest, EmptyCatalogueHasNothing) {
    const StageInfoRepository catalogue;
    // The follower of (0,0,-1) would be (0,0,0), the address most likely to be answered by mistake
    // from an empty list.
    for (const IndexInfo& index : {At(0, 0, 0), At(0, 0, -1), At(3, 1, 4)}) {
        EXPECT_EQ(catalogue[index], nullptr) << index;
        EXPECT_EQ(catalogue.Next(index), nullptr) << index;
        EXPECT_FALSE(catalogue.HasNext(index)) << index;
    }
    EXPECT_EQ(catalogue.begin(), catalogue.end());
}

TEST(StageInfoRepositoryTest, EnumeratesInListOrderThroughTheInterface) {
    // The list is deliberately unsorted; sorting by address would give 0, 1, 2.
    const StageInfoRepository catalogue({StageAt(0, 0, 2), StageAt(0, 0, 0), StageAt(0, 0, 1)});
    const IStageInfoRepository& seen = catalogue;
    std::vector<IndexInfo> order;
    for (const StageInfo& stage : seen)
        order.push_back(stage.Index());
    EXPECT_EQ(order, (std::vector<IndexInfo>{At(0, 0, 2), At(0, 0, 0), At(0, 0, 1)}));
}

// Adding 1 to the largest 32-bit number would overflow, which is undefined for signed integers.
// Stage 0 is in the catalogue so that starting over there would be noticed as well.
TEST(StageInfoRepositoryTest, LargestStageNumberHasNoFollowerInsteadOfOverflowing) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const StageInfoRepository catalogue({StageAt(0, 0, max), StageAt(0, 0, 0)});
    EXPECT_EQ(catalogue.Next(At(0, 0, max)), nullptr);
}

}  // namespace
}  // namespace Vantrel
