#!/usr/bin/env bash
# Installs the Debian packages Quib needs to build, run and test, and any
# named on the command line (make fuzz and make leakcheck add their tools);
# does nothing when they are all there already.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-l10n-tools qt6-tools-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libsndfile1-dev libsodium-dev libpulse-dev libxcb1-dev
  pulseaudio pulseaudio-utils sox
  fonts-liberation fonts-comic-neue fonts-dejavu-core
  xvfb openbox xdotool wmctrl x11-utils imagemagick
  dbus-bin dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
  desktop-file-utils appstream dpkg-dev file
  hunspell hunspell-ru
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
