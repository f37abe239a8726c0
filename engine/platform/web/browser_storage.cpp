/*
 * Hands mount and flush calls to the page's JavaScript and takes the answers back through two
 * exported C functions. One stored callback links both directions: mount() sets it, and
 * bikegame_storage_ready() calls it, whether or not reading failed.
 */
#include "engine/platform/web/browser_storage.h"

#include <emscripten.h>

#include "engine/core/log.h"

// browser_platform.js
extern "C" {
void bikegame_storage_mount(const char* folder);
void bikegame_storage_flush();
}

namespace {

void (*readyCallback)() = nullptr;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void bikegame_storage_ready(int failed) {
  if (failed != 0) Log::error("browser storage: cannot read the saved files; starting with none");
  if (readyCallback != nullptr) readyCallback();
}

EMSCRIPTEN_KEEPALIVE void bikegame_storage_flush_failed() {
  Log::error("browser storage: cannot write the saved files; trying again at the next save");
}

}  // extern "C"

namespace BrowserStorage {

void mount(const std::string& folder, void (*ready)()) {
  // Stored before the script is called, so it is in place however soon the answer comes.
  readyCallback = ready;
  bikegame_storage_mount(folder.c_str());
}

void flush() { bikegame_storage_flush(); }

}  // namespace BrowserStorage
