#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/: every
# target (the program, tests and benchmarks), or only the targets named as
# arguments (with what they need).
#     bash scripts/build.sh            # everything
#     bash scripts/build.sh brisalo    # the program alone
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
