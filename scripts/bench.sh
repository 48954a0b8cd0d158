#!/usr/bin/env bash
# Builds the benchmarks (they are built only when asked) and runs the ones named, or all:
#   bash scripts/bench.sh [BenchName ...] [-- benchmark options]
# The build folder is build/ (BUILD_DIR), configured with the benchmarks turned on.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
bash scripts/setup.sh --tests
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  names+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_BENCH=ON
elif ! grep -q '^QX_BUILD_BENCH:BOOL=ON' "$BUILD_DIR/CMakeCache.txt"; then
  cmake -S . -B "$BUILD_DIR" -DQX_BUILD_BENCH=ON
fi
if [ ${#names[@]} -eq 0 ]; then
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target qxbench
  for b in "$BUILD_DIR"/bench/*; do
    [ -x "$b" ] && names+=("$(basename "$b")")
  done
else
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target qxprogram "${names[@]}"
fi
export QT_QPA_PLATFORM=offscreen
for n in "${names[@]}"; do
  echo "== $n"
  "$BUILD_DIR/bench/$n" "$@"
done
