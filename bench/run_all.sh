#!/usr/bin/env bash
# Builds Release with the benchmarks, runs them, the same menu session in a
# pseudo-terminal against dialog and whiptail, and the idle measurements;
# everything goes to standard output and to OUT (default /tmp/quolex-bench).
# Installs what it needs (tools/setup_packages.sh --bench).
#
# usage: bench/run_all.sh        (xvfb x11-apps for the window's idle figure)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$root/build-bench}"
out="${OUT:-/tmp/quolex-bench}"
mkdir -p "$out"
"$root/tools/setup_packages.sh" --bench

echo "== machine =="
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "nproc: $(nproc); cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== build (Release) =="
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUOLEX_BUILD_BENCH=ON -DQUOLEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quolex quolex_bench quolex_session_bench -j 8 >/dev/null

echo "== benchmarks (median of 5) =="
"$build/bench/quolex_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.5 --benchmark_out="$out/benchmarks.json" --benchmark_out_format=json 2>/dev/null |
  grep -E '_median' | sed 's/_median//'

echo "== --check of files of 1 MB made to be slow =="
"$root/bench/check_huge.sh" "$build/src/quolex"

echo "== the same session in an 80 x 25 terminal: Quolex, dialog, whiptail =="
status=0
OUT="$out/session" "$root/bench/session.sh" "$build/src/quolex" "$build/bench/quolex_session_bench" || status=$?

echo "== idle =="
drive="$out/idle-drive"
"$root/bench/make_drive.sh" "$drive" 12 2
python3 "$root/bench/idle.py" terminal "$build/src/quolex" "$drive" 10 || true
if command -v Xvfb >/dev/null && command -v xwd >/dev/null; then
  display=":$((90 + RANDOM % 9))"
  Xvfb "$display" -screen 0 2048x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 2
  DISPLAY="$display" python3 "$root/bench/idle.py" window "$build/src/quolex" "$drive" 10 || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
else
  echo "window: not measured (apt-get install xvfb x11-apps)"
fi
exit "$status"
