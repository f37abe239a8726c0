#pragma once

// Libraries loaded at their first use (see cmake/lazy_libraries.cmake): a run that
// never opens a window, plays a sound, draws text, sends a web request or writes a
// PNG never maps them. A call into a library that cannot be loaded ends the process
// with a message naming it; code with a fallback asks lazyLibraryLoads() first.

enum class LazyLibrary { Sdl, SdlTtf, SdlMixer, Curl, Png };

// Loads `library` now if it is not loaded yet; false (with the reason logged) when it
// cannot be. Always true in a build that links the libraries directly.
bool lazyLibraryLoads(LazyLibrary library);
