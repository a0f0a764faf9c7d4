#!/usr/bin/env python3
"""Speed table: perft, search and evaluation of Sorlet against polyglot's perft
and Phalanx's search (Debian packages in /usr/games), optionally against an
earlier Sorlet commit built on the spot.

Every timed process is pinned to one core with taskset; the engines' runs
alternate (A B A B ...) and each figure is the median of the runs. Instruction
counts come from valgrind's callgrind, which the machine's load does not
disturb.

    bench/speed_table.py [--build build] [--runs 5] [--cpu 2] [--base REV]
                         [--only perft,search,eval] [--no-callgrind] [--quick]

--base REV exports that commit of this repository to a temporary directory,
builds its benchmarks and adds its perft and search speed to the table (the
"before" column of a speed change).

The table prints to standard output; the one of record, with the date and
command of its run, is kept by hand in doc/speed.md.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
POLYGLOT = "/usr/games/polyglot"
PHALANX = "/usr/games/phalanx"
STOCKFISH = "/usr/games/stockfish"
MIRROR_FEN = os.path.join(ROOT, "tests", "data", "mirror.fen")


def run(cmd, cpu=None, stdin=None, timeout=3600):
    """Output and processor seconds (user + system) of one run. On a loaded
    machine the processor time is the fair measure: the wall clock also
    counts the time a process waited for its core."""
    if cpu is not None:
        cmd = ["taskset", "-c", str(cpu)] + cmd
    with tempfile.TemporaryFile("w+") as out:
        proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT, text=True)
        if stdin:
            proc.stdin.write(stdin)
        proc.stdin.close()
        deadline = time.monotonic() + timeout
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                proc.kill()
                pid, status, usage = os.wait4(proc.pid, 0)
                break
            time.sleep(0.01)
        proc.returncode = 0
        out.seek(0)
        return out.read(), usage.ru_utime + usage.ru_stime


def number(pattern, text, what):
    found = re.findall(pattern, text)
    if not found:
        sys.exit("no %s in output:\n%s" % (what, text[-2000:]))
    return float(found[-1])


# --- the programs, one function per measurement ---------------------------

def sorlet_perft(build, depth, fen, cpu):
    text, _ = run([os.path.join(build, "bench", "perft_bench"), str(depth)] + fen.split(), cpu)
    leaves = number(r"depth \d+: (\d+) leaves", text, "perft leaves")
    return leaves, number(r"processor time: ([\d.]+)\)", text, "perft rate") * 1e6


def polyglot_perft(depth, fen, cpu):
    # Polyglot counts every depth up to the last: the processor time of a run
    # one depth shorter is taken off.
    text, seconds = run([POLYGLOT, "perft", "-fen", fen, "-max-depth", str(depth)], cpu)
    _, before = run([POLYGLOT, "perft", "-fen", fen, "-max-depth", str(depth - 1)], cpu)
    leaves = number(r"depth=\s*%d\s+nodes=\s*\d+\s+leafnodes=\s*(\d+)" % depth, text, "polyglot leaves")
    return leaves, leaves / max(seconds - before, 1e-3)


def stockfish_perft(depth, fen, cpu):
    text, seconds = run([STOCKFISH], cpu, stdin="position fen %s\ngo perft %d\nquit\n" % (fen, depth))
    leaves = number(r"Nodes searched: (\d+)", text, "stockfish perft count")
    return leaves, leaves / seconds


def sorlet_search(build, depth, fen, cpu):
    args = [os.path.join(build, "bench", "search_bench"), str(depth)] + (fen.split() if fen else [])
    text, _ = run(args, cpu)
    return number(r"nodes (\d+)\n", text, "nodes"), number(r"processor time: (\d+)\)", text, "nps")


def sorlet_bench_command(program, cpu):
    """The engine's own bench command, when it has one: (nodes, nodes/s) or None."""
    text, seconds = run([program], cpu, stdin="bench\nquit\n", timeout=600)
    found = re.findall(r"Nodes searched\s*:\s*(\d+)", text)
    if not found:
        return None
    nodes = float(found[-1])
    nps = re.findall(r"Nodes/second\s*:\s*(\d+)", text)
    return nodes, float(nps[-1]) if nps else nodes / seconds


