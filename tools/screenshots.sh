#!/usr/bin/env bash
# Takes the README's screenshots from the real program under a virtual display, acting on it
# with clicks as a user would:   bash tools/screenshots.sh [program]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/kalvor}
out=docs/screenshots
mkdir -p "$out"

if [ -z "${KALVOR_SCREENSHOTS_INNER:-}" ]; then
    export KALVOR_SCREENSHOTS_INNER=1
    exec xvfb-run -a -s "-screen 0 1366x860x24 -noreset" bash "$0" "$program"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/dornvik"
# No network: the built-in rates, and no update question.
printf '[rates]\nurl=http://127.0.0.1:9\ntimeout=500\n[update]\nurl=http://127.0.0.1:9/kalvor.xml\n' \
    > "$home/dornvik/kalvor.conf"
# and no recovery copy kept from this run or offered from another
export XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home/data

"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$home"' EXIT
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^KALVOR v' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1

shot() { sleep 0.8; import -window root -resize 75% -colors 256 PNG8:"$out/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; }

shot start
click 82 75; shot new-project          # "Новый проект"
click 612 624                          # "Создать"
click 100 170; shot selection          # a model from the model menu
click 224 829                          # "Добавить результаты в спецификацию"
click 400 568; shot project-list      # "Общая спецификация"
click 748 75; shot accessories         # "Комплектующие"
click 748 75; sleep 1                  # back to the selection
click 768 232; sleep 1                 # "Подбор по мощности…"
xdotool type 2500; xdotool key Return; shot sizing
xdotool key Escape
# the keys to the main window again: without a window manager nobody gives it back
xdotool search --onlyvisible --name '^KALVOR v' windowfocus
xdotool key alt+Return; shot properties    # "Свойства проекта"
xdotool key Escape
click 1021 75; sleep 0.6; click 1100 197; shot seller   # "Помощь", "Реквизиты продавца"
xdotool key Escape
click 1021 75; sleep 0.6; click 1100 255; shot about    # "Помощь", "О программе"
xdotool key Escape
click 653 95; sleep 0.8; shot print-menu                # the print button's drop-down
xdotool key Escape

# A house priced room by room, with the dealer's discount and VAT: opened by a second run.
kill $pid; wait $pid 2>/dev/null || true
cp tests/project/data/house.epr "$home/house.epr"
# the first run's changed project left a recovery copy: this run has data of its own
XDG_DATA_HOME=$home/data2 "$program" "$home/house.epr" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^KALVOR v.*Ивановых' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1
# the pointer left over the print button by the first run would show its tooltip
xdotool mousemove 1000 420
shot rooms                                           # the rooms' lines in the project list
xdotool mousemove 500 720 click 3; sleep 0.6; shot row-menu    # a row's menu
xdotool key Escape
xdotool search --onlyvisible --name '^KALVOR v' windowfocus
click 300 829; xdotool type "Детская"; xdotool key Tab; xdotool type 800; shot room-dialog
xdotool key Escape
xdotool search --onlyvisible --name '^KALVOR v' windowfocus
click 470 829; shot terms                            # "Скидка и НДС…"
xdotool key Escape
xdotool search --onlyvisible --name '^KALVOR v' windowfocus
for _ in $(seq 12); do xdotool mousemove 500 720 click 5; done; shot vat-sums   # the list's end
echo "screenshots written to $out"
