#pragma once
// Counts heap allocations made through the global operator new, for tests and benchmarks that
// must show a path allocates nothing. Using AllocationCount() pulls in the replacement.

#include <cstdint>

namespace Vantrel::Testing {

std::uint64_t AllocationCount();

}  // namespace Vantrel::Testing
