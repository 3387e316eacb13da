#!/usr/bin/env bash
# Installs the Debian packages a task needs; quiet when everything is there.
# usage: deps.sh run     what building and running the programs needs (make run)
#        deps.sh deb     that and what building the Debian package needs (make deb)
#        deps.sh test    all of these and what the tests, the fuzzer and the benchmarks need (make test)
#        deps.sh --missing run|test   only lists what is missing, one package a line
#        deps.sh --list run|test      only lists what the task needs
set -euo pipefail
list_only=false
list_all=false
case "${1:-}" in
  --missing) list_only=true; shift ;;
  --list) list_all=true; shift ;;
esac
task=${1:-test}

run_packages=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev qt6-translations-l10n
  qt6-charts-dev qt6-svg-dev
  qt6-tools-dev qt6-documentation-tools libqt6sql6-sqlite
  fonts-noto-cjk fonts-liberation
)
deb_packages=(
  dpkg-dev file
)
test_packages=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool xclip fluxbox x11-utils xauth imagemagick wmctrl
  libreoffice-writer-nogui python3 bc python3-periodictable
  unrtf dbus-daemon python3-dbus python3-gi trayer
  desktop-file-utils appstream man-db util-linux
)
case "$task" in
  run) packages=("${run_packages[@]}") ;;
  deb) packages=("${run_packages[@]}" "${deb_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${deb_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: deps.sh [--missing|--list] run|deb|test" >&2; exit 2 ;;
esac
if $list_all; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if $list_only; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
