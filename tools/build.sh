#!/usr/bin/env bash
# Configures (once) and builds into build/, in parallel; a second run reuses the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
