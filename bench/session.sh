#!/usr/bin/env bash
# The same menu session in the same 80 x 25 pseudo-terminal for Quolex
# (terminal front end, text method), dialog and whiptail: twelve items shown
# ten rows high, Down Down Enter typed once the tenth item stands on the
# screen; and a 200-item menu, PgDn then Enter. Each session must launch
# (or print) the item chosen. Medians of RUNS rounds, as a table with the
# ratios, and whether Quolex meets its goals against dialog.
#
# usage: bench/session.sh QUOLEX_BINARY SESSION_BENCH_BINARY
#        (RUNS=11, QUIET_MS=100, OUT=/tmp/quolex-session, DUMP=1 prints the screens)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
quolex="$1"
harness="$2"
runs="${RUNS:-11}"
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

method=()
if "$quolex" --help 2>&1 | grep -q -- '--terminal-method'; then method=(--terminal-method text); fi

# One session block of the harness's file: NAME READY KEYS STATUS CHECK_FILE CHECK_TEXT FD3 COMMAND...
session() {
  local name="$1" ready="$2" keys="$3" status="$4" check_file="$5" check_text="$6" fd3="$7"
  shift 7
  echo "session $name"
  [ -n "$ready" ] && echo "ready $ready"
  [ -n "$keys" ] && echo "keys $keys"
  echo "status $status"
  [ -n "$check_file" ] && echo "check $check_file $check_text"
  [ -n "$fd3" ] && echo "fd3 $fd3"
  local word
  for word in "$@"; do echo "arg $word"; done
}

items() {
  local i
  for i in $(seq 1 "$1"); do printf '%s\n%s\n' "t$i" "Program number $i"; done
}
mapfile -t items12 < <(items 12)
mapfile -t items200 < <(items 200)
# dialog and whiptail: boxes whose lists show 10 items (dialog's box is a row
# shorter for the same list).
{
  session harness "" "" 0 "" "" "" true
  session quolex "Program number 10" "Down Down Enter" 51 "$out/drive12/-1.BAT" pick03 "" \
    "$quolex" --display terminal --once "${method[@]}" --drive "C=$out/drive12"
  # The same without the start-up check of the configuration's commands.
  session quolex-quiet "Program number 10" "Down Down Enter" 51 "$out/drive12/-1.BAT" pick03 "" \
    "$quolex" --display terminal --once --quiet "${method[@]}" --drive "C=$out/drive12"
  session dialog "Program number 10" "Down Down Enter" 0 "$out/dialog.out" t3 "$out/dialog.out" \
    dialog --output-fd 3 --menu Choose 17 60 10 "${items12[@]}"
  session whiptail "Program number 10" "Down Down Enter" 0 "$out/whiptail.out" t3 "$out/whiptail.out" \
    whiptail --output-fd 3 --menu Choose 18 60 10 "${items12[@]}"
  session quolex-200 "Program number 10" "End Enter" 51 "$out/drive200/-1.BAT" pick "" \
    "$quolex" --display terminal --once "${method[@]}" --drive "C=$out/drive200"
  session dialog-200 "Program number 10" "End Enter" 0 "$out/dialog200.out" t "$out/dialog200.out" \
    dialog --output-fd 3 --menu Choose 17 60 10 "${items200[@]}"
  session whiptail-200 "Program number 10" "End Enter" 0 "$out/whiptail200.out" t "$out/whiptail200.out" \
    whiptail --output-fd 3 --menu Choose 18 60 10 "${items200[@]}"
} > "$out/sessions.txt"

dump=()
[ "${DUMP:-0}" = 1 ] && dump=(--dump)
"$harness" --runs "$runs" --quiet-ms "$quiet" "${dump[@]}" "$out/sessions.txt" > "$out/results.jsonl"
python3 "$here/session_table.py" "$out/results.jsonl"
