#!/usr/bin/env bash
# Builds and runs every test headless, on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
