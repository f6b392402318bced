#!/usr/bin/env bash
# The window's edges on a bare X server (Xvfb, no window manager), its
# picture read back with xwd: a --scale larger than the desktop opens at the
# largest that fits and says so; F11 there is refused in the title bar, and
# F11 twice leaves the whole screen shown; a resize below the screen's size
# comes back to it, whole; a click does nothing. Then, where openbox is
# installed, a window manager starts: F11 makes the window the desktop's
# size with the whole screen in its middle, and F11 brings it back.
# Usage: window_edges_test.sh QUOLEX
set -u
quolex="$1"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in Xvfb xdotool xwd xwininfo xprop python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

# shellcheck source=x_server.sh
. "$here/x_server.sh"

# The demo drive's start picture: a 2-pixel dark frame round the screen,
# a 1-pixel one inside it at x = 634 and y = 195, clear pixels between.
dark=1E2A1E
light=A8B896
shot() { xwd -silent -id "$window" > "$scratch/window.xwd" 2>/dev/null; }
pixel() { python3 "$here/xwd_picture.py" "$scratch/window.xwd" at "$1" "$2"; }
size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
title() { xprop -id "$window" WM_NAME; }
# The pixels that differ between two reads (the files also hold the title).
differs() { python3 "$here/xwd_picture.py" "$1" differs "$2"; }
# A picture that two reads a tenth of a second apart agree on: a redraw
# under way is not taken for the window's picture.
settled_shot() {
  shot
  for _ in $(seq 1 30); do
    cp "$scratch/window.xwd" "$scratch/previous.xwd"
    sleep 0.1
    shot
    [ "$(differs "$scratch/previous.xwd" "$scratch/window.xwd")" = none ] && return 0
  done
  return 1
}
# The whole screen at SCALE from LEFT, TOP of the window (default 0, 0):
# its four corners dark, the border just outside them not, and the clear
# gap between the frames at the bottom right.
whole_screen_at() {
  local scale="$1" left="${2:-0}" top="${3:-0}"
  local right=$((left + 640 * scale - 1)) bottom=$((top + 200 * scale - 1))
  shot || return 1
  [ "$(pixel "$left" "$top")" = "$dark" ] && [ "$(pixel "$right" "$top")" = "$dark" ] &&
    [ "$(pixel "$left" "$bottom")" = "$dark" ] && [ "$(pixel "$right" "$bottom")" = "$dark" ] &&
    [ "$(pixel $((left + 636 * scale)) $((top + 196 * scale)))" = "$light" ] || return 1
  if [ "$left" -gt 0 ]; then
    [ "$(pixel $((left - 1)) "$top")" != "$dark" ] && [ "$(pixel $((right + 1)) "$bottom")" != "$dark" ] || return 1
  fi
  if [ "$top" -gt 0 ]; then
    [ "$(pixel "$left" $((top - 1)))" != "$dark" ] && [ "$(pixel "$right" $((bottom + 1)))" != "$dark" ] || return 1
  fi
}

start_x_server 1600x900

# The clock starts where no minute turns over while the test runs.
XDG_DATA_HOME="$scratch/xdg" "$quolex" --display window --scale 3 --clock "2026-12-22 09:41:00" > "$scratch/out" 2> "$scratch/err" &
quolex_pid=$!
wait_for 200 find_window || fail "no window: $(no_window_report)"

# 640 x 200 at 3 is 1920 x 600: wider than the 1600-pixel desktop.
grep -qF -- "--scale 3 makes a window of 1920 x 600, larger than the desktop's 1600 x 900: the window opens at scale 2" \
  "$scratch/err" || fail "nothing said of the scale that does not fit: $(cat "$scratch/err")"
[ "$(size)" = "1280x400" ] || fail "the window is $(size), not 1280x400"
wait_for 50 whole_screen_at 2 || fail "the screen is not whole at scale 2 at first"

xdotool key --window "$window" F11
wait_for 20 sh -c "xprop -id $window WM_NAME | grep -qF 'no full screen: no window manager runs'" \
  || fail "the title does not say full screen is refused: $(title)"
xdotool key --window "$window" F11
sleep 0.5
[ "$(size)" = "1280x400" ] || fail "after F11 twice the window is $(size), not 1280x400"
wait_for 20 whole_screen_at 2 || fail "after F11 twice the screen is not shown whole at scale 2"

xdotool windowsize "$window" 400 150
wait_for 30 sh -c "xwininfo -id $window | grep -q 'Width: 640'" || fail "resized to 400 x 150, the window stays $(size)"
[ "$(size)" = "640x200" ] || fail "resized to 400 x 150, the window is $(size), not 640x200"
wait_for 20 whole_screen_at 1 || fail "at the minimum size the screen is not shown whole at scale 1"

# A click on the menu's first entry neither picks it nor changes the picture.
settled_shot || fail "the window's picture does not settle"
cp "$scratch/window.xwd" "$scratch/before.xwd"
xdotool mousemove --window "$window" 40 30 click 1
xdotool mousemove --window "$window" 40 50 click 3
sleep 0.5
settled_shot || fail "the window's picture does not settle after the clicks"
[ "$(differs "$scratch/before.xwd" "$scratch/window.xwd")" = none ] ||
  fail "a click changed the window's picture at $(differs "$scratch/before.xwd" "$scratch/window.xwd")"
[ ! -e "$scratch/xdg/quolex/drive-c/-1.BAT" ] || fail "a click launched an entry"

if command -v openbox >/dev/null; then
  openbox > "$scratch/openbox.log" 2>&1 &
  openbox_pid=$!
  extra_cleanup() { kill "$openbox_pid" 2>/dev/null; }
  wait_for 50 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "openbox did not start"
  sleep 0.5
  xdotool key --window "$window" F11
  wait_for 30 sh -c "xwininfo -id $window | grep -q 'Width: 1600'" || fail "with a window manager F11 left $(size)"
  [ "$(size)" = "1600x900" ] || fail "full screen is $(size), not 1600x900"
  # 1600 x 900 holds scale 2 (1280 x 400) in its middle: from 160, 250.
  wait_for 20 whole_screen_at 2 160 250 || fail "full screen does not show the whole screen at scale 2 in its middle"
  xdotool key --window "$window" F11
  wait_for 30 sh -c "xwininfo -id $window | grep -q 'Width: 640'" || fail "F11 again left $(size)"
  [ "$(size)" = "640x200" ] || fail "back from full screen the window is $(size), not 640x200"
  wait_for 20 whole_screen_at 1 || fail "back from full screen the screen is not shown whole"
else
  echo "openbox is not installed: full screen under a window manager not tried"
fi

kill -TERM "$quolex_pid"
wait_for 40 sh -c "! kill -0 $quolex_pid 2>/dev/null" || fail "Quolex still runs 4 seconds after SIGTERM"
wait "$quolex_pid"
status=$?
quolex_pid=""
[ "$status" -eq 0 ] || fail "Quolex ended with $status, not 0 ($(cat "$scratch/err"))"
echo "PASS"
