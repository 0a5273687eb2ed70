#!/bin/bash
# What a Windows user meets, under Wine, for a user named "Пользователь" and a program installed
# for all users: the settings and
# the rate cache in the user's registry branch; a project in "Документы" with a name of
# Cyrillic letters and "№" opens as the program's argument and through the file type
# ("wine start" on the file), and is saved, opened again, printed and exported there; the
# export lies below the user's temporary folder.
#
#   tools/windows/details.sh [installer]   (after KALVOR_WINDOWS_TESTS=1 build-program.sh)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/winesupport.sh"
INSTALLER=${1:-$BUILD/kalvor-$VERSION-setup.exe}
SHOTS=${KALVOR_SHOTS:-$BUILD/details-shots}
WORK=$BUILD/details
WINDOWS_USER=Пользователь

[ -f "$INSTALLER" ] || { echo "no installer at $INSTALLER: run tools/windows/build-program.sh" >&2; exit 1; }
reports=$BUILD/cross/tests/tst_windowsreports.exe
[ -f "$reports" ] || { echo "no Windows tests: KALVOR_WINDOWS_TESTS=1 build-program.sh" >&2; exit 1; }
wine_packages
rm -rf "$WORK" "$SHOTS" && mkdir -p "$WORK" "$SHOTS"

program_pid=
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    wine_stop
}
trap finish EXIT
wine_start "$BUILD/wine-details" "$WINDOWS_USER"

# registry KEY: the key and its subkeys as text, lists of texts (hex(7)) decoded; the console
# would lose the Cyrillic letters.
registry() {
    rm -f "$WORK/key.reg"
    wine reg export "$1" "$(winpath "$WORK")\\key.reg" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$WORK/key.reg" | tr -d '\r' | python3 -c '
import re, sys
text = re.sub(r"\\\n\s*", "", sys.stdin.read())
for line in text.splitlines():
    m = re.match(r"^(\"[^\"]*\")=hex\(7\):(.*)$", line)
    if m:
        data = bytes(int(b, 16) for b in m.group(2).split(","))
        line = m.group(1) + "=" + "|".join(data.decode("utf-16-le").rstrip("\0").split("\0"))
    print(line)'
}

# For all users: Wine does not merge the user's file types into the system's, as Windows
# does, so only there does "wine start" find the program of an ".epr" file. The smoke and
# upgrade runs install for the current user.
step "install for all users, run as $WINDOWS_USER"
check install_silent "$INSTALLER" /AllUsers
profile=$WINEPREFIX/drive_c/users/$WINDOWS_USER
check test -f "$WINEPREFIX/drive_c/Program Files/Kalvor/kalvor.exe"

# The day's rates from a server of this test, in the service's own form.
mkdir -p "$WORK/www/scripts"
cp "$REPO/tests/rates/fixtures/daily.xml" "$WORK/www/scripts/XML_daily.asp"
serve_folder "$WORK/www"
point_program_at "http://127.0.0.1:$HTTP_PORT"

documents=$profile/Документы
mkdir -p "$documents"
project="$documents/Проект №1.epr"
cp "$REPO/tests/project/data/small.epr" "$project"
windows_project="C:\\users\\$WINDOWS_USER\\Документы\\Проект №1.epr"

# opened TITLE: until the program's window shows that project and has stopped changing.
opened() {
    window=$(wait_window "^KALVOR v$VERSION - .*\\[Проект №1.epr\\]" 60 || true)
    [ -n "$window" ] && wait_still "$window" 30
}
stop_program() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    program_pid=
    wineserver -k || true
}

step "open $windows_project as the argument"
(cd "$(dirname "$PROGRAM")" && exec wine "$PROGRAM" "$windows_project") > "$WORK/program.log" 2>&1 &
program_pid=$!
check opened
[ -n "$window" ] && shot 1-cyrillic-project "$window"
stop_program

step "settings and rate cache in the registry"
registry 'HKCU\Software\dornvik\kalvor' > "$WORK/settings.txt"
remembered() { grep -q 'Проект №1.epr' "$WORK/settings.txt"; }
check remembered
check grep -q "GET /scripts/XML_daily.asp?date_req=" "$WORK/www.log"
registry 'HKCU\Software\Quorlant' > "$WORK/rates.txt"
quotes=$(grep -o '<Valute ' "$REPO/tests/rates/fixtures/daily.xml" | wc -l)
cached() {
    grep -qx '"size"=dword:'"$(printf '%08x' "$quotes")" "$WORK/rates.txt" &&
        grep -q '"charCode"="EUR"' "$WORK/rates.txt"
}
check cached

