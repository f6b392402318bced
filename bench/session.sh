#!/usr/bin/env bash
# The same menu session in the same 80 x 25 pseudo-terminal for Quolex,
# dialog and whiptail, each as a user starts it: Quolex with its defaults
# (the terminal method left at auto, the start-up findings on), `dialog
# --menu MSDOS 18 40 10` and `whiptail --menu MSDOS 18 40 10` with the same
# twelve items. Down Down Enter are typed at once when the tenth item stands
# on the screen; each session must launch (or print) the third item. Then
# extra rows: Quolex with --terminal-method text, with --quiet, and with its
# findings made at every start; each key on its own (key to frame); and a
# 200-item menu, End then Enter, in rounds of their own after the first
# three's. Medians of RUNS rounds in rotation, as a table with the ratios;
# each round in an order of its own in which no program starts right after
# itself, as a user's start of it does not.
#
# usage: bench/session.sh QUOLEX_BINARY SESSION_BENCH_BINARY
#        (RUNS=17, QUIET_MS=100, OUT=/tmp/quolex-session, REALTIME=1 at a
#        real-time priority, DUMP=1 prints the screens, SEED=1 draws the
#        rounds' orders, FIXED_ORDER=1 keeps the order below in every round)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
quolex="$(realpath "$1")"
harness="$(realpath "$2")"
runs="${RUNS:-17}"
quiet="${QUIET_MS:-100}"
out="${OUT:-/tmp/quolex-session}"

for tool in dialog whiptail python3; do
  command -v "$tool" >/dev/null || { echo "session.sh: $tool is missing (tools/setup_packages.sh --bench)" >&2; exit 2; }
done
[ -x "$quolex" ] || { echo "session.sh: no quolex binary at $quolex" >&2; exit 2; }
[ -x "$harness" ] || { echo "session.sh: no session harness at $harness" >&2; exit 2; }

rm -rf "$out"
# The clock shows minutes only: no frame of its own during a session.
"$here/make_drive.sh" "$out/drive12" 12 6
"$here/make_drive.sh" "$out/drive200" 200 6
# Quolex keeps which configurations it has checked in the user's state
# folder, as a user's runs do from one start to the next; a file where that
# folder would be makes it check and print its findings at every start.
mkdir -p "$out/state"
: > "$out/no-state"

# One session block of the harness's file:
# NAME READY KEYS HOW(together|each) STATUS CHECK ENV COMMAND...
# CHECK is FILE:TEXT (FILE must hold TEXT) or :TEXT (the program's last
# words to the terminal hold TEXT).
session() {
  local name="$1" ready="$2" keys="$3" how="$4" status="$5" check="$6" env="$7"
  shift 7
  echo "session $name"
  echo "ready $ready"
  echo "keys $keys"
  [ "$how" = together ] && echo together
  echo "status $status"
  if [ "${check%%:*}" = "" ]; then echo "answer ${check#:}"; else echo "check ${check%%:*} ${check#*:}"; fi
  [ -n "$env" ] && echo "env $env"
  local word
  for word in "$@"; do echo "arg $word"; done
}

items() {
  local i
  for i in $(seq -w 1 "$1"); do printf '%s\n%s\n' "p$i" "Program $i"; done
}
mapfile -t items12 < <(items 12)
mapfile -t items200 < <(items 200)
state="XDG_STATE_HOME=$out/state"
q12=("$quolex" --once --drive "C=$out/drive12")
q200=("$quolex" --once --drive "C=$out/drive200")
d12=(dialog --menu MSDOS 18 40 10 "${items12[@]}")
w12=(whiptail --menu MSDOS 18 40 10 "${items12[@]}")
bat12="$out/drive12/-1.BAT:ECHO p03"
harness_session() { echo "session harness"; echo "status 0"; echo "arg true"; }
# The headline: `true` and the three menus side by side, in rounds of
# their own, so that the extra rows' long waits between keys and their other
# programs do not fall between them.
{
  harness_session
  session quolex "Program 10" "Down Down Enter" together 51 "$bat12" "$state" "${q12[@]}"
  session dialog "Program 10" "Down Down Enter" together 0 ":p03" "" "${d12[@]}"
  session whiptail "Program 10" "Down Down Enter" together 0 ":p03" "" "${w12[@]}"
} > "$out/sessions.txt"
# The extra rows, in rounds of their own after the headline's, each net of
# their own rounds' `true`.
{
  harness_session
  session quolex-text "Program 10" "Down Down Enter" together 51 "$bat12" "$state" \
    "${q12[@]}" --terminal-method text
  session quolex-quiet "Program 10" "Down Down Enter" together 51 "$bat12" "$state" "${q12[@]}" --quiet
  session quolex-findings "Program 10" "Down Down Enter" together 51 "$bat12" "XDG_STATE_HOME=$out/no-state" \
    "${q12[@]}"
  session quolex-keys "Program 10" "Down Down Enter" each 51 "$bat12" "$state" "${q12[@]}"
  session dialog-keys "Program 10" "Down Down Enter" each 0 ":p03" "" "${d12[@]}"
  session whiptail-keys "Program 10" "Down Down Enter" each 0 ":p03" "" "${w12[@]}"
  session quolex-200 "Program 010" "End Enter" each 51 "$out/drive200/-1.BAT:ECHO p200" "$state" "${q200[@]}"
  session dialog-200 "Program 010" "End Enter" each 0 ":p200" "" dialog --menu MSDOS 18 40 10 "${items200[@]}"
  session whiptail-200 "Program 010" "End Enter" each 0 ":p200" "" whiptail --menu MSDOS 18 40 10 "${items200[@]}"
} > "$out/extra-sessions.txt"

options=(--runs "$runs" --quiet-ms "$quiet" --seed "${SEED:-1}")
[ "${FIXED_ORDER:-0}" = 1 ] && options+=(--fixed-order)
[ "${DUMP:-0}" = 1 ] && options+=(--dump)
[ "${REALTIME:-0}" = 1 ] && options+=(--realtime)
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
"$harness" "${options[@]}" "$out/sessions.txt" > "$out/results.jsonl"
"$harness" "${options[@]}" "$out/extra-sessions.txt" > "$out/extra-results.jsonl"
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs; load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
python3 "$here/session_table.py" "$out/results.jsonl" "$out/extra-results.jsonl"
