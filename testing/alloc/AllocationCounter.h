#pragma once
// Counts heap allocations made through the global operator new, for tests and benchmarks that
// must show a path allocates nothing. Using AllocationCount() pulls in the replacement.

#include <cstdint>

namespace Vantrel::Testing {

std::uint64_t AllocationCount();

// The allocations made since it was constructed, in all and per iteration of a loop:
//
//   const AllocationScope allocations;
//   for (auto _ : state) runtime.Tick(1.0 / 60);
//   state.counters["allocations_per_tick"] = allocations.PerIteration(state.iterations());
class AllocationScope {
public:
    AllocationScope() : start(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start; }
    // 0 for no iterations.
    double PerIteration(std::int64_t iterations) const {
        return iterations > 0 ? static_cast<double>(Count()) / static_cast<double>(iterations)
                              : 0.0;
    }

private:
    std::uint64_t start;
};

}  // namespace Vantrel::Testing
