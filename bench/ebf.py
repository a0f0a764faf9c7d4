#!/usr/bin/env python3
"""Tree size: the nodes a fresh engine has searched when it finishes each
depth, and the effective branching factor from depth 8 to 12 (the fourth
root of the ratio), on the start position, Kiwipete and a middlegame.

    bench/ebf.py [--engine build/sorlet] [--style modern] [--cpu 0]
"""
import argparse
import re
import subprocess

POSITIONS = [
    ("start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"),
    ("Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
    ("middlegame", "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 0 14"),
]


def NodesByDepth(engine, cpu, style, fen, depth):
    # The input stays open until the answer: its end would stop the search.
    p = subprocess.Popen(["taskset", "-c", str(cpu), engine], text=True, bufsize=1,
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    p.stdin.write("uci\nsetoption name Style value %s\nposition fen %s\ngo depth %d\n"
                  % (style, fen, depth))
    p.stdin.flush()
    nodes = {}
    for line in p.stdout:
        m = re.match(r"info multipv 1 depth (\d+) .*? nodes (\d+)", line)
        if m:
            nodes[int(m.group(1))] = int(m.group(2))
        if line.startswith("bestmove"):
            break
    p.stdin.write("quit\n")
    p.stdin.close()
    p.wait()
    return nodes


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", default="build/sorlet")
    ap.add_argument("--style", default="modern")
    ap.add_argument("--cpu", type=int, default=0)
    a = ap.parse_args()
    print("| position | style | depth 8 | 9 | 10 | 11 | 12 | EBF 8-12 |")
    print("|---|---|---|---|---|---|---|---|")
    for name, fen in POSITIONS:
        n = NodesByDepth(a.engine, a.cpu, a.style, fen, 12)
        row = [str(n.get(d, "-")) for d in range(8, 13)]
        ebf = (n[12] / n[8]) ** 0.25 if 8 in n and 12 in n else float("nan")
        print("| %s | %s | %s | %.2f |" % (name, a.style, " | ".join(row), ebf))


if __name__ == "__main__":
    main()
