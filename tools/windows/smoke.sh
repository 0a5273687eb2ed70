#!/bin/bash
# Installs the Windows program under Wine and walks it once: start with a project file as its
# argument, print into a PDF file, export "OO Calc" through office_export.dll (the .ods is read
# back by LibreOffice here) and "MS Excel", which has no Excel to find. A screenshot of each
# step goes to KALVOR_SHOTS (default build-windows/smoke-shots).
#
#   tools/windows/smoke.sh [installer]     (default: build-windows/kalvor-<version>-setup.exe)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
BUILD=${KALVOR_WINDOWS_BUILD:-$REPO/build-windows}
VERSION=$(sed -n 's/^project(kalvor VERSION \([0-9.]*\).*/\1/p' "$REPO/CMakeLists.txt")
INSTALLER=${1:-$BUILD/kalvor-$VERSION-setup.exe}
SHOTS=${KALVOR_SHOTS:-$BUILD/smoke-shots}
export KALVOR_WINDOWS_CACHE=${KALVOR_WINDOWS_CACHE:-/var/cache/kalvor-windows}
WORK=$BUILD/smoke
source "$HERE/winesupport.sh"

[ -f "$INSTALLER" ] || { echo "no installer at $INSTALLER: run tools/windows/build-program.sh" >&2; exit 1; }
[ -f "$BUILD/cross/tests/tst_windowsreports.exe" ] ||
    echo "no Windows tests built: KALVOR_WINDOWS_TESTS=1 tools/windows/build-program.sh" >&2
wine_packages
rm -rf "$WORK" "$SHOTS" && mkdir -p "$WORK" "$SHOTS"

passed=0
failed=0
check() {
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $*" >&2; fi
}
step() { echo "== $*"; }

program_pid=
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    wine_stop
}
trap finish EXIT
wine_start "$BUILD/wine-smoke"

step "install for the current user"
wine "$(winpath "$INSTALLER")" /S /CurrentUser
wineserver -w
program=$(find "$WINEPREFIX/drive_c" -ipath '*/Kalvor/kalvor.exe' | head -1)
check test -n "$program"
[ -n "$program" ] || exit 1
echo "installed: $program"
has_association() { wine reg query 'HKCU\Software\Classes\.epr' /ve 2>/dev/null | grep -q Kalvor.Project; }
check has_association
check test -f "$(dirname "$program")/uninstall.exe"
check test -n "$(find "$WINEPREFIX/drive_c" -iname 'Kalvor.lnk' | head -1)"

# No network here: the rate and update addresses point at a closed local port, so the start
# does not wait for a timeout.
wine reg add 'HKCU\Software\dornvik\kalvor\rates' /v url /d 'http://127.0.0.1:9' /f >/dev/null
wine reg add 'HKCU\Software\dornvik\kalvor\update' /v url /d 'http://127.0.0.1:9/kalvor.xml' /f >/dev/null
cp "$REPO/tests/project/data/small.epr" "$WORK/project.epr"

step "start with a project file"
start_program() {
    (cd "$(dirname "$program")" && exec env "$@" wine "$program" "$(winpath "$WORK/project.epr")") \
        > "$WORK/program.log" 2>&1 &
    program_pid=$!
    # The splash screen comes first and has no title.
    local i
    for i in $(seq 100); do
        if xdotool search --onlyvisible --class kalvor.exe >/dev/null 2>&1; then
            shot 0-splash
            break
        fi
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    window=$(wait_window "KALVOR v$VERSION" 60 || true)
}
start_program QT_FORCE_STDERR_LOGGING=1
if [ -z "$window" ] && ! kill -0 "$program_pid" 2>/dev/null; then
    echo "the program ended without a window; software rendering next" >&2
    start_program QT_FORCE_STDERR_LOGGING=1 QT_QUICK_BACKEND=software
fi
if [ -n "$window" ]; then
    sleep 2
    shot 1-start
    title=$(xdotool getwindowname "$window")
    echo "window: $title"
    check grep -q "KALVOR v$VERSION" <<<"$title"
    kill "$program_pid" 2>/dev/null || true
else
    main_window_shown() { false; }
    check main_window_shown
    echo "no main window: the scene did not load (see $WORK/program.log)" >&2
    for module in Controls Dialogs; do
        [ -d "$(dirname "$program")/qml/QtQuick/$module" ] ||
            echo "  the QML module QtQuick.$module is not in the program's folder" >&2
    done
fi
program_pid=
wineserver -k || true

# The program's own print and export calls, made by a test program of the Windows build in
# the installed program's folder: with the scene these are the menu bar's buttons.
step "print into a PDF file, export OO Calc and MS Excel"
tests=$BUILD/cross/tests
reports=$tests/tst_windowsreports.exe
check test -f "$reports"
if [ -f "$reports" ]; then
    # Qt and the libraries from the cache (the test program needs Qt Test), office_export.dll
    # from the installed program. Offscreen: Qt's widgets under Wine's own windows hang here.
    gccdir=$(dirname "$(i686-w64-mingw32-gcc-posix -print-libgcc-file-name)")
    WINEPATH=""
    for dir in "$KALVOR_WINDOWS_CACHE/qt/bin" "$KALVOR_WINDOWS_CACHE/deps/bin" "$gccdir" \
               "/usr/i686-w64-mingw32/lib" "$(dirname "$program")"; do
        WINEPATH+="$(winpath "$dir");"
    done
    export WINEPATH
    status=0
    (cd "$tests" && KALVOR_SOURCE_DIR=$(winpath "$REPO") KALVOR_SHOTS=$(winpath "$SHOTS") \
        KALVOR_SMOKE_OUT=$(winpath "$WORK") QT_QPA_PLATFORM=offscreen \
        timeout 300 wine "$reports" -o "$(winpath "$WORK")\\reports.log,txt") \
        > "$WORK/reports.wine.log" 2>&1 || status=$?
    tr -d '\r' < "$WORK/reports.log" 2>/dev/null || cat "$WORK/reports.wine.log"
    check test "$status" = 0
fi
printed() { pdftotext "$WORK/print.pdf" - | grep -q "Orlanda 650/500, 10 секций"; }
check printed
[ -f "$WORK/print.pdf" ] && pdftoppm -png -r 60 -f 1 -l 1 "$WORK/print.pdf" "$SHOTS/2-printed" &&
    echo "screenshot: $SHOTS/2-printed-1.png"
ods_content() {
    soffice -env:UserInstallation="file://$WORK/lo-profile" --headless \
        --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$WORK" \
        "$WORK/export.ods" >/dev/null 2>&1
    grep -q "Orlanda 650/500-10" "$WORK/export.csv"
}
check ods_content

echo "smoke run: $passed passed, $failed failed"
[ "$failed" = 0 ]
