#!/bin/bash
# Start-up of the installed Windows program under Wine, against the floors built with the same
# cross Qt (an empty Qt Quick window and a window with one line of text, bench/emptywindow.cpp),
# in the same Wine run: from process start until the window's complete first picture, watched
# from outside by its pixels with the Linux build's bench_startup. Three runs, medians, ratios.
# The same once more with both forced onto Qt Quick's software back end, for comparison; and
# which back end the installed program takes by itself, from Wine's trace of its OpenGL calls.
#
#   tools/windows/bench-startup.sh [runs]   (after KALVOR_WINDOWS_TESTS=1 build-program.sh)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/winesupport.sh"
INSTALLER=$BUILD/kalvor-$VERSION-setup.exe
RUNS=${1:-3}
WORK=$BUILD/bench

floor=$BUILD/cross/tests/bench_emptywindow.exe
[ -f "$INSTALLER" ] && [ -f "$floor" ] ||
    { echo "no installer or floor: KALVOR_WINDOWS_TESTS=1 tools/windows/build-program.sh" >&2; exit 1; }
# The watcher is a program of this machine, from the Linux build.
watcher=$REPO/build/bench/bench_startup
if [ ! -x "$watcher" ]; then
    [ -f "$REPO/build/CMakeCache.txt" ] || cmake -S "$REPO" -B "$REPO/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$REPO/build" --target bench_startup -j"${KALVOR_JOBS:-6}"
fi
wine_packages
rm -rf "$WORK" && mkdir -p "$WORK"
trap wine_stop EXIT
wine_start "$BUILD/wine-bench"
install_silent "$INSTALLER"
point_program_at
folder=$(dirname "$PROGRAM")
# Beside the program, the floor loads the same Qt files, plug-ins and qt.conf.
cp "$floor" "$folder/"

# The watcher starts a program of this machine: each starts the Windows one under Wine. The
# watcher's own Qt settings are not for them.
for name in kalvor bench_emptywindow; do
    cat > "$WORK/$name" <<RUN
#!/bin/sh
unset QT_QPA_PLATFORM QT_QUICK_BACKEND
[ -n "\${KALVOR_BENCH_BACKEND:-}" ] && export QT_QUICK_BACKEND=\$KALVOR_BENCH_BACKEND
cd "$folder" && exec wine "$folder/$name.exe" "\$@"
RUN
    chmod +x "$WORK/$name"
done
# One Wine server for every run, as on a desktop where Wine is already up; one start before
# the runs reads the files into the system's cache for both.
wineserver -k || true
wineserver -p
"$WORK/kalvor" >/dev/null 2>&1 &
warm=$!
wait_window "^KALVOR v$VERSION\$" 60 >/dev/null
kill "$warm"
wait "$warm" 2>/dev/null || true

echo "== start-up under Wine, $RUNS runs, the back end that the program takes"
"$watcher" "$WORK/kalvor" "$WORK/bench_emptywindow" "$RUNS" | tee "$WORK/startup.txt"
echo "== the same with Qt Quick's software back end for all three"
KALVOR_BENCH_BACKEND=software "$watcher" "$WORK/kalvor" "$WORK/bench_emptywindow" "$RUNS" |
    tee "$WORK/startup-software.txt"

echo "== the installed program's back end"
(cd "$folder" && WINEDEBUG=-all,+wgl exec wine "$PROGRAM") > "$WORK/wgl.log" 2>&1 &
pid=$!
wait_window "^KALVOR v$VERSION\$" 60 >/dev/null
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
contexts=$(grep -ac 'wglCreateContext' "$WORK/wgl.log" || true)
renderer=$(grep -a -m1 'GL renderer' "$WORK/wgl.log" | sed 's/.*GL renderer *: *//' || true)
if [ "$contexts" -gt 0 ]; then
    echo "OpenGL: $contexts OpenGL context(s) made through Wine's opengl32, drawn by: $renderer"
else
    echo "software: the program made no OpenGL context"
fi
