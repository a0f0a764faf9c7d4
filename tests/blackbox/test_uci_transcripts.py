"""UCI (and the console commands a pipe reaches) as clients expect them, as
transcripts: each row is a script sent on a pipe (which is then closed),
the texts that must follow one another in the output, and texts that must
not appear. Covers the Hash default, option names, ucinewgame, the go
limits and how they combine, go infinite keeping its answer, a move under
any clock, the end of input, lines kept during perft and EPD runs, and
positions that cannot be played."""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402
from move_oracle import Oracle  # noqa: E402

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
MATE1 = "k7/8/2K5/8/8/8/8/1Q6 w - - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
NO_BLACK_KING = "8/8/8/8/8/8/8/K7 w - - 0 1"
BEST = r"^bestmove [a-h][1-8][a-h][1-8][qrbn]?( ponder [a-h][1-8][a-h][1-8][qrbn]?)?$"
ILLEGAL = r"^info string Illegal position, FEN not set: "

tmpdir = tempfile.mkdtemp(prefix="sorlet-uci-")
FENS = os.path.join(tmpdir, "fens.txt")
with open(FENS, "w") as f:
    f.write(NO_BLACK_KING + "\n" + MATE1 + "\n")
EPD = os.path.join(tmpdir, "two.epd")
with open(EPD, "w") as f:
    f.write("k7/8/8/8/8/8/8/R6K w - - bm Ra2;\n" + MATE1 + " bm Qb7#;\n")


def e(text):
    return re.escape(text)


def wait(text):
    return ("wait", text)


def depths(out):
    return [int(d) for d in re.findall(r"^info multipv 1 depth (\d+) ", out, re.M)]


# (name, command-line arguments, script after "uci", texts in order, texts
#  never seen, extra test of the whole output or None)
ROWS = [
    # Options: the Hash default is the size in use; names ignore case.
    ("hash default", [], [],
     ["^option name Hash type spin default 32 min 1 max 32768$"], [], None),
    ("hash default from -hash", ["-hash", "64"], [],
     ["^option name Hash type spin default 64 min 1 max 32768$"], [], None),
    ("option names ignore case",
     [], ["setoption name hash value 8", "uci", "setoption name HASH value 1", "uci",
          "setoption name multipv value 2", "go depth 3", wait("bestmove")],
     ["default 8 min", "default 1 min", "^info multipv 2 depth 3 ", BEST],
     ["info string", "Unknown command"], None),
    ("ucinewgame is silent", [], ["ucinewgame", "isready"],
     ["uciok\nreadyok\n\\Z"], [], None),
    # go limits and how they combine.
    ("depth", [], ["go depth 3", wait("bestmove")],
     ["^info multipv 1 depth 3 ", BEST], ["multipv 1 depth 4 "],
     lambda out: depths(out)[-1] == 3),
    ("depth before movetime", [], ["go depth 2 movetime 100000", wait("bestmove")],
     ["^info multipv 1 depth 2 ", BEST], ["multipv 1 depth 3 "], None),
    ("movetime before depth", [], ["go movetime 200 depth 60", wait("bestmove")],
     [BEST], ["multipv 1 depth 60 "], None),
    ("nodes", [], ["go nodes 3000", wait("bestmove")],
     [BEST], [],
     lambda out: all(int(n) <= 3000 + 2048 for n in re.findall(r" nodes (\d+) time", out))),
    ("mate", [], ["position fen " + MATE1, "go mate 1", wait("bestmove")],
     ["score mate 1 ", "^bestmove b1b7( ponder \\S+)?$"], ["multipv 1 depth 3 "], None),
    ("mate with movetime", [], ["go mate 1 movetime 300", wait("bestmove")],
     [BEST], ["score mate"], None),
    ("searchmoves with MultiPV", [],
     ["setoption name MultiPV value 3", "go depth 3 searchmoves a2a3 h2h4 zz e2e5 a2a3",
      wait("bestmove")],
     ["^info multipv 2 depth 3 ", "^bestmove (a2a3|h2h4)( ponder \\S+)?$"],
     ["multipv 3 ", r" pv (?!a2a3|h2h4)"], None),
    ("searchmoves then other limits", [],
     ["position startpos moves e2e4", "go searchmoves e7e5 depth 2", wait("bestmove")],
     ["^info multipv 1 depth 2 score cp -?\\d+ nodes \\d+ time \\d+ pv e7e5 ", "^bestmove e7e5( ponder \\S+)?$"],
     ["multipv 1 depth 3 "], None),
    ("searchmoves with no legal move", [], ["go depth 2 searchmoves zz e2e5", wait("bestmove")],
     ["^info string searchmoves names no legal move", BEST], [], None),
    ("clock with increment and moves to go", [],
     ["go wtime 10000 btime 10000 winc 100 binc 100 movestogo 5", wait("bestmove"),
      "go btime 500 wtime 500 movestogo 1", wait("bestmove")],
     [BEST, BEST], [], None),
    ("bad limit values", [],
     ["go depth x", wait("bestmove"), "go depth -3", wait("bestmove"), "go nodes 0",
      wait("bestmove"), "go mate -1 movetime 100", wait("bestmove"), "go movestogo x wtime 300",
      wait("bestmove"), "go winc -5 wtime -5", wait("bestmove")],
     [BEST] * 6, [], None),
    # go infinite keeps its answer until stop, answering isready meanwhile,
    # also once the search has ended by itself.
    ("infinite waits after a mate", [],
     ["position fen " + MATE1, "go infinite", 1.0, "isready", wait("readyok"), 0.3, "stop",
      wait("bestmove")],
     ["^readyok$", "^bestmove b1b7( ponder \\S+)?$"], [], lambda out: out.count("bestmove") == 1),
    ("infinite with a depth limit waits", [],
     ["go infinite depth 2", 1.0, "isready", wait("readyok"), "stop", wait("bestmove")],
     ["^info multipv 1 depth 2 ", "^readyok$", BEST], ["multipv 1 depth 3 "],
     lambda out: out.count("bestmove") == 1),
    ("quit during infinite", [], ["go infinite", 0.5, "quit"],
     [], ["bestmove"], None),
    # A legal move under any clock.
    ("always a move", [],
     ["position fen " + KIWIPETE, "go wtime 40 btime 40", wait("bestmove"), "go nodes 1",
      wait("bestmove"), "go movetime 0", wait("bestmove")],
     [BEST, BEST, BEST], ["0000"], None),
    # The end of input ends a search as "stop" does, lets perft finish.
    ("end of input during go", [], ["position startpos", "go wtime 60000 btime 60000"],
     [BEST], [], None),
    ("end of input during go infinite", [], ["go infinite", 0.3],
     [BEST], [], None),
    ("end of input during perft", [], ["perft 4"],
     ["^Nodes: 197281$", "^Knps: "], [], None),
    ("quit during perft", [], ["perft 6", "quit"],
     [], ["^Nodes:"], None),
    ("exit during perft", [], ["perft 6", "exit", "fen"],
     ["^" + e(START) + "$"], ["^Nodes:"], None),
    # Lines that perft and the EPD runner do not handle run afterwards.
    ("lines kept during perft", [], ["perft 2", "fen", "perft 1", "isready"],
     ["^Nodes: 400$", "^" + e(START) + "$", "^Nodes: 20$", "^readyok$"], [], None),
    ("lines kept during an EPD run", [],
     ["position startpos moves e2e4", "epdtest %s 0.3 1" % EPD, "isready", "fen"],
     ["^Illegal position, line skipped$", "^Score: 1 / 1$", "^readyok$", "^" + e(E4) + "$"],
     [], None),
    # Unplayable positions are refused, the game position and its moves kept.
    ("unplayable positions", [],
     ["position startpos moves e2e4", "position fen %s moves a1a2" % NO_BLACK_KING, "fen",
      "position fen k7/8/8/8/8/8/8/R6K w - - 0 1", "fen",
      "position fen kk6/8/8/8/8/8/8/K7 b - - 0 1", "fen"],
     [ILLEGAL + e(NO_BLACK_KING) + " moves a1a2$", "^" + e(E4) + "$", ILLEGAL,
      "^" + e(E4) + "$", ILLEGAL, "^" + e(E4) + "$"], [], None),
    ("load refuses unplayable lines", [],
     ["load %s 1" % FENS, "fen", "load %s 2" % FENS, "fen"],
     ["^" + e(NO_BLACK_KING) + "$", ILLEGAL, "^" + e(START) + "$", "^" + e(MATE1) + "$",
      "^" + e(MATE1) + "$"], [], None),
    # The console form keeps its texts.
    ("console move refusal", [], ["e2e5", "e3e4", "otim 5"],
     ["^Incorrect move$", "^Unknown command: e3e4$", "^Unknown command: otim 5$"],
     ["Illegal move"], None),
]


