#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing;
# with the argument "program", only those that building the program needs.
set -euo pipefail
program=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n
)
packages=(
    "${program[@]}"
    googletest libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl
    poppler-utils libpoppler-cpp-dev dpkg-dev build-essential file chromium
    xdotool
    debhelper lintian appstream bash-completion
    cups printer-driver-cups-pdf
    xvfb openbox
    # A program on an X display starts its session bus through dbus-launch;
    # without it libdbus leaks what it set up, which the leak checker reports.
    dbus-x11
)
[ "${1:-}" = program ] && packages=("${program[@]}")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
