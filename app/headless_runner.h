#pragma once

#include "app/run_options.h"

// Runs the game without a window at a fixed frame time, prints the JSON report on
// standard output, and returns the process exit code.
int runHeadless(const RunOptions& options);
