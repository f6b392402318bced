#!/usr/bin/env bash
# DOS programs from the window, on a real X server (Xvfb), driven with
# xdotool: DOSBox opens its own window on the same desktop while Quolex's
# stays; closing Quolex's window, or SIGTERM to Quolex, ends Quolex with 0
# and leaves no DOSBox running; a key typed into DOSBox's window ends the
# program and DOSBox with it, and the menu comes back.
# Usage: window_dosbox_test.sh QUOLEX DOS_PROGRAMS_FOLDER
set -u
quolex="$1"
programs="$2"
for tool in Xvfb xdotool dosbox; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
if [ -z "$programs" ] || [ ! -f "$programs/WAIT.COM" ]; then
  echo "no DOS test programs (nasm missing): skipped"
  exit 77
fi

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=x_server.sh
. "$here/x_server.sh"
fail() { echo "FAIL: $*"; [ -f "$scratch/err" ] && cat "$scratch/err"; exit 1; }

mkdir -p "$scratch/c/BIN" "$scratch/xdg" "$scratch/tmp"
cp "$programs/WAIT.COM" "$scratch/c/BIN/WAIT.COM"
printf '[Options]\r\nseparator=|\r\n[MSDOS]\r\n&Wait=C:\\BIN\\WAIT.COM|C:\\\r\n' > "$scratch/c/QUOLEX.INI"

start_x_server 1280x800
export SDL_AUDIODRIVER=dummy

dosbox_window=""
dosbox_pid=""
find_dosbox_window() { dosbox_window="$(xdotool search --name '^DOSBox' 2>/dev/null | head -n1)"; [ -n "$dosbox_window" ]; }
find_dosbox_pid() { dosbox_pid="$(pgrep -P "$quolex_pid" -x dosbox | head -n1)"; [ -n "$dosbox_pid" ]; }
type_until_gone() { xdotool key space; sleep 0.2; dosbox_gone; }
dosbox_gone() { ! [ -d "/proc/$dosbox_pid" ] || grep -q '^State:.*Z' "/proc/$dosbox_pid/status" 2>/dev/null; }

# One way of ending Quolex while WAIT.COM waits in DOSBox's window.
run_and_end() {
  local how="$1"
  TMPDIR="$scratch/tmp" XDG_DATA_HOME="$scratch/xdg" "$quolex" --display window --drive "C=$scratch/c" > "$scratch/out" 2> "$scratch/err" &
  quolex_pid=$!
  wait_for 200 find_window || fail "no Quolex window: $(no_window_report)"
  sleep 0.5
  xdotool key --window "$window" Return
  wait_for 100 find_dosbox_pid || fail "$how: DOSBox did not start"
  wait_for 100 find_dosbox_window || fail "$how: no DOSBox window"
  find_window || fail "$how: Quolex's window went while DOSBox runs"
  [ "$(xdotool getwindowname "$window")" = "Quolex - dosbox" ] || fail "$how: the title is $(xdotool getwindowname "$window")"
  if [ "$how" = key ]; then
    # WAIT.COM ends at a key typed into DOSBox's window; the menu comes back.
    # (DOSBox may still be mounting the drives: the key is typed until it ends.)
    xdotool windowfocus --sync "$dosbox_window"
    wait_for 25 type_until_gone || fail "key: DOSBox did not end with its program"
    wait_for 30 sh -c "[ \"\$(xdotool getwindowname $window)\" = Quolex ]" || fail "key: the menu's title did not come back"
    kill -0 "$quolex_pid" 2>/dev/null || fail "key: Quolex ended with DOSBox"
    how=term
  fi
  case "$how" in
    close) python3 "$here/wm_close.py" "$window" || fail "cannot ask the window to close" ;;
    term) kill -TERM "$quolex_pid" ;;
  esac
  wait_for 40 quolex_ended || fail "$how: Quolex still runs 4 seconds later"
  wait "$quolex_pid"
  local status=$?
  quolex_pid=""
  [ "$status" -eq 0 ] || fail "$how: Quolex ended with $status, not 0"
  dosbox_gone || fail "$how: DOSBox ($dosbox_pid) outlived Quolex"
  wait_for 20 sh -c "! xdotool search --name '^DOSBox' >/dev/null 2>&1" || fail "$how: DOSBox's window stays"
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "$how: the run left $(ls -A "$scratch/tmp") in TMPDIR"
  echo "PASS: $how"
}

run_and_end term
run_and_end close
run_and_end key
