#!/bin/bash
# The update flow end to end under Wine. The installed program, built with a key of this test,
# finds on a server at 127.0.0.1 a manifest announcing the next version; the user answers
# "Да" in both questions, the download shows its progress, the signature checks out, the
# installer starts and the program quits; the installer, driven like a user would, upgrades
# the installed folder, and the program it starts shows the new version. A second run offers
# an installer signed with another key: nothing is installed, the program goes on.
#
#   tools/windows/update-test.sh   (builds what it needs into build-windows/keyed and next)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/winesupport.sh"
SHOTS=${KALVOR_SHOTS:-$BUILD/update-shots}
WORK=$BUILD/update
wine_packages

# The test's update key, kept between runs so that the keyed build is built once.
KEYS=$BUILD/update-key
mkdir -p "$KEYS"
[ -f "$KEYS/key.pem" ] || openssl genpkey -algorithm ed25519 -out "$KEYS/key.pem"
public=$(openssl pkey -in "$KEYS/key.pem" -pubout -outform DER | tail -c 32 | base64)
KALVOR_UPDATE_PUBLIC_KEY=$public KALVOR_WINDOWS_BUILD=$BUILD/keyed bash "$HERE/build-program.sh"
INSTALLER=$BUILD/keyed/kalvor-$VERSION-setup.exe
build_next_version
rm -rf "$WORK" "$SHOTS" && mkdir -p "$WORK/www" "$SHOTS"
cp "$NEXT_INSTALLER" "$WORK/www/"
setup_name=$(basename "$NEXT_INSTALLER")


# manifest KEY: announces the next version with its Windows installer, signed with KEY as the
# README's "Signing updates" says.
manifest() {
    local sum signature
    sum=$(openssl dgst -sha256 -r "$WORK/www/$setup_name" | cut -c1-64)
    printf '%s\n%s' "$NEXT_VERSION" "$sum" > "$WORK/message"
    openssl pkeyutl -sign -rawin -inkey "$1" -in "$WORK/message" -out "$WORK/signature"
    signature=$(base64 -w0 "$WORK/signature")
    local v=(${NEXT_VERSION//./ })
    cat > "$WORK/www/kalvor.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<update version="${v[0]}" revision="${v[1]}" build="${v[2]}">
  <description lang="ru">Версия $NEXT_VERSION: исправления</description>
  <install>
    <windows>
      <source version="${v[0]}" revision="${v[1]}" sig="$signature">http://127.0.0.1:$HTTP_PORT/$setup_name</source>
    </windows>
  </install>
</update>
XML
}

UNINSTALL='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvor'
installed_version() {
    wine reg query "$UNINSTALL" /v DisplayVersion 2>/dev/null | tr -d '\r' |
        awk '$1 == "DisplayVersion" { print $3 }'
}

# prepare PREFIX: a fresh prefix with the keyed program installed, pointed at the server.
prepare() {
    wine_stop
    wine_start "$1"
    # a download that lasts a few seconds, so that its progress shows
    serve_folder "$WORK/www" $((8 * 1024 * 1024))
    install_silent "$INSTALLER"
    point_program_at "" "http://127.0.0.1:$HTTP_PORT/kalvor.xml"
}

start_program() {
    (cd "$(dirname "$PROGRAM")" && exec wine "$PROGRAM") > "$WORK/program.log" 2>&1 &
    program_pid=$!
    main=$(wait_window "^KALVOR v$VERSION\$" 60 || true)
    [ -n "$main" ]
}

# The question boxes are Qt's: "Да" is their default button, so Enter in the box answers it,
# as it does for a user. The box is clicked first, so that it has the keyboard.
answer_yes() {
    local box=$1
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove $((X + 30)) $((Y + 20)) click 1
    xdotool key Return
}

# wait_gone WINDOW SECONDS
wait_gone() {
    local i
    for i in $(seq $(($2 * 5))); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.2
    done
    return 1
}

# The program's other windows while it downloads: the progress dialog.
progress_shown() {
    local i id
    for i in $(seq 150); do
        for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            [ "$id" = "$main" ] && continue
            name=$(xdotool getwindowname "$id" 2>/dev/null || true)
            if [[ -n "$name" && "$name" != Подтверждение* && "$name" != Обнаружена* ]]; then
                shot 2-download
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}

program_pid=
trap 'kill "$program_pid" 2>/dev/null; wine_stop' EXIT

step "update from $VERSION to $NEXT_VERSION"
prepare "$BUILD/wine-update"
manifest "$KEYS/key.pem"
installed_version_before=$(installed_version)
check test "$installed_version_before" = "$VERSION"
check start_program
question=$(wait_window "^Обнаружена новая версия программы\$" 60 || true)
check test -n "$question"
[ -n "$question" ] && shot 1-question && answer_yes "$question"
check progress_shown
check grep -q "GET /$setup_name" "$WORK/www.log"
confirm=$(wait_window "^Подтверждение обновления\$" 120 || true)
check test -n "$confirm"
[ -n "$confirm" ] && shot 3-confirm && answer_yes "$confirm"
# The installer starts; the program quits.
setup=$(wait_window "Kalvor $NEXT_VERSION" 60 || true)
check test -n "$setup"
check wait_exit "$program_pid" 30
program_pid=
if [ -n "$setup" ]; then
    # An upgrade asks for no install mode: its first page is the folder, then "Установить".
    # (The folder's field has a blinking caret: the page never stands still.)
    shot 4-installer-folder
    xdotool key --window "$setup" Return 2>/dev/null
    upgraded() {
        local i
        for i in $(seq 300); do
            [ "$(installed_version)" = "$NEXT_VERSION" ] && return 0
            sleep 0.2
        done
        return 1
    }
    check upgraded
    wait_still "$setup" 30 && shot 5-installer-finished
    # "Готово", with "Запустить Kalvor" checked: the shell starts the program.
    xdotool key --window "$setup" Return 2>/dev/null
fi
again=$(wait_window "^KALVOR v$NEXT_VERSION\$" 60 || true)
check test -n "$again"
[ -n "$again" ] && wait_still "$again" 30 && shot 6-new-version "$again"
{ file_list "$NEXT_FOLDER"; echo uninstall.exe; } | LC_ALL=C sort > "$WORK/files-expected"
check cmp -s "$WORK/files-expected" <(file_list "$(dirname "$PROGRAM")")

step "an installer signed with another key is refused"
prepare "$BUILD/wine-update-refused"
openssl genpkey -algorithm ed25519 -out "$WORK/other-key.pem"
manifest "$WORK/other-key.pem"
file_list "$(dirname "$PROGRAM")" > "$WORK/files-before"
check start_program
question=$(wait_window "^Обнаружена новая версия программы\$" 60 || true)
check test -n "$question"
[ -n "$question" ] && answer_yes "$question"
# The download is checked once it is in, before the program asks to be closed: refused, it
# says why, and the program and its project stay as they were.
refusal=$(wait_window "^Ошибка обновления\$" 120 || true)
check test -n "$refusal"
check test -z "$(xdotool search --onlyvisible --name "^Подтверждение обновления\$" 2>/dev/null)"
shot 7-refused
if [ -n "$refusal" ]; then
    answer_yes "$refusal"
    check wait_gone "$refusal" 30
fi
check kill -0 "$program_pid"
check test "$(installed_version)" = "$VERSION"
check cmp -s "$WORK/files-before" <(file_list "$(dirname "$PROGRAM")")

checks_done "update test"
