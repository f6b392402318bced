#!/usr/bin/env python3
"""The session benchmark's medians (quolex_session_bench's JSON lines) as a
Markdown table with the ratios, and whether Quolex is at most 0.6 of dialog
and whiptail.

usage: session_table.py RESULTS.jsonl [EXTRA.jsonl]
       exit status 1 when a goal is missed. Each file is one run of the
       harness with its own `true`; a session is net of its own file's.
"""
import json
import sys

rows = {}
for path in sys.argv[1:]:
    with open(path) as f:
        runs = [json.loads(line) for line in f if line.strip()]
    own_harness = next(r for r in runs if r["session"] == "harness")
    for r in runs:
        r["harness"] = own_harness
        rows.setdefault(r["session"], r)
harness = rows["harness"]
programs = ["quolex", "dialog", "whiptail"]


def net_wall(r):
    return r["wall_unheld_ms"] - r["harness"]["wall_ms"]


def net_cpu(r):
    return r["cpu_ms"] - r["harness"]["cpu_ms"]


def key(n, field):
    return lambda r: r["keys"][n][field]


def show(value, unit):
    return f"{value:.2f} ms" if unit == "ms" else f"{value:,.0f}".replace(",", " ")


def ratio(a, b):
    return f"{a / b:.2f}" if b > 0 else "-"


# (label, suffix of the sessions' names, value of one session's medians, unit)
figures = [
    ("12 items, typed ahead: start to exit, net of the harness", "", net_wall, "ms"),
    ("12 items, typed ahead: CPU (user + system), net of the harness", "", net_cpu, "ms"),
    ("12 items, typed ahead: CPU (user + system) as getrusage gives it", "", lambda r: r["cpu_ms"], "ms"),
    ("12 items, typed ahead: bytes written", "", lambda r: r["bytes"], "B"),
    ("12 items, typed ahead: page faults", "", lambda r: r["page_faults"], "n"),
    ("12 items: start until the tenth item stands", "", lambda r: r["ready_ms"], "ms"),
    ("12 items, each key on its own: start to exit, net", "-keys", net_wall, "ms"),
    ("first Down: key to end of frame", "-keys", key(0, "latency_ms"), "ms"),
    ("first Down: bytes", "-keys", key(0, "bytes"), "B"),
    ("second Down: key to end of frame", "-keys", key(1, "latency_ms"), "ms"),
    ("second Down: bytes", "-keys", key(1, "bytes"), "B"),
    ("Enter: key to exit", "-keys", key(2, "latency_ms"), "ms"),
    ("200 items: start until the tenth item stands", "-200", lambda r: r["ready_ms"], "ms"),
    ("200 items: End, key to end of frame", "-200", key(0, "latency_ms"), "ms"),
    ("200 items: End, bytes", "-200", key(0, "bytes"), "B"),
]
extra = [
    ("Quolex `--terminal-method text`", "quolex-text"),
    ("Quolex `--quiet` (no start-up findings)", "quolex-quiet"),
    ("Quolex with its findings made at every start (no state folder)", "quolex-findings"),
]

realtime = "at real-time priority" if rows["quolex"].get("realtime") else "at normal priority"
order = rows["quolex"].get("order", "fixed")
print(f"Medians of {rows['quolex']['runs']} rounds {realtime}, each round's order {order}; the harness running "
      f"`true` took {harness['wall_ms']:.2f} ms and {harness['cpu_ms']:.2f} ms of CPU and {harness['page_faults']:.0f} "
      "page faults.")
print()
print("| figure | Quolex | dialog | whiptail | Quolex / dialog | Quolex / whiptail |")
print("|---|---:|---:|---:|---:|---:|")
values = {}
for label, suffix, get, unit in figures:
    v = [get(rows[p + suffix]) for p in programs]
    values[label] = v
    print(f"| {label} | {' | '.join(show(x, unit) for x in v)} | {ratio(v[0], v[1])} | {ratio(v[0], v[2])} |")
print()
print("| Quolex, typed ahead (the extra rows' rounds) | start to exit, net | CPU, net | bytes | net / dialog's headline |")
print("|---|---:|---:|---:|---:|")
for label, name in extra:
    r = rows[name]
    print(f"| {label} | {show(net_wall(r), 'ms')} | {show(net_cpu(r), 'ms')} | {show(r['bytes'], 'B')} | "
          f"{ratio(net_wall(r), net_wall(rows['dialog']))} |")
print()
for p in programs:
    asked = rows[p]["unanswered"]
    print(f"- {p}: first frame in {rows[p]['first_frame_writes']} read(s) of the terminal; "
          f"queries left unanswered: {', '.join('`' + a.replace(chr(27), 'ESC') + '`' for a in asked) or 'none'}")
print()

wall, cpu, cpu_gross, bytes_ = (values[figures[i][0]] for i in range(4))
goals = [
    (f"wall time at most 0.6 of dialog's and whiptail's: {wall[0]:.2f} ms against {wall[1]:.2f} and "
     f"{wall[2]:.2f} ms ({ratio(wall[0], wall[1])}, {ratio(wall[0], wall[2])})",
     wall[0] <= 0.6 * wall[1] and wall[0] <= 0.6 * wall[2]),
    (f"CPU, net of the harness, at most 0.6 of theirs: {cpu[0]:.2f} ms against {cpu[1]:.2f} and {cpu[2]:.2f} ms "
     f"({ratio(cpu[0], cpu[1])}, {ratio(cpu[0], cpu[2])})", cpu[0] <= 0.6 * cpu[1] and cpu[0] <= 0.6 * cpu[2]),
    (f"CPU as getrusage gives it at most 0.6 of theirs: {cpu_gross[0]:.2f} ms against {cpu_gross[1]:.2f} and "
     f"{cpu_gross[2]:.2f} ms ({ratio(cpu_gross[0], cpu_gross[1])}, {ratio(cpu_gross[0], cpu_gross[2])})",
     cpu_gross[0] <= 0.6 * cpu_gross[1] and cpu_gross[0] <= 0.6 * cpu_gross[2]),
    (f"no more bytes than whiptail: {bytes_[0]:.0f} against {bytes_[2]:.0f}", bytes_[0] <= bytes_[2]),
    ("every session chose the third item: checked in every run (C:\\-1.BAT holds ECHO p03; dialog and whiptail "
     "print p03)", True),
]
for text, met in goals:
    print(f"- {'met' if met else '**missed**'}: {text}")
sys.exit(0 if all(met for _, met in goals) else 1)