def phalanx_search(fen, seconds, cpu):
    script = "xboard\nnew\npost\nsetboard %s\ngo\n" % fen
    # -c+: Phalanx keeps its time and its nodes per second in processor time.
    cmd = [PHALANX, "-b-", "-l-", "-o-", "-x+", "-s+", "-c+", "-f", str(seconds)]
    if cpu is not None:
        cmd = ["taskset", "-c", str(cpu)] + cmd
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    proc.stdin.write(script)
    proc.stdin.flush()
    # Phalanx ends its search by the clock; quit once the move is out.
    out = []
    deadline = time.monotonic() + seconds * 20 + 60
    while time.monotonic() < deadline:
        line = proc.stdout.readline()
        if not line:
            break
        out.append(line)
        if line.startswith("move "):
            break
    try:
        proc.stdin.write("quit\n")
        proc.stdin.flush()
    except BrokenPipeError:
        pass
    try:
        rest, _ = proc.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
        rest, _ = proc.communicate()
    text = "".join(out) + (rest or "")
    return (number(r"[Nn]odes=(\d+)", text, "phalanx nodes"),
            number(r"(?:N/s|nps)=(\d+)", text, "phalanx nodes/s"))


def eval_rate(build, cpu, shuffled=False):
    # Warm phase only, and long enough (about half a second) that a burst of
    # other load on the machine falls into few runs.
    args = [MIRROR_FEN, "15000", "warm", "shuffled"] if shuffled else [MIRROR_FEN, "30000", "warm"]
    text, _ = run([os.path.join(build, "bench", "eval_bench")] + args, cpu)
    return number(r"warm pawn cache: (\d+) evaluations/s", text, "evaluations/s")


# --- callgrind ---------------------------------------------------------------

def callgrind(cmd, toggle=None, stdin=None):
    with tempfile.TemporaryDirectory() as tmp:
        args = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(tmp, "cg")]
        if toggle:
            args += ["--collect-atstart=no", "--toggle-collect=" + toggle]
        text, _ = run(args + cmd, stdin=stdin, timeout=7200)
    return text, number(r"Collected : (\d+)", text, "callgrind total")


def cg_sorlet_perft(build, depth, fen):
    text, ir = callgrind([os.path.join(build, "bench", "perft_bench"), str(depth)] + fen.split(),
                         "TimedPerft*")
    return ir / number(r"depth \d+: (\d+) leaves", text, "perft leaves")


def cg_polyglot_perft(depth, fen):
    # Polyglot counts every depth up to the last; the difference of two runs
    # is the last depth alone, start-up included in neither.
    text, ir = callgrind([POLYGLOT, "perft", "-fen", fen, "-max-depth", str(depth)])
    _, ir_before = callgrind([POLYGLOT, "perft", "-fen", fen, "-max-depth", str(depth - 1)])
    leaves = number(r"depth=\s*%d\s+nodes=\s*\d+\s+leafnodes=\s*(\d+)" % depth, text, "polyglot leaves")
    return (ir - ir_before) / leaves


def cg_sorlet_search(build, depth, fen):
    text, ir = callgrind([os.path.join(build, "bench", "search_bench"), str(depth)] + fen.split(),
                         "SearchRoot*")
    return ir / number(r"nodes (\d+)\n", text, "nodes")


def cg_phalanx_search(fen, seconds):
    script = "xboard\nnew\npost\nsetboard %s\ngo\n" % fen
    with tempfile.TemporaryDirectory() as tmp:
        # The packaged binary is setgid, which valgrind will not run; a plain
        # copy is the same program.
        copy = os.path.join(tmp, "phalanx")
        shutil.copyfile(PHALANX, copy)
        os.chmod(copy, 0o755)
        cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(tmp, "cg"),
               copy, "-b-", "-l-", "-o-", "-x+", "-s+", "-f", str(seconds)]
        proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        proc.stdin.write(script)
        proc.stdin.flush()
        out = []
        while True:
            line = proc.stdout.readline()
            if not line:
                break
            out.append(line)
            if line.startswith("move "):
                proc.stdin.write("quit\n")
                proc.stdin.flush()
        proc.wait()
        text = "".join(out)
    return number(r"Collected : (\d+)", text, "callgrind total") / number(r"[Nn]odes=(\d+)", text, "phalanx nodes")


