#!/usr/bin/env bash
# Builds and runs every test headless, on a virtual X display. Beyond the packages that the
# set-up installs when they are missing, and the installed ones that apt upgrades because those
# need newer versions of them, nothing on the machine changes: the package is checked without
# being installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
# The package first, so that the test run's own summary closes the output.
bash tools/package-check.sh
bash tools/run-suite.sh
