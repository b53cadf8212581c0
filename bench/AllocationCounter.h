#pragma once
// Counts heap allocations made through the global operator new, for benchmarks that must
// show a path allocates nothing. Linking this library replaces operator new.

#include <cstdint>

namespace Vantrel::Bench {

std::uint64_t AllocationCount();

}  // namespace Vantrel::Bench
