#!/bin/bash
# Builds, once, everything the Windows x86 program links against: Qt 5.15 from
# Debian's source packages, cross-compiled with MinGW-w64, and OpenSSL,
# libsodium, libzip and zlib. The result lives outside the repository and is
# reused by later runs; each part is rebuilt only when its stamp is missing.
# A source that the mirror does not serve in full is taken from a folder of
# upstream tarballs, each checked against the SHA-256 below.
#
#   KALVOR_WINDOWS_CACHE  the cache folder (default /var/cache/kalvor-windows)
#   KALVOR_QT_SOURCES     the folder of such tarballs (or clones at their tags)
#   KALVOR_JOBS           parallel jobs (default: the cores, at most 8)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CACHE=${KALVOR_WINDOWS_CACHE:-/var/cache/kalvor-windows}
cores=$(nproc)
JOBS=${KALVOR_JOBS:-$((cores < 8 ? cores : 8))}
TRIPLE=i686-w64-mingw32
SRC=$CACHE/src
WORK=$CACHE/build
DEPS=$CACHE/deps
QT=$CACHE/qt
STAMPS=$CACHE/stamps
TOOLBIN=$CACHE/toolbin
LOG=$CACHE/build-cache.log

mkdir -p "$CACHE" "$SRC" "$WORK" "$DEPS" "$STAMPS" "$TOOLBIN"
exec > >(tee -a "$LOG") 2>&1
started=$(date +%s)
echo "== $(date -u '+%F %T') building the Windows cache in $CACHE with $JOBS jobs"

