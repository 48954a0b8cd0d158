#!/usr/bin/env bash
# Configures and builds into build/ (the program and its Data folder land in build/bin).
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of compile jobs (all cores by default).
# `build.sh --program` builds only the program and what it needs to run (its Data folder,
# skins and report templates), without tests or benchmarks; a first build configured so leaves
# the tests out until `build.sh` without it turns them on (scripts/test.sh builds in a folder of
# its own, build-tests/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
program_only=0
if [ "${1:-}" = "--program" ]; then
  program_only=1
  shift
fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  tests=ON
  [ "$program_only" = 1 ] && tests=OFF
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_TESTS="$tests" "$@"
elif [ "$program_only" = 0 ] && grep -q '^QX_BUILD_TESTS:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt"; then
  cmake -S . -B "$BUILD_DIR" -DQX_BUILD_TESTS=ON "$@"
fi
if [ "$program_only" = 1 ]; then
  cmake --build "$BUILD_DIR" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target qxprogram
else
  cmake --build "$BUILD_DIR" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi
