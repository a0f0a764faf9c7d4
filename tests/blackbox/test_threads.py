"""The search on several threads, through both protocols and in both
styles: go depth, stop, isready during a search, go nodes counted over all
threads, MultiPV, searchmoves, the end of input and quit during a search,
and xboard's cores. The ThreadSanitizer build runs this script too."""
import os
import re
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402
from move_oracle import Oracle  # noqa: E402

MIDDLE = "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7"
BEST = re.compile(r"^bestmove ([a-h][1-8][a-h][1-8][qrbn]?)(?: ponder \S+)?$", re.M)
STYLES = ["classic", "modern"]
THREADS = 4


@pytest.fixture(scope="module")
def legal():
    oracle = Oracle()
    moves = oracle.legal_moves(MIDDLE)
    oracle.close()
    return moves


def start(style, threads=THREADS, extra=()):
    s = engine.Session()
    s.send("uci")
    s.expect("uciok")
    s.send("setoption name Threads value %d" % threads)
    s.send("setoption name Style value " + style)
    for line in extra:
        s.send(line)
    s.send("position fen " + MIDDLE)
    s.send("isready")
    s.expect("readyok")
    return s


def answer(text):
    found = BEST.findall(text)
    check(len(found) == 1, "one bestmove wanted: %r" % text[-2000:])
    return found[0]


def infos(text, key):
    return [int(v) for v in re.findall(r"^info .*\b%s (\d+)" % key, text, re.M)]


@pytest.mark.parametrize("style", STYLES)
def test_depth_multipv_and_searchmoves(style, legal):
    depth = 7 if style == "classic" else 10
    s = start(style)
    try:
        s.send("go depth %d" % depth)
        out = s.expect("bestmove", timeout=60) + s.expect("\n")
        check(answer(out) in legal, out[-500:])
        check(max(infos(out, "depth")) == depth, out[-1000:])
        # Three lines a depth, all from the main thread's root.
        s.send("setoption name MultiPV value 3")
        s.send("go depth 5")
        out = s.expect("bestmove", timeout=60) + s.expect("\n")
        for k in (1, 2, 3):
            check(re.search(r"^info multipv %d depth 5 " % k, out, re.M), out[-1500:])
        check(not re.search(r"^info multipv 4 ", out, re.M), out[-1500:])
        s.send("setoption name MultiPV value 1")
        s.send("go depth 6 searchmoves a2a3 h2h3")
        out = s.expect("bestmove", timeout=60) + s.expect("\n")
        check(answer(out) in ("a2a3", "h2h3"), out[-500:])
        for pv in re.findall(r" pv (\S+)", out):
            check(pv in ("a2a3", "h2h3"), out[-1000:])
        # go mate ends on the mate the main thread proves.
        s.send("position fen k7/8/2K5/8/8/8/8/1Q6 w - - 0 1")
        s.send("go mate 1")
        out = s.expect("bestmove", timeout=60) + s.expect("\n")
        check(answer(out) == "b1b7", out[-500:])
        check(re.search(r"^info multipv 1 depth \d+ score mate 1 ", out, re.M), out[-500:])
        s.send("quit")
        check(s.close() == 0, "exit code")
    finally:
        s.kill()


@pytest.mark.parametrize("style", STYLES)
def test_stop_and_isready_during_a_search(style, legal):
    s = start(style)
    try:
        s.send("go infinite")
        time.sleep(0.5)
        s.send("isready")
        out = s.expect("readyok", timeout=5)
        check("bestmove" not in out, "answered before stop: " + out[-500:])
        time.sleep(0.3)
        began = time.time()
        s.send("stop")
        out = s.expect("bestmove", timeout=5) + s.expect("\n")
        check(time.time() - began < 2, "slow to stop")
        check(answer(out) in legal, out[-500:])
        # Ready again for the next search at once.
        s.send("isready")
        s.expect("readyok", timeout=5)
        s.send("quit")
        check(s.close() == 0, "exit code")
    finally:
        s.kill()


@pytest.mark.parametrize("style", STYLES)
def test_node_limit_is_the_sum_over_threads(style, legal):
    limit = 400000
    s = start(style)
    try:
        s.send("go nodes %d" % limit)
        out = s.expect("bestmove", timeout=60) + s.expect("\n")
        check(answer(out) in legal, out[-500:])
        counts = infos(out, "nodes")
        check(counts, out[-500:])
        # Each thread hands its count over every 1024 nodes.
        check(max(counts) <= limit + THREADS * 2048 + 1024, "past the limit: %d" % max(counts))
        s.send("quit")
        check(s.close() == 0, "exit code")
    finally:
        s.kill()


@pytest.mark.parametrize("style", STYLES)
def test_end_of_input_and_quit_during_a_search(style, legal):
    # The end of input ends the search with an answer and the program.
    s = start(style)
    try:
        s.send("go infinite")
        time.sleep(0.5)
        began = time.time()
        code = s.close(timeout=10)
        check(code == 0, "exit code %r" % code)
        check(time.time() - began < 5, "slow to end")
        check(answer(s.seen.decode("latin-1")) in legal, s.seen.decode("latin-1")[-500:])
    finally:
        s.kill()
    # quit ends it without one.
    s = start(style)
    try:
        s.send("go infinite")
        time.sleep(0.5)
        began = time.time()
        s.send("quit")
        code = s.close(timeout=10)
        check(code == 0, "exit code %r" % code)
        check(time.time() - began < 5, "slow to quit")
        check(not BEST.search(s.seen.decode("latin-1")), s.seen.decode("latin-1")[-500:])
    finally:
        s.kill()


@pytest.mark.parametrize("style", STYLES)
def test_xboard_cores(style, legal):
    s = engine.Session()
    try:
        s.send("xboard")
        s.send("protover 2")
        check(" smp=1 " in s.expect("done=1"), "no smp feature")
        s.send("option Style=" + style)
        s.send("cores 4")
        s.send("setboard " + MIDDLE)
        s.send("st 1")
        s.send("go")
        out = s.expect("move ", timeout=10) + s.expect("\n")
        move = out.rsplit("move ", 1)[1].strip()
        check(move in legal, out[-500:])
        s.send("quit")
        check(s.close() == 0, "exit code")
    finally:
        s.kill()
