#pragma once

// The browser's persistent storage under one folder of the page's file system (IDBFS
// over IndexedDB). Files written there live in memory until flush() copies the folder's
// changed files into IndexedDB, all of them in one IndexedDB transaction: a reload finds
// the folder as one flush left it, never part of one.
//
// Web build only; main thread only.

#include <string>

namespace BrowserStorage {

// Mounts the folder and reads back what an earlier visit flushed; calls `ready` once
// that is done (from the browser's event loop, also when reading failed: the folder then
// starts empty and the failure is logged).
void mount(const std::string& folder, void (*ready)());

// Copies the mounted folder into IndexedDB. A flush asked for while one is running is
// done once that one has finished, so the last state always reaches the storage.
void flush();

}  // namespace BrowserStorage
