#pragma once

// Heap allocations made by this process so far. The benchmark executables replace
// the global allocation functions to count them.

#include <cstddef>

std::size_t allocationCount();
