#!/usr/bin/env bash
# One scripted menu session, side by side: Quolex (start, a 12-item menu,
# Down Down Enter, the launch batch file written, exit) against dialog and
# whiptail showing the same 12 items in a pseudo-terminal, typed the same
# keys. Median wall time of RUNS runs (hyperfine) and peak memory (GNU time).
#
# usage: bench/compare.sh [QUOLEX_BINARY]   (RUNS=20, OUT=/tmp/quolex-compare)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
quolex="${1:-$here/../build-bench/src/quolex}"
runs="${RUNS:-20}"
out="${OUT:-/tmp/quolex-compare}"

for tool in hyperfine dialog whiptail /usr/bin/time python3 cc; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (apt-get install hyperfine dialog whiptail time)" >&2; exit 2; }
done
[ -x "$quolex" ] || { echo "compare.sh: no quolex binary at $quolex" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out/drive/_DAT"
harness="$out/pty_session"
cc -O2 -o "$harness" "$here/pty_session.c" -lutil
{
  printf '[Options]\r\nseparator=|\r\n\r\n[MSDOS]\r\n'
  for i in $(seq 1 12); do printf 'Program number %d=prog%d.exe|C:\\\r\n' "$i" "$i"; done
} > "$out/drive/QUOLEX.INI"
# Settings: date format 4, time format 2 (with seconds).
python3 -c "
b = bytearray(200); b[0:8] = b'QUOLEXST'
b[12:14] = (4).to_bytes(2, 'little'); b[14:16] = (2).to_bytes(2, 'little')
open('$out/drive/_DAT/SETUP.ENV', 'wb').write(b)"

items=()
for i in $(seq 1 12); do items+=("t$i" "Program number $i"); done
down='\eOB\eOB\r'   # Down Down Enter as a terminal in keypad mode sends them

q_cmd=("$quolex" --once --display none --drive "C=$out/drive" --keys "Down Down Enter")
d_cmd=("$harness" "Program number 12" "$down" "$out/dialog.out" dialog --output-fd 3 --menu Choose 20 60 12 "${items[@]}")
w_cmd=("$harness" "Program number 12" "$down" "$out/whiptail.out" whiptail --output-fd 3 --menu Choose 20 60 12 "${items[@]}")
qp_cmd=("$harness" "" "$down" - "${q_cmd[@]}")
h_cmd=("$harness" "" "" - true)

# Each session must end as chosen before it is timed.
status=0; "${q_cmd[@]}" || status=$?
[ "$status" -eq 51 ] && grep -q PROG3.EXE "$out/drive/-1.BAT" || { echo "compare.sh: the Quolex session did not launch item 3 (status $status)" >&2; exit 1; }
"${d_cmd[@]}" && grep -qx t3 "$out/dialog.out" || { echo "compare.sh: the dialog session did not choose t3" >&2; exit 1; }
"${w_cmd[@]}" && grep -qx t3 "$out/whiptail.out" || { echo "compare.sh: the whiptail session did not choose t3" >&2; exit 1; }

quote() { local s="" a; for a in "$@"; do s+="'${a//\'/\'\\\'\'}' "; done; printf '%s' "$s"; }
hyperfine -N -i --warmup 5 --runs "$runs" --export-json "$out/times.json" --style basic \
  -n quolex "$(quote "${q_cmd[@]}")" \
  -n quolex-pty "$(quote "${qp_cmd[@]}")" \
  -n dialog "$(quote "${d_cmd[@]}")" \
  -n whiptail "$(quote "${w_cmd[@]}")" \
  -n pty-harness "$(quote "${h_cmd[@]}")" > "$out/hyperfine.txt"

# Peak resident memory of the program itself (not the harness), largest of 5 runs.
peak() {
  local name="$1"; shift
  local most=0 kb
  for _ in 1 2 3 4 5; do
    "$@" >/dev/null 2>&1 || true
    kb="$(tail -n 1 "$out/$name.mem")"
    [ "$kb" -gt "$most" ] && most="$kb"
  done
  echo "$most" > "$out/$name.peak"
}
peak quolex /usr/bin/time -f %M -o "$out/quolex.mem" "${q_cmd[@]}"
peak dialog "$harness" "Program number 12" "$down" "$out/dialog.out" /usr/bin/time -f %M -o "$out/dialog.mem" dialog --output-fd 3 --menu Choose 20 60 12 "${items[@]}"
peak whiptail "$harness" "Program number 12" "$down" "$out/whiptail.out" /usr/bin/time -f %M -o "$out/whiptail.mem" whiptail --output-fd 3 --menu Choose 20 60 12 "${items[@]}"

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
res = {r["command"]: r for r in json.load(open(f"{out}/times.json"))["results"]}
med = {k: v["median"] * 1000 for k, v in res.items()}
peak = {k: int(open(f"{out}/{k}.peak").read()) for k in ("quolex", "dialog", "whiptail")}
h = med["pty-harness"]
print("| session | median wall ms | net of pty harness ms | peak RSS KB |")
print("|---|---:|---:|---:|")
print(f"| quolex --once --display none | {med['quolex']:.2f} | (no harness) | {peak['quolex']} |")
print(f"| quolex, same pty harness | {med['quolex-pty']:.2f} | {med['quolex-pty'] - h:.2f} | |")
print(f"| dialog --menu (pty) | {med['dialog']:.2f} | {med['dialog'] - h:.2f} | {peak['dialog']} |")
print(f"| whiptail --menu (pty) | {med['whiptail']:.2f} | {med['whiptail'] - h:.2f} | {peak['whiptail']} |")
print(f"| pty harness alone (true) | {h:.2f} | | |")
print()
r_net = (med["quolex-pty"] - h) / (med["dialog"] - h)
r_net_w = (med["quolex-pty"] - h) / (med["whiptail"] - h)
r_pty = med["quolex-pty"] / med["dialog"]
print(f"quolex / dialog time: {r_net:.3f} (both under the same pty harness, its own time taken off), "
      f"{r_pty:.3f} (harness included); quolex / whiptail: {r_net_w:.3f}")
print(f"quolex / dialog peak memory: {peak['quolex'] / peak['dialog']:.3f}; quolex / whiptail: {peak['quolex'] / peak['whiptail']:.3f}")
ok_time = r_net <= 0.5
ok_mem = peak["quolex"] <= 8 * 1024
print(f"goal time <= 0.5 of dialog: {'met' if ok_time else 'MISSED'}; goal memory <= 8 MB: {'met' if ok_mem else 'MISSED'} ({peak['quolex'] / 1024:.1f} MB)")
PY