def cg_eval(build, phase):
    # Two round counts of one phase: the difference is its evaluations alone.
    prog = os.path.join(build, "bench", "eval_bench")
    text, ir_long = callgrind([prog, MIRROR_FEN, "40", phase])
    _, ir_short = callgrind([prog, MIRROR_FEN, "20", phase])
    positions = number(r"positions (\d+)", text, "positions")
    return (ir_long - ir_short) / (20 * positions)


# --- the table -----------------------------------------------------------------

# The commit of the last benchmark programs with a driver loop of their own.
SELF_CONTAINED_BENCH = "f768ca6:bench/"


def build_base(rev):
    tmp = tempfile.mkdtemp(prefix="sorlet-base-")
    archive = subprocess.run(["git", "-C", ROOT, "archive", rev], capture_output=True, check=True)
    subprocess.run(["tar", "-x", "-C", tmp], input=archive.stdout, check=True)
    # The measuring programs of this tree, so both sides take the same
    # arguments. An older tree (before the bench search and the move lists
    # moved) gets the last versions that carried their own driver loop.
    bench_h = os.path.join(tmp, "tools", "bench.h")
    recent = os.path.exists(bench_h) and "BenchSearch" in open(bench_h).read()
    for name in ("perft_bench.cpp", "search_bench.cpp"):
        target = os.path.join(tmp, "bench", name)
        if recent:
            shutil.copy(os.path.join(HERE, name), target)
        else:
            old = subprocess.run(["git", "-C", ROOT, "show", SELF_CONTAINED_BENCH + name],
                                 capture_output=True, check=True)
            with open(target, "wb") as f:
                f.write(old.stdout)
    # The evaluation benchmark of this tree builds against older trees as well;
    # it runs one pawn-cache phase at a time.
    shutil.copy(os.path.join(HERE, "eval_bench.cpp"), os.path.join(tmp, "bench", "eval_bench.cpp"))
    subprocess.run(["cmake", "-S", tmp, "-B", os.path.join(tmp, "build"), "-DCMAKE_BUILD_TYPE=Release",
                    "-DSORLET_TESTS=OFF"], check=True, capture_output=True)
    subprocess.run(["cmake", "--build", os.path.join(tmp, "build"), "-j", "4", "--target",
                    "perft_bench", "search_bench", "eval_bench", "sorlet"], check=True, capture_output=True)
    return tmp


