#include "engine/platform/lazy_library.h"

#if BIKEGAME_LAZY_LIBRARIES

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace {
// The record each library's generated trampolines share; the layout is the one the
// generated assembly writes.
struct LazyLibraryRecord {
  const char* soname;
  const char* const* names;  // function names, by trampoline index
  void** table;              // where each trampoline jumps: its loader until resolved
  long count;
  void* handle;
};

std::mutex& loadMutex() {
  static std::mutex m;
  return m;
}

// The library's handle, loading it on the first call; nullptr with `error` set when
// it cannot be loaded.
void* handleOf(LazyLibraryRecord& library, std::string& error) {
  std::lock_guard<std::mutex> lock(loadMutex());
  if (library.handle == nullptr) {
    library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
      const char* reason = dlerror();
      error = std::string("cannot load ") + library.soname + ": " + (reason != nullptr ? reason : "unknown error");
    }
  }
  return library.handle;
}
}  // namespace

extern "C" {
extern LazyLibraryRecord bikegame_lazy_library_SDL2;
extern LazyLibraryRecord bikegame_lazy_library_SDL2_ttf;
extern LazyLibraryRecord bikegame_lazy_library_SDL2_mixer;
extern LazyLibraryRecord bikegame_lazy_library_curl;
extern LazyLibraryRecord bikegame_lazy_library_png;

// Called by a trampoline on its first call: the address of function `index`, which
// also replaces the loader in the table. A library or function that is missing ends
// the process: the call cannot be made, and returning would jump nowhere.
void* bikegame_lazy_resolve(LazyLibraryRecord* library, int index) {
  std::string error;
  void* handle = handleOf(*library, error);
  void* address = handle != nullptr ? dlsym(handle, library->names[index]) : nullptr;
  if (address == nullptr) {
    if (error.empty()) error = std::string(library->soname) + " has no function " + library->names[index];
    std::fprintf(stderr, "bikegame: %s\n", error.c_str());
    std::_Exit(1);
  }
  __atomic_store_n(&library->table[index], address, __ATOMIC_RELEASE);
  return address;
}
}

bool lazyLibraryLoads(LazyLibrary library) {
  LazyLibraryRecord* record = nullptr;
  switch (library) {
    case LazyLibrary::Sdl: record = &bikegame_lazy_library_SDL2; break;
    case LazyLibrary::SdlTtf: record = &bikegame_lazy_library_SDL2_ttf; break;
    case LazyLibrary::SdlMixer: record = &bikegame_lazy_library_SDL2_mixer; break;
    case LazyLibrary::Curl: record = &bikegame_lazy_library_curl; break;
    case LazyLibrary::Png: record = &bikegame_lazy_library_png; break;
  }
  if (record == nullptr) return false;
  std::string error;
  if (handleOf(*record, error) != nullptr) return true;
  Log::error(error);
  return false;
}

#else

bool lazyLibraryLoads(LazyLibrary) { return true; }

#endif
