#pragma once

// Heap allocations made by this process so far, on every thread. The benchmark
// executables replace the global allocation functions to count them: operator new in
// every build, and malloc, calloc, realloc and the aligned C allocators too (so what
// SDL, the C++ runtime and every other library allocate is counted) except under
// AddressSanitizer, which owns those functions itself.

#include <cstddef>

std::size_t allocationCount();
// True when the C allocators are counted as well as operator new.
bool countsMalloc();

// With source counting on (off at start: it looks up the caller of every allocation),
// the C allocations called from a shared library other than the C++ runtime (X11, SDL,
// FreeType...) are counted apart: allocationCount() minus these is what the program's
// own code asked for. BIKEGAME_ALLOC_BACKTRACES=1 in the environment prints the call
// stack of each of those own allocations.
void countAllocationSources(bool on);
std::size_t libraryAllocationCount();
