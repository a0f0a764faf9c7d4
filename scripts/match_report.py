#!/usr/bin/env python3
"""Tabulates the summary.json files of several match.py runs.

  match_report.py DIR [DIR ...]

Runs with the same label (match.py --label; else the same protocol, opponent
and time control) are added up into one row of a Markdown table: games,
Sorlet's wins/draws/losses, its time losses, other faults (crashes, illegal
moves, refused moves, unfinished games), its mean time per move, its mean
clock left at the end of a game, the share of its time that it used in the
games that went past move 40 (mean and lowest), and with moves per session
the least it had left on its clock just before a time control.
"""
import json
import os
import sys


def Load(dirs):
    runs = []
    for d in dirs:
        path = os.path.join(d, "summary.json")
        if not os.path.exists(path):
            print(f"match_report: no summary in {d} (match not finished?)", file=sys.stderr)
            continue
        with open(path) as f:
            runs.append(json.load(f))
    return runs


def Row(name, runs):
    tally = {"W": 0, "D": 0, "L": 0, "*": 0}
    losses = faults = opp_losses = 0
    clocks = []
    for run in runs:
        for key in tally:
            tally[key] += run["tally"][key]
        losses += run["time_losses"]
        opp_losses += run["opponent_time_losses"]
        # A time loss is a fault too; count the others apart.
        faults += len(run["faults"]) - run["time_losses"]
        clocks += [g["clock"] for g in run["games"] if g["clock"]]
    games = sum(tally.values())
    cells = [name, str(games), f"{tally['W']}/{tally['D']}/{tally['L']}"
             + (f" ({tally['*']} unfinished)" if tally["*"] else ""),
             str(losses), str(opp_losses), str(faults)]
    if clocks:
        past = [c["share"] for c in clocks if c["moves"] > 40]
        cells += [f"{sum(c['avg'] for c in clocks) / len(clocks):.2f}",
                  f"{sum(c['left'] for c in clocks) / len(clocks):.1f}",
                  f"{len(past)}",
                  (f"{100 * sum(past) / len(past):.0f} % ({100 * min(past):.0f} %)"
                   if past else "-")]
        controls = [c["at_control"] for c in clocks if c.get("sessions")]
        cells.append(f"{min(controls):.1f}" if controls else "-")
    else:
        cells += ["-", "-", "-", "-", "-"]
    return "| " + " | ".join(cells) + " |"


def Main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    groups = {}
    for run in Load(sys.argv[1:]):
        name = run["label"] or f"{run['protocol']} vs {run['opponent']}, {run['tc']}"
        groups.setdefault(name, []).append(run)
    print("| run | games | W/D/L | time losses | opponent's time losses | other faults "
          "| s/move | clock left at end (s) | games past move 40 "
          "| time used past move 40 (lowest) | least clock at a control (s) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for name, runs in groups.items():
        print(Row(name, runs))
    for name, runs in groups.items():
        for run in runs:
            for fault in run["faults"]:
                print(f"{name}: {fault}")
    return 0


if __name__ == "__main__":
    sys.exit(Main())
