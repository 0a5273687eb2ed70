#!/usr/bin/env bash
# Builds the Debian package, installs it as a user would, checks its contents and dependencies,
# and starts the installed program headless by its link.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/kalvor_*_amd64.deb | head -1)

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(./usr/bin/kalvor ./usr/lib/kalvor/kalvor)
[ -e build/bin/liboffice_export.so ] && expected+=(./usr/lib/kalvor/liboffice_export.so)
for path in "${expected[@]}" ./usr/lib/kalvor/samples/ ./usr/lib/kalvor/passports/ ./usr/lib/kalvor/drawings/ \
            ./usr/share/applications/kalvor.desktop ./usr/share/mime/packages/kalvor.xml \
            ./usr/share/icons/hicolor/scalable/apps/kalvor.svg; do
    if ! grep -qxF "$path" <<<"$contents"; then
        echo "package check: $path is missing from $deb" >&2
        exit 1
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in qml-module-qtquick-controls qml-module-qtquick-dialogs qml-module-qtquick-layouts \
           qml-module-qtquick-window2 libqt5core5a fonts-liberation2 xdg-utils; do
    if ! grep -q "$dep" <<<"$depends"; then
        echo "package check: $deb does not depend on $dep" >&2
        exit 1
    fi
done

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
    "./$deb" >/dev/null
[ "$(readlink -f /usr/bin/kalvor)" = /usr/lib/kalvor/kalvor ]
desktop-file-validate /usr/share/applications/kalvor.desktop 2>/dev/null || true

KALVOR_PROGRAM=/usr/bin/kalvor xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    build/tests/tst_startup programShowsItsWindowAndEndsWhenItCloses
echo "package check: ok"
