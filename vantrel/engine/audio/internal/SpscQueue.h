#pragma once
// SpscQueue: a bounded queue between exactly one producer thread and one consumer thread,
// without locks: a ring of Capacity slots (a power of two) with an atomic index per side.
// TryPush fails when the ring is full, TryPop when it is empty; neither ever waits or
// allocates, so the audio thread may call them.

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace Vantrel::Engine {

template <class T, std::size_t Capacity>
class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                  "the capacity is a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "slots are copied without locks");

public:
    bool TryPush(const T& value) {
        const std::size_t tail = tailIndex.load(std::memory_order_relaxed);
        if (tail - headCache == Capacity) {
            headCache = headIndex.load(std::memory_order_acquire);
            if (tail - headCache == Capacity)
                return false;
        }
        slots[tail & (Capacity - 1)] = value;
        tailIndex.store(tail + 1, std::memory_order_release);
        return true;
    }

    bool TryPop(T& value) {
        const std::size_t head = headIndex.load(std::memory_order_relaxed);
        if (head == tailCache) {
            tailCache = tailIndex.load(std::memory_order_acquire);
            if (head == tailCache)
                return false;
        }
        value = slots[head & (Capacity - 1)];
        headIndex.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::size_t kLine = 64;
    alignas(kLine) std::atomic<std::size_t> tailIndex{0};  // written by the producer
    std::size_t headCache = 0;                             // the producer's view of head
    alignas(kLine) std::atomic<std::size_t> headIndex{0};  // written by the consumer
    std::size_t tailCache = 0;                             // the consumer's view of tail
    alignas(kLine) std::array<T, Capacity> slots{};
};

}  // namespace Vantrel::Engine
