#!/bin/bash
# Fails when the program's Windows folder misses anything the program loads: every QML
# module that the scene's files import (and the modules those import in turn) must resolve
# inside the folder with its plugin, and every DLL that a file of the folder imports must lie
# beside kalvor.exe or be one of Windows' own.
#
#   tools/windows/check-folder.sh FOLDER
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
DIST=$(cd "${1:?usage: check-folder.sh FOLDER}" && pwd)
CACHE=${KALVOR_WINDOWS_CACHE:-/var/cache/kalvor-windows}
TRIPLE=i686-w64-mingw32

# What Windows itself brings, from Windows 7 on.
SYSTEM_DLLS=" advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll d2d1.dll d3d11.dll
    d3d9.dll dnsapi.dll dwmapi.dll dwrite.dll dxgi.dll gdi32.dll imm32.dll iphlpapi.dll
    kernel32.dll mpr.dll msvcrt.dll netapi32.dll ntdll.dll ole32.dll oleaut32.dll opengl32.dll
    rpcrt4.dll secur32.dll setupapi.dll shell32.dll shlwapi.dll user32.dll userenv.dll
    uxtheme.dll version.dll winmm.dll winspool.drv ws2_32.dll wtsapi32.dll "
SYSTEM_DLLS=" $(echo $SYSTEM_DLLS) "

failures=0
fail() { echo "missing: $*" >&2; failures=$((failures + 1)); }

# QML modules: found by the cross Qt's scanner once in the folder and once in the cache. A
# module that not even the cache holds, and that the scene's own files do not import, is
# imported only by files of Qt's modules that the scene never loads (the gauges' styles, for
# example): noted, not counted.
modules() {
    "$CACHE/qt/bin/qmlimportscanner" -rootPath "$REPO/qml" -importPath "$1" |
        python3 "$HERE/qmlmodules.py" | sort -u
}
declare -A in_cache=() own=()
for name in $(grep -rhoE '^import +[A-Za-z][A-Za-z0-9.]*' "$REPO/qml" | awk '{ print $2 }'); do
    own[$name]=1
done
while read -r name path plugin; do
    in_cache[$name]=$path
done < <(modules "$CACHE/qt/qml")
while read -r name path plugin; do
    if [ "$path" = - ]; then
        if [ "${in_cache[$name]:--}" = - ] && [ -z "${own[$name]:-}" ]; then
            echo "note: $name, imported only by files of Qt's modules, has no folder in the cache" >&2
        else
            fail "the QML module $name"
        fi
    elif [[ "$path" != "$DIST/qml/"* ]]; then
        fail "the QML module $name (found outside the folder, in $path)"
    elif [ "$plugin" != - ] && [ ! -f "$path/$plugin.dll" ]; then
        fail "the plugin $plugin.dll of the QML module $name"
    fi
done < <(modules "$DIST/qml")

# The plug-ins of the window, of the dialogs' Windows look and of printing.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll \
              printsupport/windowsprintersupport.dll; do
    [ -f "$DIST/plugins/$plugin" ] || fail "the plug-in plugins/$plugin"
done

# DLLs: the folder's own lie beside the program, where Windows looks first for every file
# of the process, plugins included.
declare -A beside=()
for file in "$DIST"/*.dll; do
    name=$(basename "$file")
    beside[${name,,}]=1
done
while read -r file; do
    for dll in $($TRIPLE-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        key=${dll,,}
        [ -n "${beside[$key]:-}" ] && continue
        [[ "$SYSTEM_DLLS" == *" $key "* ]] && continue
        fail "$dll, imported by ${file#"$DIST"/}"
    done
done < <(find "$DIST" \( -iname '*.exe' -o -iname '*.dll' \) | sort)

if [ "$failures" -gt 0 ]; then
    echo "the folder $DIST misses $failures file(s) that the program loads" >&2
    exit 1
fi
echo "folder check: every QML import and every DLL of $DIST resolves"
