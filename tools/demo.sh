#!/usr/bin/env bash
# Installs what is missing, builds Quolex and runs it on the bundled demo
# drive (a per-user copy of demo/, made on first use).
#
#   tools/demo.sh                  on a desktop or in a terminal: Quolex itself,
#                                  in a window or the terminal (Esc leaves);
#                                  elsewhere a scripted tour, screenshots in out/demo/
#   tools/demo.sh --tour           the scripted tour in any case
#   tools/demo.sh OPTIONS...       runs quolex with those options
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/tools/setup_packages.sh" --demo
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQUOLEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target quolex -j "$(nproc)" >/dev/null
quolex="$root/build/release/src/quolex"

if [ "$#" -gt 0 ] && [ "$1" != "--tour" ]; then
  exec "$quolex" "$@"
fi
if [ "$#" -eq 0 ] && { [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || { [ -t 0 ] && [ -t 1 ]; }; }; then
  exec "$quolex"
fi

shots="$root/out/demo"
mkdir -p "$shots"
echo "Quolex: a scripted tour of the demo drive (the keys are typed by a key script)."

status=0
"$quolex" --once --display none --keys \
  "wait:1 shot:$shots/1-menu.png
   Enter wait:0.5 shot:$shots/2-files.png
   Down Down Down Enter wait:0.5 shot:$shots/3-tree.png
   Esc Esc Down Enter wait:0.5 shot:$shots/4-system.png
   Esc Esc" || status=$?
echo "Left the menu with Esc: exit status $status"

status=0
"$quolex" --once --display none --keys "wait:0.5 g" --screenshot "$shots/5-chosen.png" || status=$?
echo "Chose Greeting (hot key g): exit status $status; the launch batch file it wrote:"
drive_c="${XDG_DATA_HOME:-$HOME/.local/share}/quolex/drive-c"
sed 's/\r$//; s/^/    /' "$drive_c/-1.BAT"
echo "Screenshots: $shots/"
ls "$shots"
