#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless, in parallel.
# The server-edition tests get a throwaway PostgreSQL server (scripts/pgtest.sh) on loopback,
# named to them by QX_PG_HOST/QX_PG_PORT/QX_PG_USER and stopped at the end, also on failure.
# The FTP store's tests likewise get a throwaway FTP server (scripts/ftptest.sh), named by
# QX_FTP_HOST/QX_FTP_PORT/QX_FTP_USER/QX_FTP_PWD/QX_FTP_DIR.
# Under CI (CI=true) a server that cannot be started fails the run; elsewhere those tests are
# skipped. So does, under CI, a server that cannot answer in German (QX_PG_GERMAN=required):
# the test server builds that locale for itself.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
bash scripts/setup.sh --tests
# The tests build in build-tests/: the library at -Og in batches of about 1 MB of source (a
# third of the compile time of -O2 in 240 KB batches), the tests in batches of about 800 KB.
# The program users run stays at -O2 in build/ (scripts/run.sh). A BUILD_DIR given builds there
# with the settings that folder has.
if [ -z "${BUILD_DIR:-}" ]; then
  export BUILD_DIR=build-tests
  bash scripts/build.sh -DQX_OPT_LEVEL=-Og -DQX_UNITY_BUDGET=1000000 -DQX_TEST_UNITY_BUDGET=800000
else
  bash scripts/build.sh
fi
export QT_QPA_PLATFORM=offscreen
if [ "${CI:-}" = "true" ]; then
  export QX_PG_GERMAN=required
fi

if [ -z "${QX_PG_HOST:-}${QX_PG_PORT:-}" ]; then
  if pg_env="$(bash "$ROOT/scripts/pgtest.sh" start)"; then
    eval "$pg_env"
    pg_started=1
    trap 'bash "$ROOT/scripts/pgtest.sh" stop "$QX_PG_DIR"' EXIT
  elif [ "${CI:-}" = "true" ]; then
    echo "test.sh: the PostgreSQL test server did not start" >&2
    exit 1
  else
    echo "test.sh: no PostgreSQL test server; the server-edition tests are skipped" >&2
  fi
fi

cleanup() {
  [ -n "${QX_PG_DIR:-}" ] && [ -n "${pg_started:-}" ] && bash "$ROOT/scripts/pgtest.sh" stop "$QX_PG_DIR"
  [ -n "${QX_FTP_DIR:-}" ] && [ -n "${ftp_started:-}" ] && bash "$ROOT/scripts/ftptest.sh" stop "$QX_FTP_DIR"
  return 0
}
if [ -z "${QX_FTP_HOST:-}${QX_FTP_PORT:-}" ]; then
  if ftp_env="$(bash "$ROOT/scripts/ftptest.sh" start)"; then
    eval "$ftp_env"
    ftp_started=1
    trap cleanup EXIT
  elif [ "${CI:-}" = "true" ]; then
    echo "test.sh: the FTP test server did not start" >&2
    exit 1
  else
    echo "test.sh: no FTP test server; the FTP store tests are skipped" >&2
  fi
fi

cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 300
