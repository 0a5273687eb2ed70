# Shared by the Wine runs: a fresh 32-bit prefix of its own on a private X display,
# screenshots of that display, the installed program, the test's checks and its count.
# Sourced, not run, after HERE is set to this folder.

REPO=$(cd "$HERE/../.." && pwd)
BUILD=${KALVOR_WINDOWS_BUILD:-$REPO/build-windows}
VERSION=$(sed -n 's/^project(kalvor VERSION \([0-9.]*\).*/\1/p' "$REPO/CMakeLists.txt")
export KALVOR_WINDOWS_CACHE=${KALVOR_WINDOWS_CACHE:-/var/cache/kalvor-windows}

# check COMMAND...: counts the command's outcome; checks_done NAME reports the count and
# fails when a check failed.
passed=0
failed=0
check() {
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $*" >&2; fi
}
checks_done() {
    echo "$1: $passed passed, $failed failed"
    [ "$failed" = 0 ]
}
step() { echo "== $*"; }

# wait_exit PID SECONDS: until the process has ended.
wait_exit() {
    local i
    for i in $(seq $(($2 * 5))); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}

wine_packages() {
    [ "$(id -u)" = 0 ] || return 0
    # libgl1:i386: Wine's OpenGL for the Qt Quick scene.
    local need=(wine wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 xvfb xauth xdotool imagemagick poppler-utils icoutils
                libreoffice-calc-nogui) missing=() p
    for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# wine_start PREFIX [USER]: a new prefix and an X display for it; wine_stop ends both. USER
# names the Windows user (the Unix one by default): the profile folder is C:\users\USER.
wine_start() {
    export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all
    [ -n "${2:-}" ] && export USER=$2
    # No Mono or Gecko installers, and no desktop entries on the build machine.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    rm -rf "$WINEPREFIX"
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    WINE_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # Windows brings Arial, which the scene's tables name; Wine has none, and Liberation Sans
    # has its measures: Wine lists it under that name.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f \
        >/dev/null 2>&1
}

wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    [ -n "${WINE_XVFB_PID:-}" ] && kill "$WINE_XVFB_PID" 2>/dev/null || true
    WINE_XVFB_PID=
    [ -n "${WINE_HTTP_PID:-}" ] && kill "$WINE_HTTP_PID" 2>/dev/null || true
    WINE_HTTP_PID=
}

# install_silent INSTALLER [/AllUsers]: installs and sets PROGRAM to the installed kalvor.exe.
install_silent() {
    wine "$(winpath "$1")" /S "${2:-/CurrentUser}"
    wineserver -w
    PROGRAM=$(find "$WINEPREFIX/drive_c" -ipath '*/Kalvor/kalvor.exe' | head -1)
    [ -n "$PROGRAM" ]
}

# No network here: the rate and update addresses of the installed program point at a refused
# port of this machine (or at URL_RATES and URL_UPDATE), so the start waits for no timeout.
point_program_at() {
    local refused
    refused=http://127.0.0.1:$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    wine reg add 'HKCU\Software\dornvik\kalvor\rates' /v url /d "${1:-$refused}" /f >/dev/null
    wine reg add 'HKCU\Software\dornvik\kalvor\update' /v url /d "${2:-$refused/kalvor.xml}" /f >/dev/null
}

