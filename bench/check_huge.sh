#!/usr/bin/env bash
# `quolex --check` of files of about 1 MB made to be slow, the whole command
# (reading, the trial start of the program, every finding written): a chain
# of sections each opening the next, sub-menus that no section answers
# beside as many other sections, and commands found nowhere (each looked for
# on the drives and the host's PATH). Prints seconds of wall and CPU time,
# the status and the report's lines for each.
#
# usage: bench/check_huge.sh QUOLEX [FOLDER]
set -euo pipefail

quolex="$1"
if [[ $# -ge 2 ]]; then
  folder="$2"
else
  folder="$(mktemp -d)"
  trap 'rm -rf "$folder"' EXIT
fi
mkdir -p "$folder/drive"
python3 - "$folder" <<'PY'
import sys
folder = sys.argv[1]
def write(name, text):
    with open(f"{folder}/{name}", "w", newline="") as f:
        f.write(text)
n = 50000
write("chain.ini", "[MSDOS]\r\nS0=*\r\n" + "".join(f"[S{k}]\r\nS{k + 1}=*\r\n" for k in range(n)) + f"[S{n}]\r\nx=ls\r\n")
n = 40000
write("missing.ini", "[MSDOS]\r\n" + "".join(f"M{k}=*\r\n" for k in range(n)) + "".join(f"[O{k}]\r\nx=ls\r\n" for k in range(n)))
n = 45000
write("commands.ini", "[MSDOS]\r\n" + "".join(f"E{k}=nosuch{k} -x\r\n" for k in range(n)))
PY
printf '%-14s %8s %8s %8s %6s %7s\n' file bytes wall_s cpu_s status lines
for name in chain missing commands; do
  file="$folder/$name.ini"
  start=$(date +%s.%N)
  status=0
  times=$( { TIMEFORMAT='%U %S'; time "$quolex" --drive "C=$folder/drive" --check "$file" >"$folder/$name.out"; } 2>&1 ) || status=$?
  end=$(date +%s.%N)
  cpu=$(echo "$times" | tail -1 | awk '{ printf "%.2f", $1 + $2 }')
  printf '%-14s %8d %8.2f %8s %6d %7d\n' "$name.ini" "$(stat -c %s "$file")" "$(awk "BEGIN { print $end - $start }")" "$cpu" \
    "$status" "$(wc -l <"$folder/$name.out")"
done
