#pragma once

#include <functional>

#include "app/run_options.h"

// Called at the start of every frame, before the window's events are read; returning
// false ends the run as closing the window would. Tests use it to push SDL events into
// the real event path and to watch the scene between frames.
using WindowFrameHook = std::function<bool()>;

// Opens a window and runs the game until it is closed or quits; returns the exit code.
int runWindowed(const RunOptions& options, const WindowFrameHook& beforeFrame = {});