# serve_folder FOLDER [BYTES_PER_SECOND]: an HTTP server on 127.0.0.1 at a port the system
# picks; sets HTTP_PORT and appends each request to FOLDER.log. With a rate, files are sent
# no faster than that, so that a download lasts long enough to be watched.
serve_folder() {
    local folder=$1 rate=${2:-0} i
    rm -f "$folder.port" "$folder.log"
    python3 -u - "$folder" "$folder.log" "$rate" >/dev/null 2>&1 <<'PY' &
import functools, http.server, os, shutil, sys, time
folder, log, rate = sys.argv[1], sys.argv[2], int(sys.argv[3])
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        with open(log, "a") as f:
            f.write("%s\n" % (format % args))
    def copyfile(self, source, target):
        if not rate:
            return shutil.copyfileobj(source, target)
        chunk = max(1, rate // 10)
        while True:
            data = source.read(chunk)
            if not data:
                return
            target.write(data)
            time.sleep(0.1)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                         functools.partial(Handler, directory=folder))
with open(folder + ".port.tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(folder + ".port.tmp", folder + ".port")
server.serve_forever()
PY
    WINE_HTTP_PID=$!
    for i in $(seq 100); do
        [ -f "$folder.port" ] && break
        sleep 0.1
    done
    HTTP_PORT=$(cat "$folder.port")
}
# The Windows form of a path of this machine, through the prefix's Z: drive.
winpath() {
    local p
    p=$(readlink -f "$1")
    echo "Z:${p//\//\\}"
}

shot() {
    mkdir -p "$SHOTS"
    import -display "$DISPLAY" -window "${2:-root}" "$SHOTS/$1.png"
    echo "screenshot: $SHOTS/$1.png"
}

# wait_still WINDOW SECONDS: until the window's picture has stayed the same for a second (an
# animation or a panel sliding in has ended); false when it never does within SECONDS.
wait_still() {
    local window=$1 seconds=$2 i same=0 frames
    frames=$(mktemp -d)
    for i in $(seq $((seconds * 4))); do
        import -display "$DISPLAY" -window "$window" "$frames/now.png" 2>/dev/null || true
        # A blinking text cursor is the only change a still window may show: up to a caret's
        # few pixels differ.
        if [ -f "$frames/last.png" ] && [ -f "$frames/now.png" ] &&
            [ "$(compare -metric AE "$frames/last.png" "$frames/now.png" null: 2>&1 || true)" -le 64 ] 2>/dev/null; then
            same=$((same + 1))
            if [ "$same" -ge 4 ]; then
                rm -rf "$frames"
                return 0
            fi
        else
            same=0
        fi
        [ -f "$frames/now.png" ] && mv "$frames/now.png" "$frames/last.png"
        sleep 0.25
    done
    rm -rf "$frames"
    return 1
}

# wait_window PATTERN SECONDS: the id of a visible window whose name matches PATTERN.
wait_window() {
    local pattern=$1 seconds=$2 i id
    for i in $(seq $((seconds * 5))); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# build_next_version: the same tree built as the next version (the last number raised by one)
# from a copy in build-windows/next, its folder without plugins/imageformats/qgif.dll, so that
# an upgrade has a file to take away. Sets NEXT_VERSION and NEXT_INSTALLER.
build_next_version() {
    local version source dropped=plugins/imageformats/qgif.dll
    version=$(sed -n 's/^project(kalvor VERSION \([0-9.]*\).*/\1/p' "$REPO/CMakeLists.txt")
    NEXT_VERSION=${version%.*}.$((${version##*.} + 1))
    source=$BUILD/next/source
    rm -rf "$source" && mkdir -p "$source"
    # The files keep their times, so a second run builds only what changed.
    (cd "$REPO" && git ls-files -z -co --exclude-standard | tar -c --null -T -) | tar -x -C "$source"
    sed -i "s/^project(kalvor VERSION $version /project(kalvor VERSION $NEXT_VERSION /" \
        "$source/CMakeLists.txt"
    KALVOR_WINDOWS_BUILD=$BUILD/next/build bash "$source/tools/windows/build-program.sh"
    rm "$BUILD/next/build/kalvor/$dropped"
    KALVOR_PACK_ONLY=1 KALVOR_WINDOWS_BUILD=$BUILD/next/build \
        bash "$source/tools/windows/build-program.sh"
    NEXT_INSTALLER=$BUILD/next/build/kalvor-$NEXT_VERSION-setup.exe
    NEXT_FOLDER=$BUILD/next/build/kalvor
}

# The files below FOLDER, one relative path a line, in a stable order.
file_list() {
    (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
}

# run_reports OUT [PROJECT]: the program's own save, open, print and export calls
# (tst_windowsreports of the Windows tests) with the DLLs of the cache and of the installed
# program, writing into OUT (a Windows path); its log is shown.
run_reports() {
    local tests=$BUILD/cross/tests dir path="" status=0
    local gccdir
    gccdir=$(dirname "$(i686-w64-mingw32-gcc-posix -print-libgcc-file-name)")
    for dir in "$KALVOR_WINDOWS_CACHE/qt/bin" "$KALVOR_WINDOWS_CACHE/deps/bin" "$gccdir" \
               "/usr/i686-w64-mingw32/lib" "$(dirname "$PROGRAM")"; do
        path+="$(winpath "$dir");"
    done
    # Offscreen: Qt's widgets under Wine's own windows hang here. Qt Test writes into a file:
    # Wine loses a console program's piped output.
    (cd "$tests" && WINEPATH=$path KALVOR_SOURCE_DIR=$(winpath "$REPO") \
        KALVOR_SHOTS=$(winpath "$SHOTS") KALVOR_SMOKE_OUT=$1 KALVOR_SMOKE_PROJECT=${2:-} \
        QT_QPA_PLATFORM=offscreen \
        timeout 300 wine tst_windowsreports.exe -o "$(winpath "$WORK")\\reports.log,txt") \
        > "$WORK/reports.wine.log" 2>&1 || status=$?
    tr -d '\r' < "$WORK/reports.log" 2>/dev/null || cat "$WORK/reports.wine.log"
    return "$status"
}

# ods_lists FILE TEXT: the spreadsheet, read by LibreOffice here, holds TEXT.
ods_lists() {
    local csv
    csv=$WORK/$(basename "${1%.*}").csv
    soffice -env:UserInstallation="file://$WORK/lo-profile" --headless \
        --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$WORK" \
        "$1" >/dev/null 2>&1
    grep -q "$2" "$csv"
}
