#!/usr/bin/env bash
# Builds the Debian package and checks it without installing it: lintian's verdict, the file
# list and dependencies, and the program started by its link from the package's files unpacked
# into a throw-away root. Nothing on the machine's own /usr changes.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "package check: $*" >&2
    exit 1
}

rm -f build/kalvor_*.deb
(cd build && cpack -G DEB >/dev/null)
debs=(build/kalvor_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}

# Errors and warnings fail.
if ! verdict=$(lintian --fail-on error,warning "$deb" 2>&1); then
    echo "$verdict" >&2
    fail "lintian found errors or warnings in $deb"
fi

root=$(mktemp -d -t kalvor-package.XXXXXX)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

expected=(usr/bin/kalvor usr/lib/kalvor/kalvor usr/lib/kalvor/samples usr/lib/kalvor/passports
          usr/lib/kalvor/drawings usr/lib/kalvor/guide.pdf usr/share/applications/kalvor.desktop
          usr/share/mime/packages/kalvor.xml usr/share/icons/hicolor/scalable/apps/kalvor.svg
          usr/share/metainfo/ru.dornvik.kalvor.metainfo.xml usr/share/man/man1/kalvor.1.gz
          usr/share/doc/kalvor/copyright usr/share/doc/kalvor/changelog.gz)
[ -e build/bin/liboffice_export.so ] && expected+=(usr/lib/kalvor/liboffice_export.so)
for path in "${expected[@]}"; do
    [ -e "$root/$path" ] || fail "$path is missing from $deb"
done
[ "$(readlink "$root/usr/bin/kalvor")" = ../lib/kalvor/kalvor ] ||
    fail "usr/bin/kalvor does not link to ../lib/kalvor/kalvor"
desktop-file-validate "$root/usr/share/applications/kalvor.desktop" ||
    fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/ru.dornvik.kalvor.metainfo.xml" ||
    fail "the AppStream metainfo is not valid"

depends=$(dpkg-deb -f "$deb" Depends)
for dep in qml-module-qtquick-controls qml-module-qtquick-dialogs qml-module-qtquick-layouts \
           qml-module-qtquick-window2 libqt5core5a fonts-liberation2 xdg-utils \
           shared-mime-info libfile-mimeinfo-perl; do
    grep -qE "(^|[ ,|])$dep([ ,(]|$)" <<<"$depends" || fail "$deb does not depend on $dep"
done
# What installing it would do here (a simulation, which changes nothing): the set-up has
# brought every dependency, so nothing but the package itself would come or go.
others=$(apt-get install -s -q --no-install-recommends "./$deb" 2>&1 |
         awk '/^(Inst|Remv|Conf|Purg) / && $2 != "kalvor"')
[ -z "$others" ] || fail "installing $deb here would also change: $others"

KALVOR_PROGRAM="$root/usr/bin/kalvor" xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    build/tests/tst_startup programShowsItsWindowAndEndsWhenItCloses
echo "package check: ok"
