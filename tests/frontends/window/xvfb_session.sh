# Sourced by the window's tests on a real X server: waiting with a bound,
# and an Xvfb of their own found through -displayfd, so that parallel
# servers never clash. Needs $scratch (a folder of the test's) and fail().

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

# Starts Xvfb (its process in $xvfb_pid) and points DISPLAY at it.
start_xvfb() {
  exec 3<> "$scratch/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 100 test -s "$scratch/displayfd" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$scratch/displayfd")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
