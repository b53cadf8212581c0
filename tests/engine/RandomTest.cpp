/*
 * These tests check that integer ranges exclude their upper end, repeat after the same seed and
 * cope with extreme bounds.
 */
#include "vantrel/engine/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace Vantrel::Engine {
namespace {

TEST(Random, RangeStaysInsideAndReplaysFromASeed) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        first.push_back(v);
    }
    Random::InitState(42);
    for (int v : first)
        EXPECT_EQ(Random::Range(-3, 4), v);
}

TEST(Random, EmptyAndHugeRanges) {
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, which overflows an int if it is computed as one.
        const int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

}  // namespace
}  // namespace Vantrel::Engine
