#!/usr/bin/env bash
# Compiles the library files a change touched each on its own: without the precompiled header
# and without unity batches, which hide an include a file needs but only reaches through another
# file of its batch. Cheap enough to run before every commit: only the changed files compile.
#
#   scripts/check-standalone.sh [BASE]
#
# The change is what differs from BASE (default: main's merge base with HEAD, or HEAD on main)
# plus what is not yet committed. A changed source file of src/ compiles as the library builds
# it; a changed header compiles alone in a file that includes only it. Exits non-zero and names
# the file when one does not compile. The build folder is build-standalone/ (BUILD_DIR), made on
# the first run; it builds nothing but the files asked for.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
SA_DIR="${BUILD_DIR:-build-standalone}"

base="${1:-}"
if [ -z "$base" ]; then
  base="$(git merge-base HEAD main 2>/dev/null || true)"
  [ "$base" = "$(git rev-parse HEAD)" ] && base=HEAD
  [ -n "$base" ] || base=HEAD
fi
mapfile -t changed < <( { git diff --name-only --diff-filter=AMR "$base" -- src; \
                          git ls-files --others --exclude-standard -- src; } | sort -u )
sources=() headers=()
for f in "${changed[@]}"; do
  [ -f "$f" ] || continue
  case "$f" in
    src/main.cpp) ;;  # the program's entry, not part of the library
    *.cpp) sources+=("$f") ;;
    *.h) headers+=("$f") ;;
  esac
done
if [ ${#sources[@]} -eq 0 ] && [ ${#headers[@]} -eq 0 ]; then
  echo "check-standalone: no library file changed since $base"
  exit 0
fi

if [ ! -f "$SA_DIR/build.ninja" ]; then
  cmake -S . -B "$SA_DIR" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O0 -g0" \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DQX_UNITY=OFF -DQX_BUILD_TESTS=OFF \
    -DQX_BUILD_BENCH=OFF >/dev/null
else
  # A file added since the folder was configured needs its rule.
  cmake -S . -B "$SA_DIR" >/dev/null
fi
# The generated sources (Qt's moc and resources) the library's files may include.
cmake --build "$SA_DIR" --target qxcore_autogen >/dev/null 2>&1 || true

fail=0
targets=()
for f in "${sources[@]}"; do
  obj="src/CMakeFiles/qxcore.dir/${f#src/}.o"
  if grep -q "^build $obj:" "$SA_DIR/build.ninja"; then
    targets+=("$obj")
  else
    echo "check-standalone: $f is not a file of the library (skipped)"
  fi
done
if [ ${#targets[@]} -gt 0 ]; then
  ninja -C "$SA_DIR" -k 0 "${targets[@]}" || fail=1
fi

if [ ${#headers[@]} -gt 0 ]; then
  # A header is compiled with the flags the library's files get, from the compile commands.
  flags="$(python3 - "$SA_DIR/compile_commands.json" <<'PY'
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    if "/CMakeFiles/qxcore.dir/" in entry.get("output", entry["command"]) and entry["file"].endswith(".cpp"):
        args = shlex.split(entry["command"])[1:]
        keep, skip = [], False
        for a in args:
            if skip: skip = False; continue
            if a in ("-o", "-c", "-MF", "-MT"): skip = True; continue
            if a == entry["file"] or a in ("-MD",): continue
            keep.append(a)
        print(" ".join(shlex.quote(a) for a in keep))
        break
PY
)"
  for h in "${headers[@]}"; do
    # shellcheck disable=SC2086
    if ! echo "#include \"$ROOT/$h\"" | eval "${CXX:-c++} $flags -fsyntax-only -x c++ -" ; then
      echo "check-standalone: $h does not compile on its own"
      fail=1
    fi
  done
fi

if [ "$fail" -ne 0 ]; then
  echo "check-standalone: a changed file does not compile on its own (see above)"
  exit 1
fi
echo "check-standalone: ${#sources[@]} source file(s) and ${#headers[@]} header(s) compile on their own"
