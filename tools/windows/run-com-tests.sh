#!/bin/bash
# The Excel and Word fillers of the Windows program against Windows' COM under Wine: the
# tests' in-memory office model is served by an in-process automation server DLL that a fresh
# prefix registers as "Excel.Application" and "Word.Application".
# Builds the program with its Windows tests first (tools/windows/build-program.sh).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
export KALVOR_WINDOWS_CACHE=${KALVOR_WINDOWS_CACHE:-/var/cache/kalvor-windows}
BUILD=${KALVOR_WINDOWS_BUILD:-$REPO/build-windows}
TRIPLE=i686-w64-mingw32
source "$HERE/winesupport.sh"

wine_packages
[ "${KALVOR_SKIP_BUILD:-0}" = 1 ] || KALVOR_WINDOWS_TESTS=1 bash "$HERE/build-program.sh"
TESTS=$BUILD/cross/tests

trap wine_stop EXIT
wine_start "$BUILD/wine-com"

server=$(winpath "$TESTS/kalvor_modelserver.dll")
reg=$BUILD/modelserver.reg
{
    echo 'REGEDIT4'
    for entry in "Excel.Application {28DBA0F4-1E25-44B8-A332-7F5FD216BB99}" \
                 "Word.Application {31EF1FE3-A327-45F0-8922-E35C9F255820}"; do
        progid=${entry% *}
        clsid=${entry#* }
        printf '\n[HKEY_CLASSES_ROOT\\%s\\CLSID]\n@="%s"\n' "$progid" "$clsid"
        printf '\n[HKEY_CLASSES_ROOT\\CLSID\\%s\\ProgID]\n@="%s"\n' "$clsid" "$progid"
        printf '\n[HKEY_CLASSES_ROOT\\CLSID\\%s\\InprocServer32]\n@="%s"\n"ThreadingModel"="Apartment"\n' \
            "$clsid" "${server//\\/\\\\}"
    done
} > "$reg"
wine regedit /S "$(winpath "$reg")"
wineserver -w

# The DLLs come from where they were built; nothing is copied into the prefix.
gccdir=$(dirname "$($TRIPLE-gcc-posix -print-libgcc-file-name)")
path=""
for dir in "$KALVOR_WINDOWS_CACHE/qt/bin" "$KALVOR_WINDOWS_CACHE/deps/bin" "$gccdir" \
           "/usr/$TRIPLE/lib" "$TESTS" "$BUILD/cross/bin"; do
    path+="$(winpath "$dir");"
done
export WINEPATH=$path
export QT_PLUGIN_PATH=$(winpath "$KALVOR_WINDOWS_CACHE/qt/plugins")
export QT_QPA_PLATFORM=offscreen
export KALVOR_SOURCE_DIR=$(winpath "$REPO")

failed=0
for test in tst_comexcelexport tst_comwordexport tst_comfillerfailures; do
    echo "== $test"
    status=0
    # Qt Test writes into a file: Wine loses a console program's piped output here.
    rm -f "$BUILD/$test.log"
    (cd "$TESTS" && wine "$test.exe" -o "$(winpath "$BUILD")\\$test.log,txt") \
        > "$BUILD/$test.wine.log" 2>&1 || status=$?
    tr -d '\r' < "$BUILD/$test.log" 2>/dev/null || cat "$BUILD/$test.wine.log"
    [ "$status" = 0 ] || failed=$((failed + 1))
done
if [ "$failed" = 0 ]; then
    echo "COM tests under Wine: all passed"
else
    echo "COM tests under Wine: $failed failed"
fi
exit "$failed"
