#!/usr/bin/env bash
# Runs the whole test suite many times in a row, as the test command runs it, and reports every
# failure with its test and row. Not part of the normal test run: it shows whether the suite
# stays green on a busy machine, where a test that waits on a moment instead of on what the
# screen or the file shows fails now and then.
#
#   bash tools/soak.sh [runs] [--idle]
#
# Without --idle a parallel build of the project runs meanwhile, with as many jobs as there are
# cores, over and over, in a build folder of its own (build-soak-load/). The runs' logs go into
# build/soak/.
set -uo pipefail
cd "$(dirname "$0")/.."

runs=20
idle=0
for arg in "$@"; do
    case $arg in
    --idle) idle=1 ;;
    *[!0-9]* | '')
        echo "usage: $0 [runs] [--idle]" >&2
        exit 2
        ;;
    *) runs=$arg ;;
    esac
done

bash tools/build.sh || exit 1
logs=build/soak
rm -rf "$logs" && mkdir -p "$logs"

load_pid=
stop_load() {
    [ -n "$load_pid" ] && kill -- -"$load_pid" 2>/dev/null
    wait 2>/dev/null
}
trap stop_load EXIT

if [ "$idle" = 0 ]; then
    [ -f build-soak-load/CMakeCache.txt ] ||
        cmake -S . -B build-soak-load -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    # a process group of its own, so that the whole build stops with it
    setsid bash -c 'while :; do
        cmake --build build-soak-load --target clean >/dev/null 2>&1
        cmake --build build-soak-load --parallel "$(nproc)" >/dev/null 2>&1
    done' &
    load_pid=$!
    echo "load: a build with $(nproc) jobs, over and over (process group $load_pid)"
fi

failed_runs=0
: > "$logs/failures.txt"
for i in $(seq 1 "$runs"); do
    log="$logs/run-$i.log"
    started=$(date +%s)
    bash tools/run-suite.sh > "$log" 2>&1
    status=$?
    took=$(($(date +%s) - started))
    summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1)
    if [ $status -ne 0 ]; then
        failed_runs=$((failed_runs + 1))
        {
            echo "== run $i: ${summary:-no summary (status $status)}"
            # the failed tests, then each failed row with its place
            sed -n '/The following tests FAILED:/,/^$/p' "$log" | grep -E '^\s+[0-9]+ - '
            grep -E -A1 '^FAIL!  :' "$log"
            grep -E '^(Totals|Exception|Segmentation|.*Timeout|.*\*\*\*)' "$log" | grep -v ' 0 failed' | head -20
        } >> "$logs/failures.txt"
    fi
    echo "run $i of $runs: ${summary:-status $status} (${took} s)"
done

echo
if [ $failed_runs -eq 0 ]; then
    echo "soak: $runs of $runs runs green$([ "$idle" = 0 ] && echo " under load")"
else
    echo "soak: $failed_runs of $runs runs failed$([ "$idle" = 0 ] && echo " under load"):"
    cat "$logs/failures.txt"
    exit 1
fi
