#!/usr/bin/env bash
# The window on a real X server (Xvfb), driven with xdotool: a launched
# program runs on the window's own pseudo-terminal and reads what is typed
# into the window; F12 saves a screenshot while it runs; SIGTERM ends
# Quolex with 0 within 4 seconds and the program with it.
# Usage: window_desktop_test.sh QUOLEX
set -u
quolex="$1"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool is not installed: skipped"
  exit 77
fi

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=x_server.sh
. "$here/x_server.sh"
extra_cleanup() { [ -f "$scratch/nap.pid" ] && kill -KILL "$(cat "$scratch/nap.pid")" 2>/dev/null; }

mkdir -p "$scratch/c/BIN" "$scratch/shots" "$scratch/xdg"
printf '[Options]\r\nseparator=|\r\n[MSDOS]\r\n&Ask=C:\\BIN\\ASK.SH|C:\\\r\n&Nap=C:\\BIN\\NAP.SH|C:\\\r\n' > "$scratch/c/QUOLEX.INI"
cat > "$scratch/c/BIN/ASK.SH" <<SCRIPT
#!/bin/sh
stty size > "$scratch/ask.size"
tty > "$scratch/ask.tty"
printf 'Your name? '
read name
echo "Hello, \$name" > "$scratch/ask.answer"
SCRIPT
cat > "$scratch/c/BIN/NAP.SH" <<SCRIPT
#!/bin/sh
echo \$\$ > "$scratch/nap.pid"
exec sleep 37
SCRIPT
chmod +x "$scratch/c/BIN/ASK.SH" "$scratch/c/BIN/NAP.SH"

start_x_server 1280x800

# Enter runs the first entry (ASK.SH); what is typed then is the program's;
# after it the menu comes back, Down Enter runs NAP.SH.
XDG_DATA_HOME="$scratch/xdg" "$quolex" --display window --drive "C=$scratch/c" --screenshot-dir "$scratch/shots" \
  > "$scratch/out" 2> "$scratch/err" &
quolex_pid=$!
wait_for 200 find_window || fail "no window: $(no_window_report)"
sleep 0.5
xdotool key --window "$window" Return
wait_for 50 test -s "$scratch/ask.tty" || fail "ASK.SH did not run"
grep -q '^/dev/pts/' "$scratch/ask.tty" || fail "ASK.SH's terminal is $(cat "$scratch/ask.tty"), not a pseudo-terminal"
[ "$(cat "$scratch/ask.size")" = "25 80" ] || fail "ASK.SH's terminal is $(cat "$scratch/ask.size"), not 25 80"
xdotool type --window "$window" --delay 20 "Ada"
xdotool key --window "$window" Return
wait_for 50 test -s "$scratch/ask.answer" || fail "ASK.SH got no line"
[ "$(cat "$scratch/ask.answer")" = "Hello, Ada" ] || fail "ASK.SH read: $(cat "$scratch/ask.answer")"

sleep 1
xdotool key --window "$window" Down
sleep 0.3
xdotool key --window "$window" Return
wait_for 50 test -s "$scratch/nap.pid" || fail "NAP.SH did not run"
nap="$(cat "$scratch/nap.pid")"
wait_for 20 grep -q sleep "/proc/$nap/cmdline" 2>/dev/null || fail "the sleep did not start"

xdotool key --window "$window" F12
wait_for 30 sh -c "ls '$scratch/shots' | grep -q '^quolex-[0-9]\{8\}-[0-9]\{6\}\.png\$'" || fail "F12 wrote no screenshot"
head -c 8 "$scratch/shots"/quolex-*.png | od -An -c | grep -q 'P   N   G' || fail "the screenshot is not a PNG"

started=$(date +%s%N)
kill -TERM "$quolex_pid"
wait_for 40 quolex_ended || fail "Quolex still runs 4 seconds after SIGTERM"
wait "$quolex_pid"
status=$?
quolex_pid=""
took_ms=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$status" -eq 0 ] || fail "Quolex ended with $status, not 0 ($(cat "$scratch/err"))"
if [ -d "/proc/$nap" ] && ! grep -q '^State:.*Z' "/proc/$nap/status" 2>/dev/null; then
  fail "the sleep outlived Quolex"
fi
rm -f "$scratch/nap.pid"
echo "PASS: ended ${took_ms} ms after SIGTERM"
