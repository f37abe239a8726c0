#!/usr/bin/env bash
# Static checks: the scene files under assets/ and the bike roster header are what the
# generator makes of the python under tools/level_scenes, the game reaches the services SDK
# only through game/common/game_services.h, the python has no unused or undefined names
# (pyflakes), and the C++ of the game's own layers passes clang-tidy with the checks of
# .clang-tidy.
# Runs after a build: clang-tidy reads BUILD_DIR's compile_commands.json (./build).
# LINT_JOBS bounds the clang-tidy processes at a time (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
jobs="${LINT_JOBS:-$(nproc)}"

# The generator updates some files in place (the bike prefab), so it runs over a copy.
# It also writes the game's bike roster header.
echo "lint: regenerating the scenes and the bike roster"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r assets "$scratch/assets"
python3 tools/level_scenes/make_level_scenes.py "$scratch/assets" "$scratch/bike_roster.h" >/dev/null
if ! diff -r assets "$scratch/assets" >"$scratch/scenes.diff" ||
  ! diff game/state/bike_roster.h "$scratch/bike_roster.h" >>"$scratch/scenes.diff"; then
  head -n 40 "$scratch/scenes.diff"
  echo "lint: assets/ or game/state/bike_roster.h differ from what tools/level_scenes/make_level_scenes.py writes; run it and commit the result" >&2
  exit 1
fi

echo "lint: the game includes sdk/ only in game/common/game_services"
if grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]sdk/' game/ | grep -v -E '^game/common/game_services\.(h|cpp):'; then
  echo "lint: game files above include sdk/ directly; include game/common/game_services.h instead" >&2
  exit 1
fi

echo "lint: pyflakes tools/"
pyflakes3 tools/ >"$scratch/pyflakes.log" 2>&1 || true
if grep . "$scratch/pyflakes.log" ; then
  echo "lint: pyflakes findings above" >&2
  exit 1
fi

if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "lint: no $build_dir/compile_commands.json; build first (scripts/test.sh)" >&2
  exit 1
fi
# Only the game's own sources; their headers come in through .clang-tidy's
# HeaderFilterRegex. Tests, benchmarks, tools and generated files are left out.
# The build is GCC's, whose flags clang does not all know (-Wno-restrict): clang-tidy is
# told to let unknown warning options pass rather than report one on every file.
echo "lint: clang-tidy ($jobs at a time)"
run-clang-tidy -quiet -p "$build_dir" -j "$jobs" \
  -extra-arg=-Wno-unknown-warning-option \
  "$PWD/(engine|game|sdk|platforms|app)/.*\\.cpp\$" >"$scratch/tidy.log" 2>&1 || true
# run-clang-tidy exits 0 on findings that are only warnings; any finding fails the check.
if grep -E '(warning|error): ' "$scratch/tidy.log" >/dev/null; then
  grep -E -A3 '(warning|error): ' "$scratch/tidy.log" | head -n 200
  echo "lint: clang-tidy findings above" >&2
  exit 1
fi
echo "lint: clean"
