#pragma once

#include "app/run_options.h"

// Opens a window and runs the game until it is closed or quits; returns the exit code.
int runWindowed(const RunOptions& options);
