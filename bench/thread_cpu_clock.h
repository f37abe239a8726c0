#pragma once

// CPU time of the calling thread: bench figures that hold on a loaded machine.

#include <cstdint>
#include <ctime>

inline std::int64_t threadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline double threadCpuSeconds() { return static_cast<double>(threadCpuNanoseconds()) * 1e-9; }
