#!/bin/bash
# Upgrade and removal under Wine: the installed version, then the next version of the same
# tree, built with one file fewer. While the program runs, the installer asks to close it (or,
# silent, changes nothing); after the upgrade the installed files are exactly the new folder,
# one uninstall entry remains, and the user's project and settings stay; the uninstaller then
# leaves no program file, entry or file type behind.
#
#   tools/windows/upgrade-test.sh      (after tools/windows/build-program.sh)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/winesupport.sh"
INSTALLER=$BUILD/kalvor-$VERSION-setup.exe
SHOTS=${KALVOR_SHOTS:-$BUILD/upgrade-shots}
WORK=$BUILD/upgrade

[ -f "$INSTALLER" ] || { echo "no installer at $INSTALLER: run tools/windows/build-program.sh" >&2; exit 1; }
wine_packages
build_next_version
rm -rf "$WORK" "$SHOTS" && mkdir -p "$WORK" "$SHOTS"

trap wine_stop EXIT
wine_start "$BUILD/wine-upgrade"

UNINSTALL='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvor'
entry() { wine reg query "HKCU\\$UNINSTALL" /v "$1" 2>/dev/null | tr -d '\r' | awk -v v="$1" '$1 == v { print $3 }'; }
installed_files() { file_list "$(dirname "$PROGRAM")"; }

step "install $VERSION"
check install_silent "$INSTALLER"
check test "$(entry DisplayVersion)" = "$VERSION"
point_program_at
# The user's own: a project beside the profile's documents and a setting of the program.
documents=$(dirname "$(dirname "$(dirname "$(dirname "$PROGRAM")")")")/Documents
mkdir -p "$documents"
cp "$REPO/tests/project/data/small.epr" "$documents/Мой проект.epr"
wine reg add 'HKCU\Software\dornvik\kalvor' /v currency /d 1 /f >/dev/null
installed_files > "$WORK/files-before"

step "the running program stops the upgrade"
(cd "$(dirname "$PROGRAM")" && exec wine "$PROGRAM") > "$WORK/program.log" 2>&1 &
program_pid=$!
check wait_window "^KALVOR v$VERSION\$" 60 >/dev/null
# Asked, the user gives up.
wine "$(winpath "$NEXT_INSTALLER")" > "$WORK/setup.log" 2>&1 &
setup_pid=$!
# The program's own window is named "KALVOR v...": the question is the installer's.
question=$(wait_window "Kalvor $NEXT_VERSION" 60 || true)
asked() { [ -n "$question" ]; }
check asked
if [ -n "$question" ]; then
    shot installer-asks
    echo "question: $(xdotool getwindowname "$question")"
    xdotool key --window "$question" Escape 2>/dev/null
fi
check wait_exit "$setup_pid" 20
# Silent, the installer cannot ask: it changes nothing and says so by its exit code.
status=0
wine "$(winpath "$NEXT_INSTALLER")" /S /CurrentUser || status=$?
check test "$status" != 0
check test "$(entry DisplayVersion)" = "$VERSION"
unchanged() { installed_files | cmp -s - "$WORK/files-before"; }
check unchanged
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true

step "upgrade to $NEXT_VERSION"
status=0
wine "$(winpath "$NEXT_INSTALLER")" /S /CurrentUser || status=$?
wineserver -w
check test "$status" = 0
check test "$(entry DisplayVersion)" = "$NEXT_VERSION"
{ file_list "$NEXT_FOLDER"; echo uninstall.exe; } | LC_ALL=C sort > "$WORK/files-expected"
installed_files > "$WORK/files-after"
exactly_the_new_files() { diff "$WORK/files-expected" "$WORK/files-after"; }
check exactly_the_new_files
check grep -qx plugins/imageformats/qgif.dll "$WORK/files-before"
one_entry() {
    local entries hive
    entries=$(for hive in HKCU HKLM; do
                  wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s
              done 2>/dev/null | tr -d '\r' | grep -cE '^ +DisplayName +REG_SZ +Kalvor$' || true)
    [ "$entries" = 1 ]
}
check one_entry
estimated_size() { [ "$(printf '%d' "$(entry EstimatedSize)")" -gt 10000 ]; }
check estimated_size
open_with() { wine reg query 'HKCU\Software\Classes\.epr\OpenWithProgids' /v Kalvor.Project >/dev/null 2>&1; }
check open_with
check cmp -s "$REPO/tests/project/data/small.epr" "$documents/Мой проект.epr"
# The program itself writes the value again as a number.
setting_kept() {
    wine reg query 'HKCU\Software\dornvik\kalvor' /v currency | tr -d '\r' |
        grep -qE 'currency +(REG_SZ +1|REG_DWORD +0x1)$'
}
check setting_kept

step "uninstall"
folder=$(dirname "$PROGRAM")
wine "$(winpath "$folder/uninstall.exe")" /CurrentUser /S
# The uninstaller runs on from a copy of itself: wait for every process of the prefix.
wineserver -w
check test ! -e "$folder"
check test -z "$(entry DisplayVersion)"
no_file_type() {
    ! wine reg query 'HKCU\Software\Classes\Kalvor.Project' >/dev/null 2>&1 &&
        ! wine reg query 'HKCU\Software\Classes\.epr' >/dev/null 2>&1
}
check no_file_type
check test -z "$(find "$WINEPREFIX/drive_c" -iname 'Kalvor.lnk')"
check cmp -s "$REPO/tests/project/data/small.epr" "$documents/Мой проект.epr"
check setting_kept

checks_done "upgrade test"
