#!/usr/bin/env python3
"""A menu left waiting: CPU used by the quolex process over SECONDS seconds
(utime + stime from /proc/PID/stat), and evidence that its clock still
changes every second.

usage: idle.py terminal|window QUOLEX DRIVE [SECONDS]
terminal: runs in a pseudo-terminal of 330 x 70 (the full-size cells) and counts the frames it
  sends (one per second while only the clock changes) and their bytes.
window: needs $DISPLAY (e.g. under Xvfb); takes a screenshot of the root
  window (xwd) each second and counts the distinct ones.
Prints one line of key=value pairs; exit status 1 when a goal is missed.
"""
import hashlib
import os
import pty
import select
import signal
import struct
import subprocess
import sys
import time
import fcntl
import termios

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def terminal(quolex, drive, seconds):
    pid, master = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execv(quolex, [quolex, "--once", "--display", "terminal", "--drive", f"C={drive}"])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 70, 330, 0, 0))
    frames, total = [], 0

    def pump(until):
        nonlocal total
        while time.monotonic() < until:
            r, _, _ = select.select([master], [], [], max(0.0, until - time.monotonic()))
            if not r:
                continue
            try:
                data = os.read(master, 65536)
            except OSError:
                return
            total += len(data)
            now = time.monotonic()
            frames.extend([now] * data.count(b"\x1b[?2026l"))

    pump(time.monotonic() + 3)  # start-up, start screen, first frames
    start_ticks, start = cpu_ticks(pid), time.monotonic()
    first_frame, bytes_before = len(frames), total
    pump(start + seconds)
    used = (cpu_ticks(pid) - start_ticks) / TICKS
    elapsed = time.monotonic() - start
    os.write(master, b"\x1b")  # Esc leaves the top menu
    pump(time.monotonic() + 1)
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    n = len(frames) - first_frame
    return used, elapsed, f"frames={n} frame_bytes={total - bytes_before}", n >= seconds - 1


def window(quolex, drive, seconds):
    child = subprocess.Popen([quolex, "--once", "--display", "window", "--drive", f"C={drive}"])
    time.sleep(3)
    start_ticks, start = cpu_ticks(child.pid), time.monotonic()
    shots = set()
    # Screenshots are taken by another process: they cost the X server, not quolex.
    for i in range(seconds):
        target = start + i + 0.5
        time.sleep(max(0.0, target - time.monotonic()))
        image = subprocess.run(["xwd", "-root", "-silent"], capture_output=True).stdout
        shots.add(hashlib.sha1(image).hexdigest())
    time.sleep(max(0.0, start + seconds - time.monotonic()))
    used = (cpu_ticks(child.pid) - start_ticks) / TICKS
    elapsed = time.monotonic() - start
    child.terminate()
    child.wait()
    return used, elapsed, f"distinct_screens={len(shots)} of {seconds}", len(shots) >= seconds - 1


def main():
    kind, quolex, drive = sys.argv[1], sys.argv[2], sys.argv[3]
    seconds = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    used, elapsed, evidence, clock_ok = (terminal if kind == "terminal" else window)(quolex, drive, seconds)
    share = 100.0 * used / elapsed
    ok = share < 1.0 and clock_ok
    print(f"{kind}: cpu_seconds={used:.2f} over {elapsed:.1f}s = {share:.2f}% of a core; {evidence}; "
          f"goal {'met' if ok else 'MISSED'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
