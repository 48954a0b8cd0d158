#!/usr/bin/env bash
# Installs the Debian packages the build and the fonts need; skips what is present.
# `setup.sh --tests` also installs what only the tests and benchmarks use (the decoders and
# converters that read our output as its real readers do, the locales' sources from which the
# test server builds its German one), so a user's first start stays small;
# `setup.sh --bench` that and the virtual display the start-up benchmark shows the program on.
# Works as root without prompts (uses sudo when not root and sudo is there).
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache lld
  qt6-base-dev libgl-dev qt6-translations-l10n
  libsqlite3-dev
  libpq-dev postgresql postgresql-client postgresql-contrib
  libcurl4-openssl-dev
  python3-pyftpdlib
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk
  libxlsxwriter-dev libquazip1-qt6-dev mdbtools-dev
)
if [ "${1:-}" = "--tests" ] || [ "${1:-}" = "--bench" ]; then
  PACKAGES+=(zbar-tools libqrencode-dev poppler-utils libreoffice-calc-nogui libreoffice-writer-nogui locales)
fi
# The start-up benchmark starts the program on a virtual display and waits for its login window.
if [ "${1:-}" = "--bench" ]; then
  PACKAGES+=(xvfb xdotool)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 && SUDO="sudo" || { echo "Missing packages: ${missing[*]} (run as root)"; exit 1; }
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
