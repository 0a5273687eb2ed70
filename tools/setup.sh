#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the program need.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config dpkg-dev file desktop-file-utils
    qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtdeclarative5-dev-tools
    qml-module-qtquick-controls qml-module-qtquick-dialogs qml-module-qtquick-layouts
    qml-module-qtquick-window2 qml-module-qtqml-models2 qml-module-qttest
    qml-module-qtquick-privatewidgets libqt5svg5-dev qttranslations5-l10n
    libsodium-dev libzip-dev libxcb-ewmh-dev
    xvfb xauth xdotool xdg-utils poppler-utils python3 openssl librsvg2-bin imagemagick unzip
    fonts-roboto-unhinted fonts-liberation2 fonts-vollkorn fonts-paratype openbox
    libreoffice-calc-nogui libreoffice-writer-nogui
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
