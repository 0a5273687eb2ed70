#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ and runs each for a bounded time from its committed seed corpus.
#   bash tools/fuzz.sh [seconds per target, default 60] [target name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! command -v clang++-14 >/dev/null || [ ! -d /usr/lib/llvm-14/lib/clang ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
        clang-14 libclang-rt-14-dev
fi
bash tools/setup.sh
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fsanitize=fuzzer-no-link"
[ -f build-fuzz/CMakeCache.txt ] || cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DKALVOR_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Debug
# Qt keeps some allocations for the process's lifetime: leak reports would be noise (also for
# the build's own generator tools, which are built with the same sanitizers).
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
cmake --build build-fuzz --parallel "$(nproc)"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for t in build-fuzz/fuzz/fuzz_*; do
        [ -f "$t" ] && [ -x "$t" ] && names+=("$(basename "$t" | sed 's/^fuzz_//')")
    done
fi
mkdir -p build-fuzz/findings
for name in "${names[@]}"; do
    work=$(mktemp -d)
    echo "== $name: ${seconds}s"
    (cd build-fuzz/findings &&
        "../fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
            -print_final_stats=1 "$work" "../../fuzz/corpus/$name")
    rm -rf "$work"
done
echo "fuzzing finished clean; crashes would be in build-fuzz/findings"
