#!/bin/sh
# Contact sheets of the rendered pictures for a visual check, written to the folder given
# (default: /tmp/kalvor-sheets). Each group sits on the ground it is shown on.
set -e
cd "$(dirname "$0")/../.."
out=${1:-/tmp/kalvor-sheets}
mkdir -p "$out"
sheet() { # name ground files...
    name=$1; ground=$2; shift 2
    montage "$@" -background "$ground" -geometry +10+10 -tile 9x "$out/$name.png"
}
sheet menu '#3e4045' img/menu/*.png img/windowmenu-button-*.png img/scroll-*.png img/tmenu/arrow.png
sheet pieces '#f4f1ea' img/bluebutton-*.png img/bluetab-*.png img/graytab-*.png img/tmenu/delim.png \
    img/tmenu/footer*.png img/menu-groundfooter.png img/arrow-down.png img/check.png img/info/decor.png
sheet colours '#f4f1ea' $(for i in 0 1 2 3 4 5 6 7 8 9 10 11; do echo img/colors/$i.png; done) img/ral-mask.png
sheet addons '#ffffff' addons/*.png
sheet large '#f4f1ea' img/logo.png img/splash.png img/logo-capt.png img/newproject-ground.png \
    img/inputdialog-ground.png img/info/ground.png
convert img/background.png img/background.png +append \( +clone \) -append -resize 50% "$out/background-2x2.png"
echo "contact sheets in $out"
