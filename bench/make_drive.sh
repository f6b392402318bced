#!/usr/bin/env bash
# Makes a drive folder whose top menu holds COUNT items "Program N" (N
# zero-padded to the width of COUNT), each launching "echo pN": a command the
# start-up check finds, so nothing is printed before the menu. The settings
# file gives date format 4 and the given time format (2: 13:05:09, the clock
# changes every second; 6: 13:05).
#
# usage: bench/make_drive.sh FOLDER COUNT TIME_FORMAT
set -euo pipefail
drive="$1" count="$2" time_format="$3"
mkdir -p "$drive/_DAT"
{
  printf '[MSDOS]\r\n'
  for i in $(seq -w 1 "$count"); do printf 'Program %s=echo p%s\r\n' "$i" "$i"; done
} > "$drive/QUOLEX.INI"
python3 -c "
import sys
b = bytearray(200); b[0:8] = b'QUOLEXST'
b[12:14] = (4).to_bytes(2, 'little'); b[14:16] = int(sys.argv[2]).to_bytes(2, 'little')
open(sys.argv[1], 'wb').write(b)" "$drive/_DAT/SETUP.ENV" "$time_format"
