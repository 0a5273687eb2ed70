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
WORK=$BUILD/smoke
source "$HERE/winesupport.sh"

[ -f "$INSTALLER" ] || { echo "no installer at $INSTALLER: run tools/windows/build-program.sh" >&2; exit 1; }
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
# QT_QUICK_BACKEND=software when the GL path fails under this Wine and Xvfb.
(cd "$(dirname "$program")" && exec wine "$program" "$(winpath "$WORK/project.epr")") \
    > "$WORK/program.log" 2>&1 &
program_pid=$!
window=$(wait_window "KALVOR v$VERSION" 90 || true)
if [ -z "$window" ] && ! kill -0 "$program_pid" 2>/dev/null; then
    echo "the program ended without a window; software rendering next" >&2
    cat "$WORK/program.log" >&2
    (cd "$(dirname "$program")" && QT_QUICK_BACKEND=software exec wine "$program" \
        "$(winpath "$WORK/project.epr")") > "$WORK/program.log" 2>&1 &
    program_pid=$!
    window=$(wait_window "KALVOR v$VERSION" 90 || true)
fi
check test -n "$window"
if [ -z "$window" ]; then
    shot 1-start
    tr -d '\r' < "$WORK/program.log" | tail -30 >&2
    echo "smoke run: $passed passed, $failed failed"
    exit 1
fi
sleep 2
shot 1-start
title=$(xdotool getwindowname "$window")
echo "window: $title"
check grep -q "KALVOR v$VERSION" <<<"$title"
eval "$(xdotool getwindowgeometry --shell "$window")"
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 1; }

step "print into a PDF file"
pdf=$WORK/print.pdf
click 600 75
dialog=$(wait_window "PDF" 30 || true)
check test -n "$dialog"
if [ -n "$dialog" ]; then
    shot 2-print-dialog
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 20 "$(winpath "$WORK")\\print.pdf"
    xdotool key Return
    for i in $(seq 60); do [ -s "$pdf" ] && break; sleep 0.5; done
    sleep 1
    shot 3-printed
fi
printed() { pdftotext "$pdf" - | grep -q "Orlanda 650/500-10"; }
check printed

step "export OO Calc"
temp=$WINEPREFIX/drive_c/users/$USER/AppData/Local/Temp
find "$WINEPREFIX/drive_c" -name '*_kalvor*.ods' -delete
click 470 75
shot 4-export-menu
click 510 $((110 + 58 * 2 + 29))
ods=
for i in $(seq 60); do
    ods=$(find "$WINEPREFIX/drive_c" -name '*_kalvor*.ods' | head -1)
    [ -n "$ods" ] && break
    sleep 0.5
done
sleep 2
shot 5-export-calc
check test -n "$ods"
ods_content() {
    local profile=$WORK/lo-profile
    soffice -env:UserInstallation="file://$profile" --headless \
        --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$WORK" "$ods" >/dev/null 2>&1
    grep -q "Orlanda 650/500-10" "$WORK/$(basename "${ods%.ods}").csv"
}
[ -n "$ods" ] && check ods_content
# Whatever the opener did with the document (Wine knows no spreadsheet program) is closed.
for name in "Ошибка" "Error"; do
    w=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { xdotool windowactivate --sync "$w" 2>/dev/null; xdotool key Return; sleep 1; }
done

step "export MS Excel without Excel"
click 470 75
click 510 $((110 + 29))
box=$(wait_window "Ошибка выгрузки отчета" 30 || true)
check test -n "$box"
shot 6-export-excel
[ -n "$box" ] && { xdotool windowactivate --sync "$box" 2>/dev/null; xdotool key Return; }

echo "smoke run: $passed passed, $failed failed"
[ "$failed" = 0 ]