def median_pairs(runs, *jobs):
    """Runs the jobs in turn, runs times over; medians of each job's results."""
    results = [[] for _ in jobs]
    for _ in range(runs):
        for i, job in enumerate(jobs):
            results[i].append(job())
    return [statistics.median(r) for r in results]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--cpu", type=int, default=2, help="core every timed process is pinned to")
    ap.add_argument("--base", help="an earlier commit to build and compare with")
    ap.add_argument("--only", default="perft,search,eval", help="sections to run (comma list)")
    ap.add_argument("--no-callgrind", action="store_true")
    ap.add_argument("--jobs", type=int, default=4, help="callgrind runs at a time")
    ap.add_argument("--quick", action="store_true", help="smaller trees and searches")
    ap.add_argument("--phalanx-seconds", type=float, default=5.0)
    a = ap.parse_args()
    build, cpu, runs = os.path.abspath(a.build), a.cpu, a.runs
    only = set(a.only.split(","))
    pk, ps = (4, 5) if a.quick else (5, 6)        # perft depths, Kiwipete and start
    sk, ss = (6, 8) if a.quick else (7, 9)        # search depths under callgrind
    tk, ts = (7, 10) if a.quick else (8, 11)      # timed search depths (about 2-3 M nodes)
    base = build_base(a.base) if a.base else None
    bb = os.path.join(base, "build") if base else None
    have_sf = os.path.exists(STOCKFISH)

    def say(line):
        print(line, flush=True)

    say("timed runs pinned to core %d, %d alternating runs each, medians" % (cpu, runs))

    # Callgrind runs are independent of the load: they go in parallel while
    # the timed runs take their turns on the pinned core.
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs))
    counts = []
    if not a.no_callgrind:
        def later(label, fn, *args):
            counts.append((label, pool.submit(fn, *args)))
        if "perft" in only:
            for name, fen, depth in (("Kiwipete", KIWIPETE, pk - 1), ("start", START, ps - 1)):
                later("perft %s d%d instructions/leaf: Sorlet" % (name, depth), cg_sorlet_perft, build, depth, fen)
                later("perft %s d%d instructions/leaf: polyglot" % (name, depth), cg_polyglot_perft, depth, fen)
                if bb:
                    later("perft %s d%d instructions/leaf: before" % (name, depth), cg_sorlet_perft, bb, depth, fen)
        if "search" in only:
            for name, fen, depth in (("start", START, ss), ("Kiwipete", KIWIPETE, sk)):
                later("search %s instructions/node: Sorlet (depth %d)" % (name, depth), cg_sorlet_search,
                      build, depth, fen)
                later("search %s instructions/node: Phalanx" % name, cg_phalanx_search, fen, 2)
                if bb:
                    later("search %s instructions/node: before" % name, cg_sorlet_search, bb, depth, fen)
        if "eval" in only:
            for phase in ("warm", "cold"):
                later("instructions/evaluation (eval_bench, %s pawn cache): Sorlet" % phase, cg_eval, build, phase)
                if bb:
                    later("instructions/evaluation (eval_bench, %s pawn cache): before" % phase, cg_eval, bb, phase)

    if "perft" in only:
        for name, fen, depth in (("Kiwipete", KIWIPETE, pk), ("start", START, ps)):
            jobs = [lambda: sorlet_perft(build, depth, fen, cpu)[1], lambda: polyglot_perft(depth, fen, cpu)[1]]
            if bb:
                jobs.append(lambda: sorlet_perft(bb, depth, fen, cpu)[1])
            if have_sf:
                jobs.append(lambda: stockfish_perft(depth, fen, cpu)[1])
            m = median_pairs(runs, *jobs)
            line = "perft %s d%d leaves/s: Sorlet %.1f M, polyglot %.1f M (%.2fx)" % (
                name, depth, m[0] / 1e6, m[1] / 1e6, m[0] / m[1])
            k = 2
            if bb:
                line += ", before %.1f M (%.2fx)" % (m[k] / 1e6, m[0] / m[k])
                k += 1
            if have_sf:
                line += ", Stockfish (bulk counting) %.1f M (%.2fx)" % (m[k] / 1e6, m[0] / m[k])
            say(line)

    if "search" in only:
        # The search benchmark gives the same nodes before and after.
        nodes = sorlet_search(build, 8, None, cpu)[0]
        jobs = [lambda: sorlet_search(build, 8, None, cpu)[1]]
        if bb:
            jobs.append(lambda: sorlet_search(bb, 8, None, cpu)[1])
        m = median_pairs(runs, *jobs)
        line = "search_bench (%d nodes) nodes/s: Sorlet %.2f M" % (nodes, m[0] / 1e6)
        if bb:
            line += ", before %.2f M (%.2fx)" % (m[1] / 1e6, m[0] / m[1])
        say(line)
        program = os.path.join(build, "sorlet")
        own = sorlet_bench_command(program, cpu) if os.path.exists(program) else None
        if own:
            m = median_pairs(runs, lambda: sorlet_bench_command(program, cpu)[1])
            say("engine bench command (%d nodes) nodes/s: Sorlet %.2f M" % (own[0], m[0] / 1e6))
        for name, fen, depth in (("start", START, ts), ("Kiwipete", KIWIPETE, tk)):
            m = median_pairs(runs, lambda: sorlet_search(build, depth, fen, cpu)[1],
                             lambda: phalanx_search(fen, a.phalanx_seconds, cpu)[1])
            say("search %s nodes/s: Sorlet (depth %d) %.2f M, Phalanx (%gs) %.2f M (%.2fx)" % (
                name, depth, m[0] / 1e6, a.phalanx_seconds, m[1] / 1e6, m[0] / m[1]))

    if "eval" in only:
        # The file's order, and a new order each round (which the branch
        # predictor cannot learn; see eval_bench.cpp).
        for shuffled, order in ((False, "file order"), (True, "a new order each round")):
            jobs = [lambda: eval_rate(build, cpu, shuffled)]
            if bb:
                jobs.append(lambda: eval_rate(bb, cpu, shuffled))
            m = median_pairs(runs, *jobs)
            line = "evaluations/s (eval_bench, warm pawn cache, %s): Sorlet %.2f M" % (order, m[0] / 1e6)
            if bb:
                line += ", before %.2f M (%.2fx)" % (m[1] / 1e6, m[0] / m[1])
            say(line)

    for label, future in counts:
        say("%s %.0f" % (label, future.result()))
    pool.shutdown()
    if base:
        shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    main()
