#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests and benchmarks of the server edition.
#
#   scripts/pgtest.sh start [DIR]   initialises a cluster in DIR (a new temporary folder when
#                                   omitted), starts it on 127.0.0.1 on a free port with its
#                                   socket in DIR, and prints the shell lines that export the
#                                   connection (QX_PG_HOST, QX_PG_PORT, QX_PG_USER, QX_PG_DIR);
#                                   the same lines are kept in DIR/env; the server answers
#                                   in German when asked (lc_messages): the de_DE.UTF-8 locale
#                                   is built into DIR when the system has none (the
#                                   `locales` package's sources), for this server alone
#   scripts/pgtest.sh stop DIR      stops that server and removes DIR
#
# Typical use:  eval "$(scripts/pgtest.sh start)"; ...; scripts/pgtest.sh stop "$QX_PG_DIR"
# Runs as root (the server then runs as the postgres user) or as an ordinary user.
set -euo pipefail

PG_BIN="${PG_BIN:-}"
if [ -z "$PG_BIN" ]; then
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && PG_BIN="$d"
  done
fi

die() { echo "pgtest: $*" >&2; exit 1; }

# Runs a server program as the user who owns the cluster.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  [ -n "$PG_BIN" ] && [ -x "$PG_BIN/initdb" ] || die "PostgreSQL server programs not found (install postgresql)"
  local dir="${1:-}"
  if [ -z "$dir" ]; then
    dir="$(mktemp -d "${TMPDIR:-/tmp}/qxpg.XXXXXX")"
  else
    mkdir -p "$dir"
  fi
  dir="$(cd "$dir" && pwd)"
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || die "the postgres user does not exist (install postgresql)"
    chown postgres: "$dir"
    chmod 700 "$dir"
  fi
  # The German locale, for the tests of a server whose messages are in another language than
  # English. Built beside initdb (a few seconds of its own) into the server's folder, which the
  # server alone reads through LOCPATH: the system's locales stay as they are. LOCPATH keeps
  # glibc from the system's locale archive, so the system's locale folder follows it.
  local locpath="" localedef_pid=""
  if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && command -v localedef >/dev/null &&
     [ -f /usr/share/i18n/locales/de_DE ]; then
    as_owner mkdir -p "$dir/locale"
    as_owner localedef -i de_DE -f UTF-8 "$dir/locale/de_DE.UTF-8" >"$dir/localedef.log" 2>&1 &
    localedef_pid=$!
  fi
  as_owner "$PG_BIN/initdb" -D "$dir/data" -A trust -E UTF8 --locale=C.UTF-8 -U postgres \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; die "initdb failed"; }
  if [ -n "$localedef_pid" ]; then
    # localedef ends non-zero on a mere warning: the locale counts when its files are there.
    wait "$localedef_pid" || true
    [ -f "$dir/locale/de_DE.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ] && locpath="$dir/locale:/usr/lib/locale"
  fi

  # A free port, tried again when another program takes it between the check and the start.
  local port="" tries=0
  while [ $tries -lt 20 ]; do
    tries=$((tries + 1))
    local p=$((20000 + RANDOM % 40000))
    port_free "$p" || continue
    if as_owner env ${locpath:+LOCPATH="$locpath"} "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 60 \
        -o "-p $p -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null 2>&1; then
      port="$p"
      break
    fi
  done
  [ -n "$port" ] || { cat "$dir/log" >&2 2>/dev/null || true; die "the server did not start"; }

  cat >"$dir/env" <<EOF
export QX_PG_HOST=127.0.0.1
export QX_PG_PORT=$port
export QX_PG_USER=postgres
export QX_PG_DIR=$dir
EOF
  cat "$dir/env"
}

stop() {
  local dir="${1:-}"
  [ -n "$dir" ] || die "stop needs the server's folder"
  [ -d "$dir" ] || return 0
  if [ -f "$dir/data/postmaster.pid" ] && [ -n "$PG_BIN" ]; then
    as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start "${2:-}" ;;
  stop) stop "${2:-}" ;;
  *) die "usage: $0 start [DIR] | stop DIR" ;;
esac