def test_transcripts():
    failures = []
    for name, args, script, ordered, absent, extra in ROWS:
        try:
            code, out = engine.transcript(["uci", wait("uciok\n")] + script, args=args, timeout=30)
        except AssertionError as err:
            failures.append("%s: %s" % (name, err))
            continue
        missing = engine.in_order(out, ordered)
        seen = [p for p in absent if re.search(p, out, re.M)]
        extra_ok = extra is None or extra(out)
        if code != 0 or missing or seen or not extra_ok:
            failures.append("%s: exit %r, missing %r, unwanted %r, extra test %s\n%s" %
                            (name, code, missing, seen, extra_ok, out[-1500:]))
    check(not failures, "\n\n".join(failures))


def test_moves_are_legal():
    # The moves of the shortest clocks and of the end of input are legal.
    oracle = Oracle()
    try:
        cases = [(KIWIPETE, ["position fen " + KIWIPETE, "go wtime 40 btime 40"]),
                 (KIWIPETE, ["position fen " + KIWIPETE, "go nodes 1"]),
                 ("startpos", ["position startpos", "go wtime 60000 btime 60000"])]
        for fen, script in cases:
            _, out = engine.transcript(script)
            m = re.search(BEST, out, re.M)
            check(m is not None, "%r: no bestmove in %r" % (script, out[-500:]))
            mv = m.group(0).split()[1]
            check(mv in oracle.legal_moves(fen=fen), "%r: %s is not legal" % (script, mv))
    finally:
        oracle.close()


def test_ucinewgame_clears_the_tables():
    # A search after ucinewgame walks the same tree as the first one of the
    # process; without it the table left behind changes the count.
    go = ["position startpos", "go depth 6", wait("bestmove")]
    script = ["uci"] + go + go + ["ucinewgame"] + go
    _, out = engine.transcript(script)
    counts = re.findall(r"^info multipv 1 depth 6 score \S+ -?\d+ nodes (\d+) ", out, re.M)
    check(len(counts) == 3, "three depth-6 reports expected: %r" % counts)
    check(counts[0] == counts[2] and counts[1] != counts[0],
          "node counts first/again/after ucinewgame: %r" % counts)


if __name__ == "__main__":
    engine.main([test_transcripts, test_moves_are_legal, test_ucinewgame_clears_the_tables])
