#!/usr/bin/env bash
# Rebuilds the binary report templates in templates/<lang>/ from the text sources here:
# the flat ODF files through LibreOffice headless (a private, throw-away profile, so the
# user's own LibreOffice settings are neither used nor touched), the banner through
# rsvg-convert and ImageMagick. The HTML pages are text already and live in templates/
# alone, the mail pages in the Windows-1251 they are shipped in.
# Needs libreoffice-calc-nogui, libreoffice-writer-nogui, librsvg2-bin, imagemagick.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d /tmp/kalvor-templates.XXXXXX)"
trap 'rm -rf "$work"' EXIT

convert_to() { # <filter> <source> <target>
    local out="$work/out"
    rm -rf "$out" && mkdir -p "$out"
    soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
        --convert-to "$1" --outdir "$out" "$2" >/dev/null 2>&1
    local produced
    produced="$(find "$out" -type f | head -n 1)"
    [ -n "$produced" ] || { echo "LibreOffice did not convert $2" >&2; exit 1; }
    mv "$produced" "$3"
    echo "$3"
}

rsvg-convert -w 956 -h 237 "$here/head.svg" -o "$work/head.png"
for lang in ru en; do
    dest="$root/templates/$lang"
    mkdir -p "$dest"
    convert_to 'xls:MS Excel 97' "$here/$lang/template_xls.fods" "$dest/template.xls"
    convert_to 'ods:calc8' "$here/$lang/template_ods.fods" "$dest/template.ods"
    convert_to 'doc:MS Word 97' "$here/$lang/template_doc.fodt" "$dest/template.doc"
    convert "$work/head.png" -background '#f6f0e4' -flatten -quality 90 "$dest/head.jpg"
done
# Only the Russian print page shows the PNG banner; the English set carries the JPEG alone.
cp "$work/head.png" "$root/templates/ru/head.png"
