#!/usr/bin/env bash
# Installs, builds and starts Brisalo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/src/brisalo "$@"
