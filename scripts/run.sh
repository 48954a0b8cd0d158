#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the shipped stand-alone data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh --program
exec build/bin/qxrecords "$@"
