#pragma once
/// @file
/// The engine's shared random generator: one sequence for the whole process, seedable so
/// that a session can be replayed.

#include <cstdint>

namespace Vantrel::Engine {

/// The process-wide generator (a Mersenne twister, seeded 5489 until InitState). Every member
/// is safe from any thread; the calls share one sequence, so a replay needs them in the same
/// order.
class Random {
public:
    /// Restarts the sequence from `seed`.
    static void InitState(std::uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float Value();
};

}  // namespace Vantrel::Engine
