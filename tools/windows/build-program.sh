#!/bin/bash
# Cross-builds the Windows x86 program against the cache of build-cache.sh (built first
# when it is missing), lays out the program's folder, checks that it holds everything the
# program loads, and packs it into the installer.
#
#   KALVOR_WINDOWS_CACHE      the cache folder (default /var/cache/kalvor-windows)
#   KALVOR_QT_SOURCES         the folder of source tarballs that build-cache.sh may need
#   KALVOR_WINDOWS_BUILD      the build folder (default ./build-windows)
#   KALVOR_UPDATE_PUBLIC_KEY  the key that downloaded installers must be signed with
#   KALVOR_SIGN               a command that signs the file whose path it is given, in place:
#                             run on kalvor.exe, office_export.dll, the uninstaller and the
#                             installer
#   KALVOR_WINDOWS_TESTS=1    also builds the tests and the bench floor that run under Wine
#   KALVOR_PACK_ONLY=1        packs the folder build-windows/kalvor as it is (no build)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
export KALVOR_WINDOWS_CACHE=${KALVOR_WINDOWS_CACHE:-/var/cache/kalvor-windows}
CACHE=$KALVOR_WINDOWS_CACHE
BUILD=${KALVOR_WINDOWS_BUILD:-$REPO/build-windows}
cores=$(nproc)
JOBS=${KALVOR_JOBS:-$((cores < 8 ? cores : 8))}
TRIPLE=i686-w64-mingw32
QT=$CACHE/qt
DEPS=$CACHE/deps
VERSION=$(sed -n 's/^project(kalvor VERSION \([0-9.]*\).*/\1/p' "$REPO/CMakeLists.txt")

# The build machine's own packages: the host build below writes the documents, and the
# resources take their fonts and Qt's translation from Debian's packages.
bash "$REPO/tools/setup.sh"
bash "$HERE/build-cache.sh"

if [ "$(id -u)" = 0 ]; then
    # icoutils: the program's icons; nsis: the installer.
    missing=()
    for p in nsis icoutils; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
DIST=$BUILD/kalvor
mkdir -p "$BUILD"

# KALVOR_SIGN as a program of its own, for NSIS as for the files here.
SIGN=
if [ -n "${KALVOR_SIGN:-}" ]; then
    SIGN=$BUILD/sign-file
    printf '#!/bin/sh\nexec %s "$1"\n' "$KALVOR_SIGN" > "$SIGN"
    chmod +x "$SIGN"
fi

build() {
    # samples/, passports/ and drawings/ are written by a program of the build machine.
    cmake -S "$REPO" -B "$BUILD/host" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD/host" -j"$JOBS" --target kalvor_document_files kalvor_guide_file

    cmake -S "$REPO" -B "$BUILD/cross" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$HERE/mingw32-toolchain.cmake" -DKALVOR_WINDOWS_CACHE="$CACHE" \
        -DCMAKE_PREFIX_PATH="$QT;$DEPS" -DBUILD_TESTING=OFF \
        -DKALVOR_WINDOWS_TESTS="$([ "${KALVOR_WINDOWS_TESTS:-0}" = 1 ] && echo ON || echo OFF)" \
        -DKALVOR_UPDATE_PUBLIC_KEY="${KALVOR_UPDATE_PUBLIC_KEY:-}"
    cmake --build "$BUILD/cross" -j"$JOBS"
}

