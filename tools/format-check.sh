#!/usr/bin/env bash
# Fails, naming each file and line, when a tracked C++ file is not as the repository's
# .clang-format gives it. `clang-format -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "format-check: no tracked C++ file found" >&2; exit 1; }
clang-format --dry-run -Werror "${files[@]}"
echo "format-check: ${#files[@]} files as .clang-format gives them"
