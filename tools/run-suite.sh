#!/usr/bin/env bash
# The whole test suite over an existing build, headless on a virtual X display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
