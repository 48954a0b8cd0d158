#!/usr/bin/env bash
# A throwaway FTP server (pyftpdlib) for the tests of the FTP attachment store.
#
#   scripts/ftptest.sh start [DIR]  serves DIR/root (DIR a new temporary folder when omitted) on
#                                   127.0.0.1 on a free port, for one user with a random
#                                   password and full rights there, and prints the shell lines
#                                   that export it (QX_FTP_HOST, QX_FTP_PORT, QX_FTP_USER,
#                                   QX_FTP_PWD, QX_FTP_DIR, QX_FTP_PYTHON); the same lines are
#                                   kept in DIR/env. The served folder is $QX_FTP_DIR/root.
#   scripts/ftptest.sh stop DIR     stops that server and removes DIR
#
# Typical use:  eval "$(scripts/ftptest.sh start)"; ...; scripts/ftptest.sh stop "$QX_FTP_DIR"
set -euo pipefail

die() { echo "ftptest: $*" >&2; exit 1; }

# The Python that has pyftpdlib (Debian's python3-pyftpdlib installs it for /usr/bin/python3).
find_python() {
  local py
  for py in "${QX_FTP_PYTHON:-}" /usr/bin/python3 python3; do
    [ -n "$py" ] || continue
    if "$py" -c "import pyftpdlib" >/dev/null 2>&1; then
      command -v "$py"
      return 0
    fi
  done
  return 1
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  local py
  py="$(find_python)" || die "pyftpdlib not found (install python3-pyftpdlib)"
  local dir="${1:-}"
  if [ -z "$dir" ]; then
    dir="$(mktemp -d "${TMPDIR:-/tmp}/qxftp.XXXXXX")"
  else
    mkdir -p "$dir"
  fi
  dir="$(cd "$dir" && pwd)"
  mkdir -p "$dir/root"
  local user="qxftp" pwd
  pwd="$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"

  local port="" tries=0
  while [ $tries -lt 20 ]; do
    tries=$((tries + 1))
    local p=$((20000 + RANDOM % 40000))
    port_free "$p" || continue
    "$py" -m pyftpdlib -i 127.0.0.1 -p "$p" -w -d "$dir/root" -u "$user" -P "$pwd" \
      >"$dir/log" 2>&1 </dev/null &
    local pid=$!
    local waited=0
    while [ $waited -lt 50 ]; do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      if ! port_free "$p"; then port="$p"; break; fi
      sleep 0.1
      waited=$((waited + 1))
    done
    if [ -n "$port" ]; then
      echo "$pid" >"$dir/pid"
      break
    fi
    kill "$pid" 2>/dev/null || true
  done
  [ -n "$port" ] || { cat "$dir/log" >&2 2>/dev/null || true; die "the server did not start"; }

  cat >"$dir/env" <<ENV
export QX_FTP_HOST=127.0.0.1
export QX_FTP_PORT=$port
export QX_FTP_USER=$user
export QX_FTP_PWD=$pwd
export QX_FTP_DIR=$dir
export QX_FTP_PYTHON=$py
ENV
  cat "$dir/env"
}

stop() {
  local dir="${1:-}"
  [ -n "$dir" ] || die "stop needs the server's folder"
  [ -d "$dir" ] || return 0
  if [ -f "$dir/pid" ]; then
    local pid
    pid="$(cat "$dir/pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start "${2:-}" ;;
  stop) stop "${2:-}" ;;
  *) die "usage: $0 start [DIR] | stop DIR" ;;
esac
