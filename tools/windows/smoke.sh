#!/bin/bash
# The Windows build's files, then the installer under Wine: kalvor.exe carries its icons,
# version information and manifest, and the installer the program's icon; the folder check
# refuses a folder that misses a module or a DLL; installed for the current user, the program
# shows its start screen and, started with a project file as its argument, the project on its
# calculation screen; then it prints into a PDF file, exports "OO Calc" through
# office_export.dll (the .ods is read back by LibreOffice here) and "MS Excel", which has no
# Excel to find. Screenshots go to KALVOR_SHOTS (default build-windows/smoke-shots).
#
#   tools/windows/smoke.sh [installer]     (default: build-windows/kalvor-<version>-setup.exe)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/winesupport.sh"
INSTALLER=${1:-$BUILD/kalvor-$VERSION-setup.exe}
SHOTS=${KALVOR_SHOTS:-$BUILD/smoke-shots}
WORK=$BUILD/smoke

[ -f "$INSTALLER" ] || { echo "no installer at $INSTALLER: run tools/windows/build-program.sh" >&2; exit 1; }
[ -f "$BUILD/cross/tests/tst_windowsreports.exe" ] ||
    echo "no Windows tests built: KALVOR_WINDOWS_TESTS=1 tools/windows/build-program.sh" >&2
wine_packages
rm -rf "$WORK" "$SHOTS" && mkdir -p "$WORK" "$SHOTS"


step "the program's identity"
DIST=$BUILD/kalvor
has_resources() {
    local listing type
    listing=$(wrestool -l "$1")
    for type in icon group_icon version; do
        grep -q "type=$type " <<<"$listing" || { echo "$1 has no $type" >&2; return 1; }
    done
}
has_manifest() {
    # type 24: the application manifest
    wrestool -x --raw --type=24 "$DIST/kalvor.exe" | tr -d '\r' > "$WORK/manifest.xml"
    grep -q 'level="asInvoker"' "$WORK/manifest.xml" &&
        grep -q '>PerMonitor<' "$WORK/manifest.xml" &&
        grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' "$WORK/manifest.xml"
}
version_says() {
    wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0' > "$WORK/version.txt" || true
    local text
    for text in "$VERSION.0" Dornvik Kalvor "$2"; do
        grep -qF "$text" "$WORK/version.txt" || { echo "$1: no \"$text\" in its version" >&2; return 1; }
    done
}
# The installer's icon is the program's: the large picture of kalvor.ico, byte for byte.
installer_shows_program_icon() {
    python3 - "$BUILD/cross/windows-identity/kalvor-256.png" "$INSTALLER" <<'PY'
import sys
picture, installer = (open(p, "rb").read() for p in sys.argv[1:])
sys.exit(0 if picture in installer else 1)
PY
}
check has_resources "$DIST/kalvor.exe"
check has_manifest
check version_says "$DIST/kalvor.exe" kalvor.exe
check version_says "$DIST/office_export.dll" office_export.dll
check installer_shows_program_icon

step "the folder check refuses a broken folder"
refuses_without() {
    rm -rf "$WORK/folder" && cp -r "$DIST" "$WORK/folder"
    rm -rf "${WORK:?}/folder/$1"
    ! bash "$HERE/check-folder.sh" "$WORK/folder" > "$WORK/folder-check.log" 2>&1 &&
        grep -q "missing: .*$2" "$WORK/folder-check.log"
}
check refuses_without qml/QtQuick/Dialogs "QtQuick.Dialogs"
check refuses_without Qt5Network.dll "Qt5Network.dll, imported by"
rm -rf "$WORK/folder"

program_pid=
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    wine_stop
}
trap finish EXIT
wine_start "$BUILD/wine-smoke"

step "install for the current user"
check install_silent "$INSTALLER"
[ -n "$PROGRAM" ] || exit 1
echo "installed: $PROGRAM"
has_association() { wine reg query 'HKCU\Software\Classes\.epr' /ve 2>/dev/null | grep -q Kalvor.Project; }
check has_association
check test -f "$(dirname "$PROGRAM")/uninstall.exe"
check test -n "$(find "$WINEPREFIX/drive_c" -iname 'Kalvor.lnk' | head -1)"
point_program_at
cp "$REPO/tests/project/data/small.epr" "$WORK/project.epr"

# start_program TITLE [ARGUMENT]: the installed program, until its window of that title has
# stopped changing; sets window.
start_program() {
    local title=$1
    shift
    (cd "$(dirname "$PROGRAM")" && exec env QT_FORCE_STDERR_LOGGING=1 wine "$PROGRAM" "$@") \
        > "$WORK/program.log" 2>&1 &
    program_pid=$!
    window=$(wait_window "$title" 60 || true)
    [ -n "$window" ] && wait_still "$window" 30
}
stop_program() {
    kill "$program_pid" 2>/dev/null || true
    program_pid=
    wineserver -k || true
}

step "the start screen"
check start_program "^KALVOR v$VERSION\$"
[ -n "$window" ] && shot windows-start "$window"
stop_program

step "start with a project file"
check start_program "^KALVOR v$VERSION - .*\\[project.epr\\]" "$(winpath "$WORK/project.epr")"
if [ -n "$window" ]; then
    shot windows-calc "$window"
    echo "window: $(xdotool getwindowname "$window")"
fi
stop_program

# The program's own save, open, print and export calls, made by a test program of the Windows
# build: with the scene these are the menu bar's buttons.
step "save and open, print into a PDF file, export OO Calc and MS Excel"
check run_reports "$(winpath "$WORK")"
printed() { pdftotext "$WORK/print.pdf" - | grep -q "Orlanda 650/500, 10 секций"; }
check printed
[ -f "$WORK/print.pdf" ] && pdftoppm -png -r 60 -f 1 -l 1 "$WORK/print.pdf" "$SHOTS/2-printed" &&
    echo "screenshot: $SHOTS/2-printed-1.png"
ods_content() { ods_lists "$WORK/export.ods" "Orlanda 650/500-10"; }
check ods_content

checks_done "smoke run"
