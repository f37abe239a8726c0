// Starts a program with first_frame_shim preloaded and the exec's moment in its
// environment, so the shim can time the first frame from the exec on:
//   first_frame_exec SHIM.so PROGRAM [ARG ...]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame_exec SHIM.so PROGRAM [ARG ...]\n");
    return 2;
  }
  if (setenv("LD_PRELOAD", argv[1], 1) != 0) return 1;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  const std::string ns = std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  if (setenv("FIRST_FRAME_T0_NS", ns.c_str(), 1) != 0) return 1;
  execvp(argv[2], argv + 2);
  std::perror("first_frame_exec: cannot start the program");
  return 127;
}
