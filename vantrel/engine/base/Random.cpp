/*
 * Draws all numbers from one engine behind one mutex, so threads interleave in a single sequence
 * and reseeding affects everyone.
 */
#include "vantrel/engine/base/Random.h"

#include <mutex>
#include <random>

namespace Vantrel::Engine {
namespace {

struct Generator {
    std::mutex mutex;
    std::mt19937 engine{5489u};
};

Generator& generator() {
    static auto* g = new Generator();  // never destroyed
    return *g;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    auto& g = generator();
    std::lock_guard lock(g.mutex);
    g.engine.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so it doesn't advance the sequence.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    auto& g = generator();
    std::lock_guard lock(g.mutex);
    // Computed in 64 bits: the span of two ints may not fit in one.
    const std::int64_t span = static_cast<std::int64_t>(maxExclusive) - minInclusive;
    // Both bounds are inclusive here: Range(1, 7) has span 6, draws 0 to 5 and returns 1 to 6.
    std::uniform_int_distribution<std::int64_t> dist(0, span - 1);
    return static_cast<int>(minInclusive + dist(g.engine));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Value takes the lock itself; holding it here would deadlock.
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    auto& g = generator();
    std::lock_guard lock(g.mutex);
    // The largest draws round up in float, so exactly 1 can come out.
    return static_cast<float>(g.engine() - std::mt19937::min()) /
           static_cast<float>(std::mt19937::max() - std::mt19937::min());
}

}  // namespace Vantrel::Engine
