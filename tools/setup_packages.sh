#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building and testing
# Quolex needs, skipping apt-get when every one is already installed.
# usage: tools/setup_packages.sh [--bench]   (--bench: also what bench/run_all.sh compares against)
set -euo pipefail

packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev zlib1g-dev libsdl2-dev libvterm-dev libgif-dev xvfb xauth xdotool python3 clang libclang-rt-14-dev valgrind ncal)
if [ "${1:-}" = "--bench" ]; then
  packages+=(dialog whiptail)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg -s "$package" >/dev/null 2>&1; then
    missing+=("$package")
  fi
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_prefix=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_prefix[@]}" apt-get update -qq
"${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
