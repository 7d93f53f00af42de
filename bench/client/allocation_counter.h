// Counts the program's heap allocations (every operator new), for benchmarks that must
// show none in a steady state. Linking allocation_counter.cpp replaces the global
// allocation functions of the whole program.
#pragma once

namespace benchsupport {

long AllocationCount();

}  // namespace benchsupport
