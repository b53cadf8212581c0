#pragma once
// Dice: the simulator's own random source (SplitMix64), so that a seed gives the same player
// on every machine and standard library.

#include <cstdint>

namespace Vantrel::Sim {

class Dice {
public:
    explicit Dice(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Uniform() < p; }

    // A seed of its own for part `part` of the thing seeded with `seed`.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t part) {
        Dice d(seed ^ (part * 0xD1B54A32D192ED03ULL));
        d.Next();
        return d.Next();
    }

private:
    std::uint64_t state;
};

}  // namespace Vantrel::Sim
