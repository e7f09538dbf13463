#!/usr/bin/env bash
# Installs, builds and runs every test. D-Bus layers get a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
exec dbus-run-session -- ctest --output-on-failure --parallel "$(nproc)"
