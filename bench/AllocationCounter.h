// Counts heap allocations made by the benchmark process, so a benchmark can report how many a
// steady-state frame or step performs.
#pragma once

#include <cstdint>

namespace qf::bench {

uint64_t AllocationCount();

}  // namespace qf::bench
