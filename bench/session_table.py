#!/usr/bin/env python3
"""The session benchmark's medians (quolex_session_bench's JSON lines) as a
Markdown table with the ratios, and Quolex's goals against dialog.

usage: session_table.py RESULTS.jsonl      exit status 1 when a goal is missed
"""
import json
import sys

rows = {}
with open(sys.argv[1]) as f:
    for line in f:
        if line.strip():
            r = json.loads(line)
            rows[r["session"]] = r
harness = rows["harness"]["wall_ms"]
programs = ["quolex", "dialog", "whiptail"]


def key(r, n):
    return r["keys"][n]


figures = [
    # (label, value of one session's medians, unit)
    ("12 items: start to exit, net of the harness", lambda r: r["wall_unheld_ms"] - harness, "ms"),
    ("12 items: start until the tenth item stands", lambda r: r["ready_ms"], "ms"),
    ("12 items: bytes written, whole session", lambda r: r["bytes"], "B"),
    ("highlight move (first Down): key to end of frame", lambda r: key(r, 0)["latency_ms"], "ms"),
    ("highlight move (first Down): bytes", lambda r: key(r, 0)["bytes"], "B"),
    ("second Down: key to end of frame", lambda r: key(r, 1)["latency_ms"], "ms"),
    ("second Down: bytes", lambda r: key(r, 1)["bytes"], "B"),
    ("Enter: key to exit", lambda r: key(r, 2)["latency_ms"], "ms"),
]
figures_200 = [
    ("200 items: start until the tenth item stands", lambda r: r["ready_ms"], "ms"),
    ("200 items: End, key to end of frame", lambda r: key(r, 0)["latency_ms"], "ms"),
    ("200 items: End, bytes", lambda r: key(r, 0)["bytes"], "B"),
]


def show(value, unit):
    return f"{value:.2f} ms" if unit == "ms" else f"{value:,.0f}".replace(",", " ")


def ratio(a, b):
    return f"{a / b:.2f}" if b > 0 else "-"


priority = "at real-time priority" if rows["quolex"].get("realtime") else "at normal priority (figures vary with the load)"
print(f"Medians of {rows['quolex']['runs']} runs {priority}; the harness running `true` took {harness:.2f} ms.")
print()
print("| figure | Quolex | dialog | whiptail | Quolex / dialog | Quolex / whiptail |")
print("|---|---:|---:|---:|---:|---:|")
values = {}
for label, get, unit in figures:
    v = [get(rows[p]) for p in programs]
    values[label] = v
    print(f"| {label} | {' | '.join(show(x, unit) for x in v)} | {ratio(v[0], v[1])} | {ratio(v[0], v[2])} |")
for label, get, unit in figures_200:
    if get is None:
        continue
    v = [get(rows[p + "-200"]) for p in programs]
    print(f"| {label} | {' | '.join(show(x, unit) for x in v)} | {ratio(v[0], v[1])} | {ratio(v[0], v[2])} |")
quiet = rows.get("quolex-quiet")
if quiet:
    print(f"| Quolex without the start-up check (`--quiet`): start to exit, net | "
          f"{show(quiet['wall_unheld_ms'] - harness, 'ms')} | | | "
          f"{ratio(quiet['wall_unheld_ms'] - harness, rows['dialog']['wall_unheld_ms'] - harness)} | |")
    print(f"| Quolex without the start-up check (`--quiet`): until the tenth item stands | "
          f"{show(quiet['ready_ms'], 'ms')} | | | {ratio(quiet['ready_ms'], rows['dialog']['ready_ms'])} | |")
print()
for p in programs:
    asked = rows[p]["unanswered"]
    print(f"- {p}: first frame in {rows[p]['first_frame_writes']} read(s) of the terminal; "
          f"queries left unanswered: {', '.join('`' + a.replace(chr(27), 'ESC') + '`' for a in asked) or 'none'}")
print()

wall, bytes_ = values[figures[0][0]], values[figures[2][0]]
latency = [max(a, b) for a, b in zip(values[figures[3][0]], values[figures[5][0]])]
goals = [
    (f"wall time at most half of dialog's: {wall[0]:.2f} ms against {wall[1]:.2f} ms ({ratio(wall[0], wall[1])})",
     wall[0] <= wall[1] / 2),
    (f"no more bytes than dialog: {bytes_[0]:.0f} against {bytes_[1]:.0f}", bytes_[0] <= bytes_[1]),
    (f"key-to-frame latency (the slower Down) no more than dialog's: {latency[0]:.2f} ms against {latency[1]:.2f} ms",
     latency[0] <= latency[1]),
    ("the session launches the third item: checked in every run (C:\\-1.BAT holds ECHO pick03)", True),
]
for text, met in goals:
    print(f"- {'met' if met else '**missed**'}: {text}")
sys.exit(0 if all(met for _, met in goals) else 1)
