// Its own binary: the allocation counter replaces the global operator new.

#include <gtest/gtest.h>

#include <thread>

#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "testing/alloc/AllocationCounter.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

class IdleDrainAllocationTest : public Testing::RuntimeFixture {};

TEST_F(IdleDrainAllocationTest, AFrameWithNothingPendingAllocatesNothing) {
    MAXAdsModuleBehaviour::Initialize();
    MAXAdsModuleBehaviour::Queue& dispatcher = *MAXAdsModuleBehaviour::Instance();
    int ran = 0;
    // Posted from another thread because a main-thread call runs at once and would bypass the
    // queue; the join makes sure it is queued before the first tick.
    std::thread([&] { dispatcher.RunOnMainThread([&] { ++ran; }); }).join();
    Tick(2);
    ASSERT_EQ(ran, 1);
    // Read after the warm-up ticks, so what the first drain allocates is not counted.
    const std::uint64_t before = Testing::AllocationCount();
    ASSERT_GT(before, 0u) << "the counting operator new is not in use";
    Tick(100);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace Vantrel
