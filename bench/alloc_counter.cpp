#include "alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer supplies its own malloc and free, which definitions here would displace.
#define BIKEGAME_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BIKEGAME_COUNT_MALLOC 0
#endif
#endif
#ifndef BIKEGAME_COUNT_MALLOC
#define BIKEGAME_COUNT_MALLOC 1
#endif

namespace {
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> libraryAllocations{0};
std::atomic<bool> bySource{false};

// Whether the allocator was called from a shared library other than the C++ runtime.
bool fromLibrary(const void* caller) {
  static const void* const executable = [] {
    Dl_info info{};
    return dladdr(reinterpret_cast<const void*>(&allocationCount), &info) != 0 ? info.dli_fbase : nullptr;
  }();
  static const void* const cxxRuntime = [] {
    Dl_info info{};
    return dladdr(reinterpret_cast<const void*>(&std::terminate), &info) != 0 ? info.dli_fbase : nullptr;
  }();
  Dl_info info{};
  if (dladdr(caller, &info) == 0) return false;
  return info.dli_fbase != executable && info.dli_fbase != cxxRuntime;
}

// With BIKEGAME_ALLOC_BACKTRACES set, each of the program's own allocations counted while
// source counting is on writes its call stack to stderr (addresses for addr2line), to
// find the allocation a frame should not make.
void writeBacktrace() {
  static const bool wanted = std::getenv("BIKEGAME_ALLOC_BACKTRACES") != nullptr;
  thread_local bool writing = false;  // backtrace() may allocate the first time
  if (!wanted || writing) return;
  writing = true;
  void* frames[32];
  const int n = backtrace(frames, 32);
  static constexpr char kHeader[] = "own allocation:\n";
  if (write(STDERR_FILENO, kHeader, sizeof kHeader - 1) >= 0) backtrace_symbols_fd(frames, n, STDERR_FILENO);
  writing = false;
}

void count(const void* caller = nullptr) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (caller == nullptr || !bySource.load(std::memory_order_relaxed)) return;
  if (fromLibrary(caller)) {
    libraryAllocations.fetch_add(1, std::memory_order_relaxed);
  } else {
    writeBacktrace();
  }
}
}  // namespace

std::size_t allocationCount() { return allocations.load(std::memory_order_relaxed); }
std::size_t libraryAllocationCount() { return libraryAllocations.load(std::memory_order_relaxed); }
void countAllocationSources(bool on) { bySource.store(on, std::memory_order_relaxed); }
bool countsMalloc() { return BIKEGAME_COUNT_MALLOC != 0; }

#if BIKEGAME_COUNT_MALLOC
// The executable's definitions take precedence over the C library's for every shared
// library too (symbol interposition); each one counts and hands over to glibc's own
// allocator, so memory from either side may be freed by the other.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  count(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  count(__builtin_return_address(0));
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  count(__builtin_return_address(0));
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
  count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  count(__builtin_return_address(0));
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

namespace {
// operator new goes through malloc when that is counted; each allocation counts once.
void* allocate(std::size_t size, std::size_t alignment) {
  // With malloc counted, the call below adds the one; counting here too would make it two.
  if (!BIKEGAME_COUNT_MALLOC) count();
  // malloc(0) may return null, which would be taken for running out of memory below, while
  // operator new must return a non-null pointer for size 0.
  if (size == 0) size = 1;
  // Plain malloc already satisfies alignments up to max_align_t. Above that the size is rounded up
  // to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64 become 163 / 64 * 64
  // = 128.
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
// The nothrow forms too: left to the runtime (AddressSanitizer has its own), their
// memory would reach the delete above from another allocator.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The function is noexcept, so an escaping bad_alloc would end the program; it becomes a null
  // result instead.
  try {
    return allocate(size, alignof(std::max_align_t));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocate(size, static_cast<std::size_t>(a));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& tag) noexcept {
  return operator new(size, a, tag);
}
// Plain and aligned blocks both go back through free, so every delete form can ignore its size and
// alignment arguments.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
