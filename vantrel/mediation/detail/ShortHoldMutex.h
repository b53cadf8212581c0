#pragma once
/// @class Vantrel::ShortHoldMutex
/// ShortHoldMutex: a mutex for critical sections of a few instructions (one append, one
/// swap). A thread that finds it taken spins briefly, since the holder is about to let go,
/// and only then sleeps; a plain std::mutex would put it to sleep at once and make the
/// holder pay a system call to wake it. Meets the Lockable requirements (std::lock_guard).

#include <atomic>
#include <cstdint>

namespace Vantrel {

class ShortHoldMutex {
public:
    ShortHoldMutex() = default;
    ShortHoldMutex(const ShortHoldMutex&) = delete;
    ShortHoldMutex& operator=(const ShortHoldMutex&) = delete;

    /// Takes the mutex: spins briefly, then sleeps until it is free.
    void lock() {
        // Spinners back off exponentially, so that under contention the line holding the
        // lock is not pulled away from its holder on every pause.
        for (int delay = 1; delay <= kMaxBackoff; delay *= 2) {
            if (state.load(std::memory_order_relaxed) == kFree && try_lock())
                return;
            for (int i = 0; i < delay; ++i)
                cpuRelax();
        }
        // Sleep until woken; whoever takes the lock on this path marks it contended, so the
        // unlock that follows knows to wake the next sleeper.
        std::uint32_t seen = state.exchange(kContended, std::memory_order_acquire);
        while (seen != kFree) {
            state.wait(kContended, std::memory_order_relaxed);
            seen = state.exchange(kContended, std::memory_order_acquire);
        }
    }

    /// Takes the mutex if it is free; never waits.
    bool try_lock() {
        std::uint32_t expected = kFree;
        return state.compare_exchange_strong(expected, kLocked, std::memory_order_acquire,
                                             std::memory_order_relaxed);
    }

    /// Lets go, waking one sleeper if there is one.
    void unlock() {
        if (state.exchange(kFree, std::memory_order_release) == kContended)
            state.notify_one();
    }

private:
    static constexpr std::uint32_t kFree = 0;
    static constexpr std::uint32_t kLocked = 1;
    static constexpr std::uint32_t kContended = 2;  // locked, and someone may be asleep
    static constexpr int kMaxBackoff = 256;

    static void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    std::atomic<std::uint32_t> state{kFree};
};

}  // namespace Vantrel
