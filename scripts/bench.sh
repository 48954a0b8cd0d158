#!/usr/bin/env bash
# Builds the benchmarks (they are built only when asked) and runs the ones named, or all:
#   bash scripts/bench.sh [BenchName ...] [-- benchmark options]
#   bash scripts/bench.sh --check [--full] [BenchName ...]
# The build folder is build/ (BUILD_DIR), configured with the benchmarks turned on.
#
# --check runs them (all unless named) against their goals, the server figures on a throwaway
# server (scripts/pgtest.sh) started and stopped here, in the quick setting (QX_BENCH_QUICK=1:
# smaller files, fewer repetitions, the same goals) unless --full. It prints one line per figure
# over its goal (the figure and the goal), one per wrong result and per benchmark that failed,
# keeps each benchmark's whole output in $BUILD_DIR/bench-check/, and exits non-zero when any
# figure is over its goal or any benchmark gave a wrong result.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
check=0
full=0
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --check) check=1 ;;
    --full) full=1 ;;
    *) names+=("$1") ;;
  esac
  shift
done
[ "${1:-}" = "--" ] && shift
bash scripts/setup.sh --bench
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_BENCH=ON
elif ! grep -q '^QX_BUILD_BENCH:BOOL=ON' "$BUILD_DIR/CMakeCache.txt"; then
  cmake -S . -B "$BUILD_DIR" -DQX_BUILD_BENCH=ON
fi
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if [ ${#names[@]} -eq 0 ]; then
  cmake --build "$BUILD_DIR" --parallel "$jobs" --target qxbench
  for b in "$BUILD_DIR"/bench/*; do
    [ -f "$b" ] && [ -x "$b" ] && names+=("$(basename "$b")")
  done
else
  cmake --build "$BUILD_DIR" --parallel "$jobs" --target qxprogram "${names[@]}"
fi
export QT_QPA_PLATFORM=offscreen

if [ $check -eq 0 ]; then
  for n in "${names[@]}"; do
    echo "== $n"
    "$BUILD_DIR/bench/$n" "$@"
  done
  exit 0
fi

# --- the check -------------------------------------------------------------------------------
logs="$BUILD_DIR/bench-check"
rm -rf "$logs"
mkdir -p "$logs"
[ $full -eq 1 ] || export QX_BENCH_QUICK=1
pgdir=""
stop_server() { [ -n "$pgdir" ] && bash scripts/pgtest.sh stop "$pgdir" >/dev/null 2>&1 || true; }
trap stop_server EXIT
trap "exit 130" INT TERM
unset QX_PG_HOST QX_PG_PORT QX_PG_USER QX_PG_PASSWORD
eval "$(bash scripts/pgtest.sh start)"
pgdir="$QX_PG_DIR"

setting=$([ $full -eq 1 ] && echo full || echo quick)
echo "bench check ($setting setting), load at start:$(uptime | sed 's/.*load average://')"
figures=0
over=0
failed=0
started=$SECONDS
for n in "${names[@]}"; do
  log="$logs/$n.log"
  t0=$SECONDS
  rc=0
  timeout "${QX_BENCH_TIMEOUT:-1800}" "$BUILD_DIR/bench/$n" "$@" >"$log" 2>&1 || rc=$?
  # Each figure is "... ratio R (goal <= G ..." or "... round trips N (goal <= G)": over when
  # the figure is above G (or not a number).
  summary=$(awk -v bench="$n" '
    match($0, /ratio [^ ]+ \(goal <= [0-9.]+/) || match($0, /round trips [^ ]+ \(goal <= [0-9.]+/) {
      split(substr($0, RSTART, RLENGTH), w, " ")
      if (w[1] == "round") { r = w[3]; g = w[6] } else { r = w[2]; g = w[5] }
      n++
      if (r !~ /^-?[0-9.]+$/ || r + 0 > g + 0) { sub(/^[ \t]+/, ""); print bench ": OVER: " $0; o++ }
    }
    /WRONG RESULT/ { sub(/^[ \t]+/, ""); print bench ": " $0; wr++ }
    /^SKIPPED: / { print bench ": " $0 }
    END { printf "#%d %d %d\n", n, o, wr }' "$log")
  counts=$(printf '%s\n' "$summary" | tail -1)
  printf '%s\n' "$summary" | sed '$d' | sed '/^$/d'
  read -r nfig nover nwrong <<<"${counts#\#}"
  figures=$((figures + nfig))
  over=$((over + nover))
  if [ "$rc" -ne 0 ] || [ "$nwrong" -gt 0 ]; then
    failed=$((failed + 1))
    [ "$rc" -ne 0 ] && echo "$n: FAILED: exit $rc$([ "$rc" -eq 124 ] && echo ' (timed out)') (see $log)"
  fi
  [ "$nfig" -eq 0 ] && ! grep -q '^SKIPPED: ' "$log" && echo "$n: no figure with a goal (timings only)"
  echo "$n: $nfig figures, $nover over, $((SECONDS - t0)) s" >>"$logs/summary.txt"
done
echo "bench check: $figures figures, $over over their goals, $failed benchmarks failed or gave wrong results" \
  "($((SECONDS - started)) s, load at end:$(uptime | sed 's/.*load average://'); outputs in $logs)"
[ $over -eq 0 ] && [ $failed -eq 0 ]
