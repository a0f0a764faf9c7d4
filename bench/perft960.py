#!/usr/bin/env python3
"""Chess960 perft to full depth: every line of tests/data/perft960.txt (the
unit test runs the shallow depths) through the sorlet program, and with
--stockfish the same counts from Debian's stockfish with UCI_Chess960, the
independent counter the table was checked against.

    bench/perft960.py [--sorlet build/sorlet] [--depth N] [--stockfish]
                      [--cpu 14]

Each count is printed with its time; the exit status is 1 when any count
differs from the table.
"""
import argparse
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TABLE = os.path.join(ROOT, "tests", "data", "perft960.txt")
STOCKFISH = "/usr/games/stockfish"


def ReadTable(path):
    rows = []
    for line in open(path):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split(";")
        counts = {}
        for f in fields[1:]:
            d, n = f.split()
            counts[int(d[1:])] = int(n)
        rows.append((fields[0].strip(), counts))
    return rows


def Pinned(cpu, argv):
    return (["taskset", "-c", str(cpu)] if cpu is not None else []) + argv


def SorletPerft(program, cpu, fen, depth):
    # The end of input lets the count run to its end.
    out = subprocess.run(Pinned(cpu, [program]), input=f"setboard {fen}\nperft {depth}\n",
                         capture_output=True, text=True, timeout=3600).stdout
    m = re.search(r"Nodes: (\d+)", out)
    return int(m.group(1)) if m else None


def StockfishPerft(cpu, fen, depth):
    text = (f"setoption name UCI_Chess960 value true\nposition fen {fen}\n"
            f"go perft {depth}\nquit\n")
    out = subprocess.run(Pinned(cpu, [STOCKFISH]), input=text, capture_output=True,
                         text=True, timeout=3600).stdout
    m = re.search(r"Nodes searched: (\d+)", out)
    return int(m.group(1)) if m else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sorlet", default=os.path.join(ROOT, "build", "sorlet"))
    ap.add_argument("--depth", type=int, default=99, help="deepest depth to run")
    ap.add_argument("--stockfish", action="store_true", help="also count with stockfish")
    ap.add_argument("--cpu", type=int, default=None, help="pin to this core")
    args = ap.parse_args()
    bad = 0
    rows = ReadTable(TABLE)
    for i, (fen, counts) in enumerate(rows, 1):
        depth = min(max(counts), args.depth)
        want = counts[depth]
        t = time.time()
        got = SorletPerft(args.sorlet, args.cpu, fen, depth)
        t = time.time() - t
        line = f"{i:2d} D{depth} table {want:>11} sorlet {got!s:>11} ({t:6.2f}s)"
        ok = got == want
        if args.stockfish:
            sf = StockfishPerft(args.cpu, fen, depth)
            line += f" stockfish {sf!s:>11}"
            ok = ok and sf == want
        print(line + ("" if ok else "  MISMATCH") + f"  {fen}", flush=True)
        bad += not ok
    print(f"{len(rows)} positions, {bad} mismatches")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
