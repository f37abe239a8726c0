#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
# BUILD_DIR and CMAKE_ARGS choose another build (the sanitizer build of CI).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir="${BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir"
# Window tests need a display; without one, run under a virtual X server.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
else
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
fi
