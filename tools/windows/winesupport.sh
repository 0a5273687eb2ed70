# Shared by the Wine runs: a fresh 32-bit prefix of its own on a private X display, and
# screenshots of that display. Sourced, not run.

wine_packages() {
    [ "$(id -u)" = 0 ] || return 0
    # libgl1:i386: Wine's OpenGL for the Qt Quick scene.
    local need=(wine wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 xvfb xauth xdotool imagemagick poppler-utils
                libreoffice-calc-nogui) missing=() p
    for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# wine_start PREFIX: a new prefix and an X display for it; wine_stop ends both.
wine_start() {
    export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all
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
}

wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    [ -n "${WINE_XVFB_PID:-}" ] && kill "$WINE_XVFB_PID" 2>/dev/null || true
    WINE_XVFB_PID=
}

# The Windows form of a path of this machine, through the prefix's Z: drive.
winpath() {
    local p
    p=$(readlink -f "$1")
    echo "Z:${p//\//\\}"
}

shot() {
    mkdir -p "$SHOTS"
    import -display "$DISPLAY" -window root "$SHOTS/$1.png"
    echo "screenshot: $SHOTS/$1.png"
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