lay_out() {
    # The program's folder, as the installer puts it on the user's machine.
    rm -rf "$DIST" && mkdir -p "$DIST"
    cp "$BUILD/cross/bin/kalvor.exe" "$BUILD/cross/bin/office_export.dll" "$DIST/"
    for folder in samples passports drawings; do
        cp -r "$BUILD/host/bin/$folder" "$DIST/"
    done
    cp "$BUILD/host/bin/guide.pdf" "$DIST/"
    mkdir -p "$DIST/plugins"
    for plugin in platforms/qwindows.dll printsupport/windowsprintersupport.dll \
                  styles/qwindowsvistastyle.dll iconengines/qsvgicon.dll \
                  imageformats/qsvg.dll imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll; do
        if [ -f "$QT/plugins/$plugin" ]; then
            mkdir -p "$DIST/plugins/$(dirname "$plugin")"
            cp "$QT/plugins/$plugin" "$DIST/plugins/$plugin"
        fi
    done
    # The QML modules that the scene imports, and those that they import in turn, as the cross
    # Qt's scanner finds them in the cache.
    mkdir -p "$DIST/qml"
    "$QT/bin/qmlimportscanner" -rootPath "$REPO/qml" -importPath "$QT/qml" |
        python3 "$HERE/qmlmodules.py" | awk '$2 != "-" { print $2 }' | sort -u | while read -r path; do
        module=${path#"$QT/qml/"}
        mkdir -p "$DIST/qml/$module"
        cp -r "$path/." "$DIST/qml/$module/"
    done
    find "$DIST/qml" -name '*.qmlc' -delete
    printf '%s\n' '[Paths]' 'Prefix = .' 'Plugins = plugins' 'Qml2Imports = qml' \
        'Translations = translations' > "$DIST/qt.conf"

    # Every DLL that the program, its library, its plugins and its QML modules import, found in
    # the cache or in MinGW's runtime; Windows' own DLLs are left to the system.
    gccdir=$(dirname "$($TRIPLE-gcc-posix -print-libgcc-file-name)")
    search=("$QT/bin" "$DEPS/bin" "$DEPS/lib" "$gccdir" /usr/$TRIPLE/lib)
    declare -A seen=()
    pending=($(find "$DIST" -iname '*.exe' -o -iname '*.dll'))
    while [ ${#pending[@]} -gt 0 ]; do
        file=${pending[0]}; pending=("${pending[@]:1}")
        for dll in $($TRIPLE-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
            key=${dll,,}
            [ -n "${seen[$key]:-}" ] && continue
            seen[$key]=1
            for dir in "${search[@]}"; do
                if [ -f "$dir/$dll" ]; then
                    cp "$dir/$dll" "$DIST/"
                    pending+=("$DIST/$dll")
                    break
                fi
            done
        done
    done

    find "$DIST" \( -iname "*.exe" -o -iname "*.dll" \) -exec $TRIPLE-strip --strip-unneeded {} +
    # The program's own files carry the maker's signature; the signature goes last.
    if [ -n "$SIGN" ]; then
        for file in "$DIST/kalvor.exe" "$DIST/office_export.dll"; do
            "$SIGN" "$file"
        done
    fi
}

if [ "${KALVOR_PACK_ONLY:-0}" != 1 ]; then
    build
    lay_out
fi
bash "$HERE/check-folder.sh" "$DIST"

# The installer's file lists, from the folder itself: the uninstaller removes exactly these.
: > "$BUILD/files.nsh"
: > "$BUILD/unfiles.nsh"
(cd "$DIST" && find . -type d | sed 's|^\./\?||' | sort) | while read -r dir; do
    win=${dir//\//\\}
    echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >> "$BUILD/files.nsh"
    find "$DIST/${dir:-.}" -maxdepth 1 -type f | sort | while read -r file; do
        echo "File \"$file\"" >> "$BUILD/files.nsh"
        echo "Delete \"\$INSTDIR${win:+\\$win}\\$(basename "$file")\"" >> "$BUILD/unfiles.nsh"
    done
done
# The shortcut's working folder is the last output path.
echo 'SetOutPath "$INSTDIR"' >> "$BUILD/files.nsh"
(cd "$DIST" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r dir; do
    echo "RMDir \"\$INSTDIR\\${dir//\//\\}\"" >> "$BUILD/unfiles.nsh"
done

# The size that the uninstall entry shows, in KiB, with the uninstaller.
size_kb=$(( $(du -sk --apparent-size "$DIST" | cut -f1) + 100 ))
makensis -V2 -DVERSION="$VERSION" -DLISTS="$BUILD" -DOUTFILE="$BUILD/kalvor-$VERSION-setup.exe" \
    -DICON="$BUILD/cross/windows-identity/kalvor.ico" -DSIZE_KB="$size_kb" ${SIGN:+-DSIGN="$SIGN"} \
    "$HERE/kalvor.nsi"
echo "installer: $BUILD/kalvor-$VERSION-setup.exe ($(du -h "$BUILD/kalvor-$VERSION-setup.exe" | cut -f1))"
