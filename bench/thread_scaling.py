#!/usr/bin/env python3
"""Thread scaling: time to a fixed depth and nodes per second of the UCI
search at several thread counts, on four positions, each figure the median
of several runs. Every run is a fresh engine (an empty table), pinned to the
given cores with taskset; the runs of the thread counts alternate.

    bench/thread_scaling.py [--engine build/sorlet] [--cpus 11-14]
                            [--threads 1,2,4] [--runs 3] [--style classic]
                            [--depth N] [--hash MB]

The machine's other load shows in the figures: note it with them. The last
column, nodes per second of processor time over all threads, is far less
disturbed by it: it falls only when the threads get in each other's way.
"""
import argparse
import re
import resource
import statistics
import subprocess
import time

POSITIONS = [
    ("start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"),
    ("middle game", "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7"),
    ("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
    ("endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"),
]
# Depth per position, chosen so that one thread needs one to a few seconds.
DEPTHS = {"classic": (13, 12, 11, 18), "modern": (23, 23, 23, 32)}


def cpu_seconds():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def run(engine, cpus, threads, style, fen, depth, hash_mb):
    """Seconds to the depth, the nodes of the last report and the processor
    seconds of the whole run."""
    cpu = cpu_seconds()
    p = subprocess.Popen(["taskset", "-c", cpus, engine], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, text=True, bufsize=1)
    p.stdin.write("uci\nsetoption name Hash value %d\nsetoption name Threads value %d\n"
                  "setoption name Style value %s\nposition fen %s\nisready\n"
                  % (hash_mb, threads, style, fen))
    p.stdin.flush()
    for line in p.stdout:
        if line.startswith("readyok"):
            break
    began = time.time()
    p.stdin.write("go depth %d\n" % depth)
    p.stdin.flush()
    nodes = 0
    for line in p.stdout:
        m = re.search(r" nodes (\d+)", line)
        if m:
            nodes = int(m.group(1))
        if line.startswith("bestmove"):
            break
    seconds = time.time() - began
    p.stdin.write("quit\n")
    p.stdin.flush()
    p.wait()
    return seconds, nodes, cpu_seconds() - cpu


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", default="build/sorlet")
    ap.add_argument("--cpus", default="11-14")
    ap.add_argument("--threads", default="1,2,4")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--style", default="classic")
    ap.add_argument("--depth", type=int, default=0, help="one depth for every position")
    ap.add_argument("--hash", type=int, default=128)
    a = ap.parse_args()
    counts = [int(t) for t in a.threads.split(",")]
    print("style %s, hash %d MB, cores %s, median of %d runs" % (a.style, a.hash, a.cpus, a.runs))
    print("%-12s %5s %7s %10s %10s %8s %14s" % ("position", "depth", "threads", "seconds", "knodes/s", "speedup",
                                           "knodes/cpu-s"))
    for (name, fen), default_depth in zip(POSITIONS, DEPTHS[a.style]):
        depth = a.depth or default_depth
        results = {t: [] for t in counts}
        for _ in range(a.runs):
            for t in counts:
                results[t].append(run(a.engine, a.cpus, t, a.style, fen, depth, a.hash))
        base = None
        for t in counts:
            secs = statistics.median(r[0] for r in results[t])
            nps = statistics.median(r[1] / r[0] for r in results[t]) / 1000
            per_cpu = statistics.median(r[1] / max(r[2], 1e-3) for r in results[t]) / 1000
            base = base or secs
            print("%-12s %5d %7d %10.3f %10.0f %8.2f %14.0f" % (name, depth, t, secs, nps, base / secs, per_cpu))


if __name__ == "__main__":
    main()
