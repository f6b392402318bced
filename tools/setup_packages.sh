#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages Quolex needs, skipping apt-get
# when every one is already installed.
# usage: tools/setup_packages.sh [--demo | --bench]
#   (none)   building and every test (what tools/test.sh runs)
#   --demo   building and running Quolex only (what tools/demo.sh runs)
#   --bench  the tests' packages and what bench/run_all.sh compares against
set -euo pipefail

# Building quolex and running it on its demo drive (whose menu runs cal, and
# a DOS program: nasm assembles it, DOSBox runs it). libpng-dev brings the
# library quolex loads when it first writes a PNG.
build_packages=(build-essential cmake pkg-config libpng-dev zlib1g-dev libsdl2-dev libvterm-dev libgif-dev libical-dev
  ncal nasm dosbox)
# The tests: GoogleTest, the window under Xvfb, the fuzz build, valgrind, the
# installation's pages, completion and package, and the source checks
# (clang-tidy, clang-format 14, whose layout .clang-format was measured with,
# and shellcheck).
# x11-apps: xwd, which reads the window's picture back in its tests (and for the idle window figure);
# x11-utils: xwininfo and xprop, its size and title; openbox: a window manager for full screen.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps x11-utils openbox python3 clang
  libclang-rt-14-dev valgrind man-db groff-base bash-completion zsh desktop-file-utils dpkg-dev file
  clang-tidy-14 clang-format-14 shellcheck)
bench_packages=(dialog whiptail)

packages=("${build_packages[@]}")
case "${1:-}" in
  --demo) ;;
  --bench) packages+=("${test_packages[@]}" "${bench_packages[@]}") ;;
  "") packages+=("${test_packages[@]}") ;;
  *) echo "usage: tools/setup_packages.sh [--demo | --bench]" >&2; exit 2 ;;
esac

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
