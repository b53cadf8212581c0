// Its own binary: it replaces the global operator new to count allocations.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "ads/android/MAXAdsModuleBehaviour.h"
#include "tests/common/RuntimeFixture.h"

namespace {
std::atomic<unsigned long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace Vantrel {
namespace {

class IdleDrainAllocationTest : public Testing::RuntimeFixture {};

TEST_F(IdleDrainAllocationTest, AFrameWithNothingPendingAllocatesNothing) {
    MAXAdsModuleBehaviour::Initialize();
    MAXAdsModuleBehaviour& dispatcher = *MAXAdsModuleBehaviour::Instance();
    int ran = 0;
    std::thread([&] { dispatcher.RunOnMainThread([&] { ++ran; }); }).join();
    Tick(2);
    ASSERT_EQ(ran, 1);
    const unsigned long before = allocations.load();
    ASSERT_GT(before, 0u) << "the counting operator new is not in use";
    Tick(100);
    EXPECT_EQ(allocations.load() - before, 0u);
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace Vantrel
