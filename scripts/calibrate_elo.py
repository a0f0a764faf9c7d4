#!/usr/bin/env python3
"""Calibrates UCI_Elo against Stockfish's own levels.

  scripts/calibrate_elo.py [--levels 1500,1800,2100,2400,2700] [--games 40]
                           [--tc 10+0.1] [--concurrency N] [ENGINE]

(on a shared machine under its match lock: flock LOCK scripts/calibrate_elo.py ...;
--concurrency defaults to the cores less two, at most 12.)

For each level X, fastchess plays Sorlet (UCI_LimitStrength true, UCI_Elo
X: the modern style plays) against Stockfish (UCI_LimitStrength true,
UCI_Elo X),
the openings of the book in random order, each with both colours. Then it
prints one table: Sorlet's W-D-L, score, Elo difference with a 95 %
interval, time losses of both sides, and whether the level is within
50 +- 20 %; for a level outside it, the row of search/levels.cpp that
would play about where Stockfish's level does (the parameters today's
table gives the Elo less the measured difference). Only the numbers of
that table change in a calibration.

ENGINE defaults to build/sorlet, fastchess to $FASTCHESS, the PATH or
../shared/tools/fastchess/fastchess, the book to
../shared/books/sorlet-8ply.epd. The PGN of level X and fastchess's output
go to OUT/elo-X.pgn and OUT/elo-X.log (OUT: --out, or a fresh temporary
folder). Exit status 0 when every game ended normally (no crash, no
illegal move, no disconnection), 1 otherwise.
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS_FILE = os.path.join(ROOT, "search", "levels.cpp")
STOCKFISH = "/usr/games/stockfish"
NAME = "Sorlet"
OPPONENT = "Stockfish"
# Within 50 +- 20 %.
LOW, HIGH = 0.30, 0.70


def Shared(path):
    """A file of the shared folder beside the checkout (or beside the folder
    of worktrees that holds it)."""
    for up in ("..", os.path.join("..", "..")):
        candidate = os.path.normpath(os.path.join(ROOT, up, "shared", path))
        if os.path.exists(candidate):
            return candidate
    return os.path.normpath(os.path.join(ROOT, "..", "shared", path))


def Runner(given):
    for path in (given, os.environ.get("FASTCHESS"), shutil.which("fastchess"),
                 Shared(os.path.join("tools", "fastchess", "fastchess"))):
        if path and os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    sys.exit("calibrate_elo: no fastchess (--fastchess, $FASTCHESS or the PATH)")


def Match(args, runner, elo, out):
    pgn = os.path.join(out, "elo-%d.pgn" % elo)
    log = os.path.join(out, "elo-%d.log" % elo)
    for path in (pgn, os.path.join(out, "config.json")):
        if os.path.exists(path):
            os.remove(path)
    cmd = [runner,
           "-engine", "cmd=" + os.path.abspath(args.engine), "name=" + NAME,
           "option.UCI_LimitStrength=true", "option.UCI_Elo=%d" % elo,
           "-engine", "cmd=" + args.stockfish, "name=" + OPPONENT,
           "option.UCI_LimitStrength=true", "option.UCI_Elo=%d" % elo,
           "-each", "proto=uci", "tc=" + args.tc, "option.Hash=%d" % args.hash,
           "option.Threads=1",
           "-openings", "file=" + os.path.abspath(args.book), "format=epd", "order=random",
           "-srand", str(args.seed + elo),
           "-repeat", "-games", "2", "-rounds", str((args.games + 1) // 2),
           "-concurrency", str(args.concurrency), "-recover",
           "-pgnout", "file=" + pgn]
    print("level %d: %s" % (elo, " ".join(cmd)), flush=True)
    with open(log, "w") as f:
        # fastchess leaves its state (config.json) in the folder it runs in.
        subprocess.run(cmd, cwd=out, stdout=f, stderr=subprocess.STDOUT, check=False)
    return Tally(pgn)


def Games(pgn):
    """The header tags of every game in the file."""
    if not os.path.exists(pgn):
        return []
    games, tags = [], {}
    with open(pgn, errors="replace") as f:
        for line in f:
            m = re.match(r'\[(\w+) "(.*)"\]', line)
            if m:
                if m.group(1) == "Event" and tags:
                    games.append(tags)
                    tags = {}
                tags[m.group(1)] = m.group(2)
    if tags:
        games.append(tags)
    return games


def Tally(pgn):
    t = {"W": 0, "D": 0, "L": 0, "ours": 0, "theirs": 0, "faults": []}
    for g in Games(pgn):
        result = g.get("Result", "*")
        white = g.get("White") == NAME
        ending = (g.get("Termination", "") + " " + g.get("TerminationDetails", "")).lower()
        if result == "1/2-1/2":
            t["D"] += 1
        elif result in ("1-0", "0-1"):
            won = (result == "1-0") == white
            t["W" if won else "L"] += 1
            if "time" in ending:
                t["theirs" if won else "ours"] += 1
        else:
            t["faults"].append("unfinished: round %s" % g.get("Round", "?"))
        for word in ("illegal", "abandon", "disconnect", "stall"):
            if word in ending:
                t["faults"].append("%s: round %s" % (ending.strip(), g.get("Round", "?")))
    return t


def Elo(score):
    score = min(max(score, 1e-3), 1 - 1e-3)
    return -400 * math.log10(1 / score - 1)


def Interval(t):
    """Elo difference and the 95 % interval from the game results."""
    n = t["W"] + t["D"] + t["L"]
    s = (t["W"] + 0.5 * t["D"]) / n
    var = (t["W"] * (1 - s) ** 2 + t["D"] * (0.5 - s) ** 2 + t["L"] * s ** 2) / n
    half = 1.96 * math.sqrt(var / n)
    return s, Elo(s), Elo(s - half), Elo(s + half)


def LevelRows():
    """The table of search/levels.cpp: (elo, nodes, depth, mistakes, margin) rows."""
    rows = []
    with open(LEVELS_FILE) as f:
        for line in f:
            m = re.match(r"\s*\{(\d+), (\d+), (\d+), (\d+), (\d+)\},", line)
            if m:
                rows.append(tuple(int(v) for v in m.groups()))
    return rows


def LevelFor(rows, elo):
    """As LevelFor in search/levels.cpp: nodes on a log scale, the rest in a line."""
    if elo <= rows[0][0]:
        return rows[0]
    for a, b in zip(rows, rows[1:]):
        if elo <= b[0]:
            t = (elo - a[0]) / (b[0] - a[0])
            nodes = round(math.exp(math.log(a[1]) * (1 - t) + math.log(b[1]) * t))
            rest = [round(x + (y - x) * t) for x, y in zip(a[2:], b[2:])]
            return (elo, nodes, *rest)
    return rows[-1]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    p.add_argument("engine", nargs="?", default=os.path.join(ROOT, "build", "sorlet"))
    p.add_argument("--levels", default="1500,1800,2100,2400,2700")
    p.add_argument("--games", type=int, default=40)
    p.add_argument("--tc", default="10+0.1")
    p.add_argument("--concurrency", type=int, default=min(12, max(1, (os.cpu_count() or 3) - 2)))
    p.add_argument("--hash", type=int, default=16)
    p.add_argument("--book", default=Shared(os.path.join("books", "sorlet-8ply.epd")))
    p.add_argument("--stockfish", default=STOCKFISH)
    p.add_argument("--fastchess")
    p.add_argument("--seed", type=int, default=1, help="of the openings' order")
    p.add_argument("--out")
    args = p.parse_args()
    runner = Runner(args.fastchess)
    for path, what in ((args.engine, "engine"), (args.stockfish, "Stockfish"), (args.book, "book")):
        if not os.path.isfile(path):
            sys.exit("calibrate_elo: no %s at %s" % (what, path))
    out = os.path.abspath(args.out or tempfile.mkdtemp(prefix="sorlet-elo-"))
    os.makedirs(out, exist_ok=True)
    levels = [int(x) for x in args.levels.split(",")]
    rows = LevelRows()

    results = [(elo, Match(args, runner, elo, out)) for elo in levels]

    print("\n| UCI_Elo | games | W-D-L | score | Elo (95 %) | time losses (Sorlet, Stockfish) | within 50 +- 20 % |")
    print("|---|---|---|---|---|---|---|")
    faults, advice = [], []
    for elo, t in results:
        n = t["W"] + t["D"] + t["L"]
        faults += ["level %d, %s" % (elo, f) for f in t["faults"]]
        if n == 0:
            print("| %d | 0 | - | - | - | - | - |" % elo)
            continue
        s, d, lo, hi = Interval(t)
        ok = LOW <= s <= HIGH
        print("| %d | %d | %d-%d-%d | %.1f %% | %+.0f (%+.0f, %+.0f) | %d, %d | %s |"
              % (elo, n, t["W"], t["D"], t["L"], 100 * s, d, lo, hi, t["ours"], t["theirs"],
                 "yes" if ok else "no, too strong" if s > HIGH else "no, too weak"))
        if not ok and rows:
            # Sorlet's level elo plays about like Stockfish's elo + d: the row
            # for elo wants what today's table plays at elo - d.
            want = LevelFor(rows, round(elo - d))
            advice.append("  {%d, %d, %d, %d, %d},  // was %s; today's %d" %
                          (elo, want[1], want[2], want[3], want[4],
                           LevelFor(rows, elo)[1:], round(elo - d)))
    print("\nPGN and fastchess output: %s" % out)
    if advice:
        print("\nRows for search/levels.cpp (elo, nodes, depth, mistakes, margin) that would play "
              "about at Stockfish's level, from the measured differences; beyond the table's "
              "ends, extend its first or last row by hand:")
        print("\n".join(advice))
    for f in faults:
        print("problem: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
