# shellcheck shell=bash
# The window tests' bare X server, sourced by them: a scratch folder, an
# Xvfb on a display of its own (-displayfd, so parallel tests never clash),
# no window manager, and what is left behind removed on exit.
# Needs: the caller's `set -u`; it sets scratch, xvfb_pid and quolex_pid.
# A caller with more to end defines extra_cleanup.

scratch="$(mktemp -d)"
xvfb_pid=""
quolex_pid=""
extra_cleanup() { :; }
cleanup() {
  [ -n "$quolex_pid" ] && kill -KILL "$quolex_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  extra_cleanup
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths="$1"
  shift
  for _ in $(seq 1 "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# start_x_server WIDTHxHEIGHT: Xvfb with one screen of that size, as $DISPLAY.
start_x_server() {
  exec 3<> "$scratch/displayfd"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 100 test -s "$scratch/displayfd" || fail "Xvfb did not start"
  DISPLAY=":$(head -n1 "$scratch/displayfd")"
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  # On a real X server SDL loads D-Bus and X libraries that keep (and, once
  # unloaded, leave unnamed) a few blocks at exit; Quolex's own leaks are
  # caught by the window's tests on SDL's dummy driver.
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# True once the Quolex started as $quolex_pid has ended.
quolex_ended() { ! kill -0 "$quolex_pid" 2>/dev/null; }

# Sets $window to Quolex's window once it is shown (a window that is made
# but never mapped may still be replaced).
window=""
find_window() { window="$(xdotool search --onlyvisible --name '^Quolex' 2>/dev/null | head -n1)"; [ -n "$window" ]; }

# What stands instead of a shown window, for a failure's message: Quolex's
# windows whether shown or not, and what it said.
no_window_report() {
  local id
  for id in $(xdotool search --name '^Quolex' 2>/dev/null); do
    printf 'window %s (%s); ' "$id" "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: //p')"
  done
  [ -n "$quolex_pid" ] && ! kill -0 "$quolex_pid" 2>/dev/null && printf 'Quolex has ended; '
  printf 'its standard error: %s' "$(cat "$scratch/err" 2>/dev/null)"
}
