#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the program need.
# Does nothing when they are all present already. It never removes a package, but apt
# upgrades an installed package when a package it installs needs a newer version of it
# (apt-get's --no-upgrade holds back only the packages named on its command line, and holding
# back the others would leave the new ones uninstallable); those upgrades are named first.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config dpkg-dev file desktop-file-utils lintian appstream
    qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtdeclarative5-dev-tools
    qml-module-qtquick-controls qml-module-qtquick-dialogs qml-module-qtquick-layouts
    qml-module-qtquick-window2 qml-module-qtqml-models2 qml-module-qttest
    qml-module-qtquick-privatewidgets libqt5svg5-dev qttranslations5-l10n
    libsodium-dev libzip-dev libxcb-ewmh-dev
    xvfb xauth xdotool xdg-utils shared-mime-info libfile-mimeinfo-perl
    poppler-utils python3 openssl librsvg2-bin imagemagick unzip git clang-format
    fonts-roboto-unhinted fonts-liberation2 fonts-vollkorn fonts-paratype openbox
)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# An office program the user already has is taken as it is: the variant without windows
# conflicts with the normal one, so it is chosen only when there is no office program at all.
if installed libreoffice-core; then
    packages+=(libreoffice-calc libreoffice-writer)
elif installed libreoffice-core-nogui || ! command -v soffice >/dev/null; then
    packages+=(libreoffice-calc-nogui libreoffice-writer-nogui)
fi

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
install=(apt-get install -y -q --no-install-recommends --no-remove)
# What apt will do, from its simulation: an "Inst" line with the installed version in
# brackets is an upgrade.
upgrades=$("${install[@]}" -s "${missing[@]}" | awk '/^Inst [^ ]+ \[/ {print $2}' | tr '\n' ' ')
echo "set-up: installing ${missing[*]}"
[ -n "$upgrades" ] && echo "set-up: upgrading, as the new packages need newer versions: $upgrades"
# --no-remove: should a package ever conflict with one the machine has, stop rather than
# remove it.
$sudo "${install[@]}" "${missing[@]}"
