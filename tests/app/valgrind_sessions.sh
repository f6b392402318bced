#!/usr/bin/env bash
# Runs a few scripted sessions of the quolex command under valgrind memcheck
# on a scratch copy of the demo drive; fails on any memory error or leak.
# Usage: valgrind_sessions.sh VALGRIND QUOLEX DEMO_DIR
set -u
valgrind="$1"
quolex="$2"
demo="$3"
# A valgrind that cannot run a plain program here (a processor it does not
# know, a kernel it cannot follow) says nothing about Quolex: the test is
# skipped, with what valgrind said.
if ! probe_output="$("$valgrind" --quiet --error-exitcode=99 /bin/true 2>&1)"; then
  echo "valgrind cannot run /bin/true here: skipped"
  echo "$probe_output"
  exit 77
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$demo" "$scratch/c"
export XDG_DATA_HOME="$scratch/data"

failed=0
session() {
  local expected="$1"
  shift
  "$valgrind" --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
    "$quolex" --once --display none --clock "2024-06-23 13:05:00" --drive "C=$scratch/c" "$@" \
    >"$scratch/out" 2>"$scratch/err"
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAILED (status $status, expected $expected): $*"
    cat "$scratch/err"
    failed=1
  else
    echo "ok ($status): $*"
  fi
}

session 51 --keys "Down Down Enter"
session 0 --keys "Enter Down Down Down Enter Esc Esc Down Enter Esc Esc Esc"
session 0 --disk-free C=40 --keys "Down Down Enter Enter Esc"
session 0 --read-fault C=300 --keys "shot:$scratch/shot.pbm Esc"
session 103 --memory 4 --keys "Esc"
session 1 --keys "Enter" -- b
exit "$failed"
