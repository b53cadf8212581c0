#include "vantrel/mediation/detail/ShortHoldMutex.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace Vantrel {
namespace {

TEST(ShortHoldMutexTest, ExcludesUnderContentionAndWakesSleepers) {
    ShortHoldMutex mutex;
    long counter = 0;  // guarded by mutex; a lost update shows as a short count
    constexpr int kThreads = 8;
    constexpr int kEach = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                std::lock_guard lock(mutex);
                ++counter;
                // Some holders stay long enough for the others to give up spinning and sleep.
                if (t == 0 && i % 1000 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, static_cast<long>(kThreads) * kEach);
    EXPECT_TRUE(mutex.try_lock());
    EXPECT_FALSE(mutex.try_lock());
    mutex.unlock();
}

}  // namespace
}  // namespace Vantrel
