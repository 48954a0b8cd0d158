#!/usr/bin/env bash
# Builds the program, its tests and the fuzz drivers with AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, runs the whole test suite, then each
# fuzz driver for a bounded time on the seeds kept in tests/fuzz/seeds/<driver>/.
# Any sanitizer report fails the run. Not part of CI (.ci/run keeps the normal tests).
#
#   scripts/test-sanitize.sh [seconds per fuzz driver, default 60]
#
# Environment: BUILD_DIR (default build-asan), JOBS (parallel jobs, default 3),
# QX_SANITIZE_TESTS (a ctest -R pattern to run only some tests), QX_SANITIZE_NO_PG=1 (no
# throwaway PostgreSQL server for the server-edition tests).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
FUZZ_SECONDS="${1:-60}"
BUILD_DIR="${BUILD_DIR:-build-asan}"
JOBS="${JOBS:-3}"

bash scripts/setup.sh

# The drivers run under gcc's sanitizers with tests/fuzz/FuzzStandalone.cpp (seeds, then random
# mutations). QX_SANITIZE_CC=clang builds with clang and links libFuzzer instead; Debian's
# clang 14 does not compile all of the project's C++20 (captured structured bindings), so gcc
# is the default.
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ "${QX_SANITIZE_CC:-gcc}" = clang ]; then
  if ! command -v clang++ >/dev/null 2>&1 ||
     ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1 && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
  fi
  CC=clang CXX=clang++
  CFLAGS="$SAN -fsanitize=fuzzer-no-link"
else
  CC=gcc CXX=g++
  CFLAGS="$SAN"
fi

# Line tables only (-g1) and no precompiled headers keep the folder small: with full debug
# information and a header cache per test program it takes several gigabytes. Without the
# precompiled header and without unity batches every source file is compiled on its own, so a
# file that leans on another file's includes fails here.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
    -DCMAKE_C_FLAGS="$CFLAGS -O1 -g1" -DCMAKE_CXX_FLAGS="$CFLAGS -O1 -g1" \
    -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DQX_FUZZ=ON
fi
# The sanitizers make a test several times slower: the long ones (a 300,000-row sheet imported)
# get five times the usual limit.
cmake -S . -B "$BUILD_DIR" -DQX_TEST_TIMEOUT=600 >/dev/null

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
# Leaks inside Qt's font fallback (fontconfig caches kept for the life of the process) are
# suppressed by name; leak detection stays on for everything else.
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cmake --build "$BUILD_DIR" --parallel "$JOBS"

# Every source file of the program compiles on its own: without the precompiled header and the
# unity batches, which hide a missing include. The program's library only, without optimisation
# or debug information (QX_SANITIZE_NO_STANDALONE=1 leaves it out).
if [ "${QX_SANITIZE_NO_STANDALONE:-0}" != 1 ]; then
  SA_DIR="${BUILD_DIR}-standalone"
  if [ ! -f "$SA_DIR/build.ninja" ]; then
    cmake -S . -B "$SA_DIR" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O0 -g0" \
      -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DQX_UNITY=OFF -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF
  fi
  cmake --build "$SA_DIR" --target qxcore --parallel "$JOBS"
fi

PG_DIR=""
FTP_DIR=""
cleanup() {
  [ -n "$PG_DIR" ] && bash "$ROOT/scripts/pgtest.sh" stop "$PG_DIR" >/dev/null 2>&1
  [ -n "$FTP_DIR" ] && bash "$ROOT/scripts/ftptest.sh" stop "$FTP_DIR" >/dev/null 2>&1
  return 0
}
trap cleanup EXIT
if [ "${QX_SANITIZE_NO_PG:-0}" != 1 ]; then
  eval "$(bash scripts/pgtest.sh start)"
  PG_DIR="${QX_PG_DIR:-}"
fi
# The FTP store's tests, as in scripts/test.sh; without a server they are skipped.
if ftp_env="$(bash scripts/ftptest.sh start)"; then
  eval "$ftp_env"
  FTP_DIR="${QX_FTP_DIR:-}"
fi

BUILD_ABS="$(cd "$BUILD_DIR" && pwd)"
status=0
run_ctest() { (cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest -j"$JOBS" --output-on-failure "$@") || status=1; }
if [ -n "${QX_SANITIZE_TESTS:-}" ]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" run_ctest -R "$QX_SANITIZE_TESTS"
else
  run_ctest -E Journey
  # The journeys click through Qt's event propagation, which leaks event data it copies. Qt is
  # built without frame pointers, so only the slow unwinder sees far enough up the stack for
  # the suppression to name it.
  ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" run_ctest -R Journey
fi

for driver in "$BUILD_ABS"/fuzz/fuzz_*; do
  [ -x "$driver" ] || continue
  name="$(basename "$driver")"
  seeds="$ROOT/tests/fuzz/seeds/$name"
  corpus="$BUILD_ABS/fuzz-corpus/$name"  # what the fuzzer finds stays out of the sources
  mkdir -p "$corpus"
  echo "== $name for ${FUZZ_SECONDS}s"
  (cd "$BUILD_ABS/fuzz" && QT_QPA_PLATFORM=offscreen "./$name" -max_total_time="$FUZZ_SECONDS" \
     -max_len=16384 -timeout=10 -rss_limit_mb=4096 "$corpus" "$seeds") || { echo "!! $name failed"; status=1; }
done

exit $status