step "open it through its file type"
# wine start: the shell opens the file with the program the file type names.
(exec wine start /unix "$project") > "$WORK/start.log" 2>&1 &
check opened
[ -n "$window" ] && shot 2-opened-by-file-type "$window"
stop_program

step "save, open again, print and export in the user's folders"
out=$documents/Отчёты
mkdir -p "$out"
check run_reports "C:\\users\\$WINDOWS_USER\\Документы\\Отчёты" "$windows_project"
check test -f "$out/Проект №1 (копия).epr"
printed() { pdftotext "$out/print.pdf" - | grep -q "Orlanda 650/500, 10 секций"; }
check printed
ods_content() { ods_lists "$out/export.ods" "Orlanda 650/500-10"; }
check ods_content
exported=$(cat "$out/export-path.txt" 2>/dev/null || true)
echo "exported into: $exported"
# The user's temporary folder, as Wine sets it.
temp=$(registry 'HKCU\Environment' | sed -n 's/^"TEMP"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g')
temp=${temp//%USERPROFILE%/C:\\users\\$WINDOWS_USER}
echo "the user's temporary folder: $temp"
below_user_temp() { [[ -n "$temp" && "${exported,,}" == "${temp,,}\\"* ]]; }
check below_user_temp
# A folder of the export's own below the temporary folder comes with the change of the
# export folder; until then the file lies in the temporary folder itself.
rest=${exported:${#temp}+1}
if [[ "$rest" == *\\* ]]; then
    echo "the export has a folder of its own: ${rest%%\\*}"
else
    echo "note: the export lies in the temporary folder itself, in no folder of its own"
fi

step "the quote by e-mail through the simple mail interface"
# Wine's MAPI32 has no mail program behind it: it hands the message on as a mailto link to the
# mailer its registry names, here one that writes down what it is given.
cat > "$WORK/mailer" <<'SH'
#!/bin/sh
printf '%s\n' "$@" >> "${0%/*}/mailed.txt"
SH
chmod +x "$WORK/mailer"
rm -f "$WORK/mailed.txt"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Mailers /d "$WORK/mailer" /f >/dev/null 2>&1
(cd "$(dirname "$PROGRAM")" && exec wine "$PROGRAM" "$windows_project") > "$WORK/program.log" 2>&1 &
program_pid=$!
check opened
if [ -n "$window" ]; then
    # the print button's drop-down, its third entry: "Отправить по e-mail…"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 653)) $((Y + 95)) click 1
    sleep 1
    xdotool key Down Down Down Return
fi
mailed() {
    local i
    for i in $(seq 150); do
        grep -q '^mailto:sokolova@example.ru' "$WORK/mailed.txt" 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}
check mailed
quote_pdf_written() {
    find "$profile" -path '*/Temp/kalvor/*' -name '*№12.pdf' -size +1k | grep -q .
}
check quote_pdf_written
stop_program

step "help and version from the command line"
# Into a console or a file the program prints them; started where no console exists, as
# Explorer starts it, it shows them in a box.
printed_version() { wine "$PROGRAM" --version 2>/dev/null | tr -d '\r' | grep -qx "kalvor $VERSION"; }
check printed_version
printed_help() { wine "$PROGRAM" --help 2>/dev/null | grep -q -- '--version'; }
check printed_help
(wine start /unix "$PROGRAM" --help >/dev/null 2>&1 </dev/null) &
help_box=$(wait_window '^kalvor$' 60 || true)
check test -n "$help_box"
if [ -n "$help_box" ]; then
    shot 4-help-box "$help_box"
    xdotool key --window "$help_box" Return || true
fi
help_box_closed() {
    local i
    for i in $(seq 100); do
        [ -z "$(xdotool search --onlyvisible --name '^kalvor$' 2>/dev/null)" ] && return 0
        sleep 0.2
    done
    return 1
}
check help_box_closed
wineserver -k || true

checks_done "details run"
