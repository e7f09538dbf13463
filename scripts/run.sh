#!/usr/bin/env bash
# Installs, builds the program (not the tests and benchmarks) and starts Brisalo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh brisalo
exec ./build/src/brisalo "$@"
