#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in their own build and runs each for a bounded time,
# starting from its seed corpus tests/fuzz/corpus/NAME. New inputs and findings stay in
# the build (BUILD/fuzz-work/NAME); the seed corpus in the tree is only read.
#
#   scripts/fuzz.sh [SECONDS [NAME...]]    20 seconds for each target by default
#
# A finding is reported with the command that replays it, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir="${BUILD_DIR:-build-fuzz}"
seconds="${1:-20}"
shift || true
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBIKEGAME_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build_dir" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    targets+=("${name#fuzz_}")
  done
fi

export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1
failed=()
for name in "${targets[@]}"; do
  work="$build_dir/fuzz-work/$name"
  mkdir -p "$work/corpus" "$work/findings"
  echo "fuzz_$name: ${seconds}s"
  if ! "$build_dir/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -artifact_prefix="$work/findings/" "$work/corpus" "tests/fuzz/corpus/$name" >"$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "fuzz_$name found a fault; replay: $build_dir/tests/fuzz/fuzz_$name $work/findings/<file>"
    failed+=("$name")
  else
    grep -E "^#[0-9]+.*DONE" "$work/log" || tail -n 1 "$work/log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]}"
  exit 1
fi
