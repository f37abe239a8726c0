// Preloaded (LD_PRELOAD) into a windowed program to time its first presented frame: from
// the moment first_frame_exec started it to the return of the first call that shows a
// frame, whichever of the usual present calls the program uses. It writes one line with
// the wall time and the process's CPU time, and ends the process there.
//
// Calls are caught both when the program links the call (the preloaded definition comes
// first) and when it looks the call up with dlsym, as programs that load their libraries
// at run time do: dlsym hands out the wrapper in place of the real function.
//
// Environment:
//   FIRST_FRAME_T0_NS    CLOCK_MONOTONIC at the exec, set by first_frame_exec
//   FIRST_FRAME_OUT      file the line is appended to (standard error without it)
//   FIRST_FRAME_PRESENTS which present ends the run (1 by default)
//   FIRST_FRAME_HOLD_MS  keeps the window up that long after the line (for a screenshot)
//   FIRST_FRAME_TRACE    when set, every wrapped call is written to standard error

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
using Dlsym = void* (*)(void*, const char*);

Dlsym realDlsym() {
  static const Dlsym found = [] {
    void* fn = dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (fn == nullptr) fn = dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    return reinterpret_cast<Dlsym>(fn);
  }();
  return found;
}

double nowNs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

long envLong(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// Presents seen so far, and how deep in wrapped calls this thread is: SDL 1.2's
// SDL_GL_SwapBuffers calls glXSwapBuffers, and only the outermost call counts.
int presents = 0;
thread_local int depth = 0;

[[noreturn]] void report(const char* call) {
  const double wallNs = nowNs(CLOCK_MONOTONIC) - static_cast<double>(envLong("FIRST_FRAME_T0_NS", 0));
  const double cpuNs = nowNs(CLOCK_PROCESS_CPUTIME_ID);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double userMs = static_cast<double>(usage.ru_utime.tv_sec) * 1e3 + static_cast<double>(usage.ru_utime.tv_usec) / 1e3;
  const double sysMs = static_cast<double>(usage.ru_stime.tv_sec) * 1e3 + static_cast<double>(usage.ru_stime.tv_usec) / 1e3;
  char line[512];
  const int length = std::snprintf(line, sizeof line,
                                   "first_frame call=%s present=%d wall_ms=%.3f cpu_ms=%.3f user_ms=%.3f sys_ms=%.3f "
                                   "maxrss_kb=%ld minflt=%ld%s\n",
                                   call, presents, wallNs / 1e6, cpuNs / 1e6, userMs, sysMs, usage.ru_maxrss,
                                   usage.ru_minflt, std::getenv("FIRST_FRAME_T0_NS") == nullptr ? " (no exec clock: wall is wrong)" : "");
  const char* out = std::getenv("FIRST_FRAME_OUT");
  const int fd = out != nullptr ? open(out, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : 2;
  if (fd >= 0 && length > 0) {
    const ssize_t written = write(fd, line, static_cast<size_t>(length));
    (void)written;
  }
  if (const long holdMs = envLong("FIRST_FRAME_HOLD_MS", 0); holdMs > 0) usleep(static_cast<useconds_t>(holdMs) * 1000);
  _exit(0);
}

// Marks one wrapped call; the outermost one that returns counts as a present.
class PresentScope {
 public:
  explicit PresentScope(const char* call) : call_(call) {
    ++depth;
    if (std::getenv("FIRST_FRAME_TRACE") != nullptr) std::fprintf(stderr, "first_frame: %s\n", call);
  }
  ~PresentScope() {
    if (--depth == 0 && ++presents >= envLong("FIRST_FRAME_PRESENTS", 1)) report(call_);
  }
  PresentScope(const PresentScope&) = delete;
  PresentScope& operator=(const PresentScope&) = delete;

 private:
  const char* call_;
};

// One wrapped call: its name and the real function, found through dlsym by the program
// or, failing that, as the next definition after this library.
struct RealCall {
  const char* name;
  void* address;
};

RealCall calls[] = {
    {"SDL_RenderPresent", nullptr},    {"SDL_GL_SwapWindow", nullptr}, {"SDL_UpdateWindowSurface", nullptr},
    {"SDL_UpdateWindowSurfaceRects", nullptr}, {"SDL_GL_SwapBuffers", nullptr}, {"SDL_Flip", nullptr},
    {"SDL_UpdateRect", nullptr},       {"SDL_UpdateRects", nullptr},   {"glXSwapBuffers", nullptr},
    {"eglSwapBuffers", nullptr},
};

RealCall* callNamed(const char* name) {
  for (RealCall& call : calls)
    if (std::strcmp(call.name, name) == 0) return &call;
  return nullptr;
}

template <class Function>
Function real(const char* name) {
  RealCall* call = callNamed(name);
  void* address = __atomic_load_n(&call->address, __ATOMIC_ACQUIRE);
  if (address == nullptr) address = realDlsym()(RTLD_NEXT, name);
  if (address == nullptr) {
    std::fprintf(stderr, "first_frame: %s not found\n", name);
    _exit(127);
  }
  return reinterpret_cast<Function>(address);
}
}  // namespace

// The wrappers take the calls' arguments as the ABI passes them (pointers and ints),
// without the libraries' headers.
extern "C" {
void SDL_RenderPresent(void* renderer) {
  PresentScope scope("SDL_RenderPresent");
  real<void (*)(void*)>("SDL_RenderPresent")(renderer);
}
void SDL_GL_SwapWindow(void* window) {
  PresentScope scope("SDL_GL_SwapWindow");
  real<void (*)(void*)>("SDL_GL_SwapWindow")(window);
}
int SDL_UpdateWindowSurface(void* window) {
  PresentScope scope("SDL_UpdateWindowSurface");
  return real<int (*)(void*)>("SDL_UpdateWindowSurface")(window);
}
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  PresentScope scope("SDL_UpdateWindowSurfaceRects");
  return real<int (*)(void*, const void*, int)>("SDL_UpdateWindowSurfaceRects")(window, rects, count);
}
void SDL_GL_SwapBuffers() {
  PresentScope scope("SDL_GL_SwapBuffers");
  real<void (*)()>("SDL_GL_SwapBuffers")();
}
int SDL_Flip(void* screen) {
  PresentScope scope("SDL_Flip");
  return real<int (*)(void*)>("SDL_Flip")(screen);
}
void SDL_UpdateRect(void* screen, int x, int y, unsigned w, unsigned h) {
  PresentScope scope("SDL_UpdateRect");
  real<void (*)(void*, int, int, unsigned, unsigned)>("SDL_UpdateRect")(screen, x, y, w, h);
}
void SDL_UpdateRects(void* screen, int count, void* rects) {
  PresentScope scope("SDL_UpdateRects");
  real<void (*)(void*, int, void*)>("SDL_UpdateRects")(screen, count, rects);
}
void glXSwapBuffers(void* display, unsigned long drawable) {
  PresentScope scope("glXSwapBuffers");
  real<void (*)(void*, unsigned long)>("glXSwapBuffers")(display, drawable);
}
unsigned eglSwapBuffers(void* display, void* surface) {
  PresentScope scope("eglSwapBuffers");
  return real<unsigned (*)(void*, void*)>("eglSwapBuffers")(display, surface);
}

// The wrapper of a present call, by name.
void* wrapperFor(const char* name) {
  struct Wrapper {
    const char* name;
    void* address;
  };
  static const Wrapper wrappers[] = {
      {"SDL_RenderPresent", reinterpret_cast<void*>(&SDL_RenderPresent)},
      {"SDL_GL_SwapWindow", reinterpret_cast<void*>(&SDL_GL_SwapWindow)},
      {"SDL_UpdateWindowSurface", reinterpret_cast<void*>(&SDL_UpdateWindowSurface)},
      {"SDL_UpdateWindowSurfaceRects", reinterpret_cast<void*>(&SDL_UpdateWindowSurfaceRects)},
      {"SDL_GL_SwapBuffers", reinterpret_cast<void*>(&SDL_GL_SwapBuffers)},
      {"SDL_Flip", reinterpret_cast<void*>(&SDL_Flip)},
      {"SDL_UpdateRect", reinterpret_cast<void*>(&SDL_UpdateRect)},
      {"SDL_UpdateRects", reinterpret_cast<void*>(&SDL_UpdateRects)},
      {"glXSwapBuffers", reinterpret_cast<void*>(&glXSwapBuffers)},
      {"eglSwapBuffers", reinterpret_cast<void*>(&eglSwapBuffers)},
  };
  for (const Wrapper& wrapper : wrappers)
    if (std::strcmp(wrapper.name, name) == 0) return wrapper.address;
  return nullptr;
}

// A lookup of a present call by name gets the wrapper above; the real function is kept
// for it. RTLD_NEXT lookups made through here search after this library, not after the
// caller: none of the present calls is looked up that way.
void* dlsym(void* handle, const char* name) {
  void* address = realDlsym()(handle, name);
  if (address == nullptr) return address;
  RealCall* call = callNamed(name);
  if (call == nullptr) return address;
  void* expected = nullptr;
  __atomic_compare_exchange_n(&call->address, &expected, address, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
  return wrapperFor(name);
}
}