if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    need=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
          dpkg-dev make cmake autoconf automake libtool perl python3 pkg-config qttools5-dev-tools xz-utils)
    missing=()
    for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
    if [ ${#missing[@]} -gt 0 ]; then
        apt-get update
        apt-get install -y --no-install-recommends "${missing[@]}"
    fi
fi

# Qt's mkspec calls the plain tool names; point them at the posix-thread
# compilers without touching the machine's alternatives.
ln -sf "/usr/bin/$TRIPLE-gcc-posix" "$TOOLBIN/$TRIPLE-gcc"
ln -sf "/usr/bin/$TRIPLE-g++-posix" "$TOOLBIN/$TRIPLE-g++"
ln -sf "/usr/bin/$TRIPLE-g++-posix" "$TOOLBIN/$TRIPLE-c++"
export PATH=$TOOLBIN:$PATH

stamp() { [ -f "$STAMPS/$1" ]; }
done_with() { date -u '+%F %T' > "$STAMPS/$1"; echo "== $1 done after $(( $(date +%s) - started )) s"; }

# Debian's source packages, through a source list of our own so that the
# machine's apt configuration stays as it is.
APT=$CACHE/apt
apt_private() {
    local list=$1; shift
    apt-get -o Dir::Etc::SourceList="$APT/$list.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$APT/lists-$list" -o Dir::Cache="$APT/cache" "$@"
}

apt_source_list() {
    local list=$1 suite=$2 uri
    [ -f "$APT/lists-$list/updated" ] && return 0
    mkdir -p "$APT/lists-$list/partial" "$APT/cache/archives/partial"
    uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    uri=${uri:-http://deb.debian.org/debian}
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" \
        > "$APT/$list.list"
    # apt-get update also succeeds when it could reach nothing.
    apt_private "$list" update && ls "$APT/lists-$list/"*Sources* >/dev/null 2>&1 &&
        touch "$APT/lists-$list/updated"
}

# Unpacks one source package into $SRC/NAME (without its version).
fetch_source() {
    local name=$1 list=${2:-bookworm} dsc
    [ -d "$SRC/$name" ] && return 0
    apt_source_list "$list" "$list"
    (cd "$SRC" && apt_private "$list" source --download-only "$name") || return 1
    dsc=$(ls -t "$SRC/${name}"_*.dsc | head -1)
    rm -rf "$SRC/$name.tmp"
    dpkg-source -x "$dsc" "$SRC/$name.tmp" && mv "$SRC/$name.tmp" "$SRC/$name"
}

# Upstream sources for what the mirror may miss: the Debian package, the
# tarball, the SHA-256 of that tarball, and the public repository with the tag
# and commit that the tarball was made from.
declare -A UPSTREAM=(
    [qtquickcontrols-opensource-src]="qtquickcontrols-everywhere-src-5.15.8.tar.xz
        273ab575a6f51425384ce3cf0e24b5a80f9c44e1be6d309c141d38b6e8082855
        https://code.qt.io/qt/qtquickcontrols.git v5.15.8-lts-lgpl
        18977875d16e22ad68a1dc2d7ee0a9c9f873c941"
)

# Unpacks NAME from KALVOR_QT_SOURCES: its tarball, or a clone of the repository
# (a folder named after the repository) with the tag's commit checked out.
unpack_upstream() {
    local name=$1 folder clone from
    local -a u=(${UPSTREAM[$name]})
    local file=${u[0]} sum=${u[1]} repo=${u[2]} tag=${u[3]} commit=${u[4]}
    folder=${KALVOR_QT_SOURCES:-}
    [ -d "$folder" ] && folder=$(cd "$folder" && pwd)
    clone=$folder/$(basename "$repo" .git)
    rm -rf "$SRC/$name.tmp"
    if [ -n "$folder" ] && [ -f "$folder/$file" ]; then
        if ! echo "$sum  $folder/$file" | sha256sum --quiet -c -; then
            echo "== $folder/$file is not the expected file (SHA-256 $sum)" >&2
            return 1
        fi
        mkdir -p "$SRC/$name.tmp"
        tar -xf "$folder/$file" -C "$SRC/$name.tmp" --strip-components=1
        from=$folder/$file
    elif [ -n "$folder" ] && [ -d "$clone/.git" ]; then
        if [ "$(git -C "$clone" rev-parse HEAD)" != "$commit" ]; then
            echo "== $clone is not at $tag (commit $commit)" >&2
            return 1
        fi
        # The committed tree only: no local change reaches the build.
        mkdir -p "$SRC/$name.tmp"
        git -C "$clone" archive HEAD | tar -x -C "$SRC/$name.tmp"
        from="$clone at $tag"
    else
        return 1
    fi
    mv "$SRC/$name.tmp" "$SRC/$name"
    echo "== $name from $from"
}

# Debian's source package where the mirror serves it in full, else the upstream
# source; without either the build stops before spending time on the rest.
fetch_preferring_debian() {
    local name=$1
    [ -d "$SRC/$name" ] && return 0
    fetch_source "$name" && return 0
    echo "== the mirror does not serve $name in full"
    unpack_upstream "$name" && return 0
    local -a u=(${UPSTREAM[$name]})
    local file=${u[0]} sum=${u[1]} repo=${u[2]} tag=${u[3]} commit=${u[4]}
    cat >&2 <<TEXT
== Missing source: $name (version 5.15.8).
   Put $file (SHA-256 $sum)
   into a folder and name it in KALVOR_QT_SOURCES, or put there a clone of
   $repo checked out at the tag $tag (commit $commit):
       git clone --branch $tag $repo "${KALVOR_QT_SOURCES:-FOLDER}"/$(basename "$repo" .git)
TEXT
    exit 1
}

fetch_sources() {
    stamp qtquickcontrols || fetch_preferring_debian qtquickcontrols-opensource-src
    stamp sources && return 0
    local p
    for p in zlib openssl libsodium libzip qtbase-opensource-src qtsvg-opensource-src \
             qtdeclarative-opensource-src; do
        fetch_source "$p"
    done
    done_with sources
}

cmake_cross() {
    local name=$1; shift
    rm -rf "${WORK:?}/$name"
    cmake -S "$SRC/$name" -B "$WORK/$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$HERE/mingw32-toolchain.cmake" -DKALVOR_WINDOWS_CACHE="$CACHE" \
        -DCMAKE_INSTALL_PREFIX="$DEPS" -DCMAKE_PREFIX_PATH="$DEPS" "$@"
    cmake --build "$WORK/$name" -j"$JOBS"
    cmake --install "$WORK/$name"
}

# Debian's zlib source has no win32 folder (neither makefile nor resource
# script), so only the static library is built; libzip and the office-export
# library link it in.
build_zlib() {
    stamp zlib && return 0
    rm -rf "$WORK/zlib"
    cmake -S "$SRC/zlib" -B "$WORK/zlib" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$HERE/mingw32-toolchain.cmake" -DKALVOR_WINDOWS_CACHE="$CACHE"
    cmake --build "$WORK/zlib" -j"$JOBS" --target zlibstatic
    mkdir -p "$DEPS/include" "$DEPS/lib/pkgconfig"
    cp "$SRC/zlib/zlib.h" "$WORK/zlib/zconf.h" "$DEPS/include/"
    cp "$WORK/zlib/libzlibstatic.a" "$DEPS/lib/libz.a"
    cat > "$DEPS/lib/pkgconfig/zlib.pc" <<PC
prefix=$DEPS
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: $(sed -n 's/#define ZLIB_VERSION "\(.*\)"/\1/p' "$SRC/zlib/zlib.h")
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
PC
    done_with zlib
}

build_openssl() {
    stamp openssl && return 0
    rm -rf "$WORK/openssl" && cp -a "$SRC/openssl" "$WORK/openssl"
    # no-asm: the x86 assembly comes out with ELF relocations that COFF cannot hold.
    (cd "$WORK/openssl" &&
        ./Configure mingw shared no-tests no-asm --cross-compile-prefix=$TRIPLE- \
            --prefix="$DEPS" --libdir=lib &&
        make -j"$JOBS" build_sw && make install_sw)
    done_with openssl
}

build_libsodium() {
    stamp libsodium && return 0
    rm -rf "$WORK/libsodium" && cp -a "$SRC/libsodium" "$WORK/libsodium"
    # Debian's libsodium source carries no generated configure script.
    (cd "$WORK/libsodium" && { [ -x configure ] || autoreconf -fi; } &&
        ./configure --host=$TRIPLE --prefix="$DEPS" --enable-shared --disable-static &&
        make -j"$JOBS" && make install)
    done_with libsodium
}

build_libzip() {
    stamp libzip && return 0
    cmake_cross libzip -DZLIB_INCLUDE_DIR="$DEPS/include" -DZLIB_LIBRARY="$DEPS/lib/libz.a" \
        -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_BZIP2=OFF \
        -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
        -DBUILD_OSSFUZZ=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
    done_with libzip
}

build_qtbase() {
    stamp qtbase && return 0
    # An interrupted build goes on where it stopped: configure again in place.
    mkdir -p "$WORK/qtbase"
    # tabletevent: Debian's source has no wintab.h; sqlite: nor the bundled SQLite.
    # OpenSSL is linked so that no DLL name guessing happens at run time.
    (cd "$WORK/qtbase" &&
        "$SRC/qtbase-opensource-src/configure" -opensource -confirm-license -release -shared \
            -prefix "$QT" -platform linux-g++ -xplatform win32-g++ \
            -device-option CROSS_COMPILE=$TRIPLE- -opengl desktop \
            -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz \
            -no-dbus -no-icu -no-feature-tabletevent \
            -no-sql-odbc -no-sql-psql -no-sql-mysql -no-sql-sqlite \
            -nomake examples -nomake tests \
            -openssl-linked -I "$DEPS/include" -L "$DEPS/lib" \
            OPENSSL_LIBS="-lssl -lcrypto -lcrypt32 -lws2_32" &&
        make -j"$JOBS" && make install)
    done_with qtbase
}

build_qtmodule() {
    local module=$1; shift
    stamp "$module" && return 0
    rm -rf "${WORK:?}/$module" && mkdir -p "$WORK/$module"
    (cd "$WORK/$module" &&
        "$QT/bin/qmake" "$SRC/$module-opensource-src/$module.pro" "$@" &&
        make -j"$JOBS" && make install)
    done_with "$module"
}

# The .qm files are the same on every platform. The mirror here serves no
# qttranslations source, so Debian's binary package of the same version gives them.
build_qttranslations() {
    stamp qttranslations && return 0
    local deb
    rm -rf "$WORK/qttranslations" && mkdir -p "$WORK/qttranslations" "$QT/translations"
    (cd "$WORK/qttranslations" &&
        { apt-get download qttranslations5-l10n || { apt-get update && apt-get download qttranslations5-l10n; }; })
    deb=$(ls "$WORK/qttranslations"/qttranslations5-l10n_*.deb)
    dpkg-deb -x "$deb" "$WORK/qttranslations/root"
    cp "$WORK/qttranslations/root/usr/share/qt5/translations/"*.qm "$QT/translations/"
    done_with qttranslations
}

fetch_sources
build_zlib
build_openssl
build_libsodium
build_libzip
build_qtbase
build_qtmodule qtsvg
# Direct3D 12 needs Microsoft's shader compiler, which is not here.
build_qtmodule qtdeclarative -- -no-feature-d3d12
# Qt Quick Controls 1 with Qt Quick Dialogs.
build_qtmodule qtquickcontrols
build_qttranslations

echo "== $(date -u '+%F %T') cache complete in $CACHE after $(( $(date +%s) - started )) s"
