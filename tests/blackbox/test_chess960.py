"""Chess960 in both protocols and at the console, as transcripts: the UCI
option and castling as king takes rook, xboard's variant with X-FEN set-ups
and O-O, both FEN forms, SAN, perft, list and EPD on Chess960 positions,
and the bad input: unknown variants, rights without their rook, castling
that is not there. A game between two engines checks every move with
stockfish when it is installed."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

STOCKFISH = shutil.which("stockfish", path="/usr/games" + os.pathsep + os.environ.get("PATH", ""))

# White mates at once only by castling king side: king g1 stays, rook h1 to f1.
MATE_O_O = "4rkr1/4p1p1/8/8/8/8/8/6KR w H - 0 1"
MATE_O_O_X = "4rkr1/4p1p1/8/8/8/8/8/6KR w K - 0 1"
# Rooks on f and h, king on g: X-FEN KQkq are the outermost rooks.
NNBBQRKR = "nnbbqrkr/pppppppp/8/8/8/8/PPPPPPPP/NNBBQRKR w HFhf - 0 1"
NNBBQRKR_X = "nnbbqrkr/pppppppp/8/8/8/8/PPPPPPPP/NNBBQRKR w KQkq - 0 1"
# King f1 and rook g1 change places; the other rook passes the king.
SWAP = "1r2kr2/pp1bqppp/2np1n2/2b1p3/2B1P3/2NP1N2/PP1BQPPP/1R3KR1 w GBfb - 0 1"
BESTMOVE = r"^bestmove \S+$"

tmpdir = tempfile.mkdtemp(prefix="sorlet-960-")
EPD = os.path.join(tmpdir, "960.epd")
with open(EPD, "w") as f:
    f.write(MATE_O_O + " bm O-O;\n" + MATE_O_O_X + " bm O-O;\n")


def e(text):
    return re.escape(text)


def wait(text):
    return ("wait", text)


# (name, script, texts in order, texts never seen)
ROWS = [
    # UCI.
    ("uci offers the option",
     ["uci"], ["^option name UCI_Chess960 type check default false$", "^uciok$"], []),
    ("uci: castling as king takes rook",
     ["uci", "setoption name UCI_Chess960 value true", "position fen " + MATE_O_O,
      "go depth 3", wait("bestmove")],
     ["^info multipv 1 depth 1 score mate 1 .* pv g1h1 $", "^bestmove g1h1$"], []),
    ("uci: king takes rook read, Shredder-FEN written",
     ["uci", "setoption name UCI_Chess960 value true",
      "position fen " + SWAP + " moves f1g1 b8a8", "fen"],
     ["^r3kr2/pp1bqppp/2np1n2/2b1p3/2B1P3/2NP1N2/PP1BQPPP/1R3RK1 w f - 2 2$"],
     ["Incorrect move"]),
    ("uci: X-FEN read, Shredder-FEN written",
     ["uci", "setoption name UCI_Chess960 value true", "position fen " + NNBBQRKR_X, "fen",
      "position startpos", "fen"],
     ["^" + e(NNBBQRKR) + "$",
      "^rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1$"], []),
    ("uci: standard castling keeps e1g1, and it reads back",
     ["uci", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1", "fen",
      "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
      "go depth 1 searchmoves e1c1", wait("bestmove")],
     ["^r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1$", "^bestmove e1c1$"], ["Incorrect move"]),
    ("uci: king takes rook is no castling in standard chess",
     ["uci", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1", "fen"],
     ["^info string Incorrect move e1h1, the moves after it are ignored$",
      "^r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1$"], []),
    ("uci: Chess960 off again",
     ["uci", "setoption name UCI_Chess960 value true", "setoption name UCI_Chess960 value false",
      "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "go depth 1 searchmoves e1g1",
      wait("bestmove")],
     ["^bestmove e1g1$"], []),
    ("uci: a castling that is not there",
     ["uci", "setoption name UCI_Chess960 value true",
      "position fen 1r2kr2/8/8/8/8/8/8/1R3KR1 w B - 0 1 moves f1g1", "fen"],
     ["^info string Incorrect move f1g1, the moves after it are ignored$",
      "^1r2kr2/8/8/8/8/8/8/1R3KR1 w B - 0 1$"], []),
    # xboard.
    ("xboard: the variant plays X-FEN and O-O",
     ["xboard", "protover 2", "new", "variant fischerandom", "setboard " + MATE_O_O_X, "fen",
      "st 0.3", "go", wait("move "), "fen"],
     ['variants="normal,fischerandom"', "^" + e(MATE_O_O_X) + "$", "^move O-O$",
      "^4rkr1/4p1p1/8/8/8/8/8/5RK1 b - - 1 1$"], ["move g1h1", "move g1g1"]),
    ("xboard: O-O, O-O-O and king takes rook read",
     ["xboard", "protover 2", "new", "variant fischerandom", "setboard " + SWAP.replace("GBfb", "KQkq"),
      "force", "O-O", "O-O-O", "fen", "undo", "undo", "f1g1", "fen"],
     ["^2kr1r2/pp1bqppp/2np1n2/2b1p3/2B1P3/2NP1N2/PP1BQPPP/1R3RK1 w - - 2 2$",
      "^1r2kr2/pp1bqppp/2np1n2/2b1p3/2B1P3/2NP1N2/PP1BQPPP/1R3RK1 b kq - 1 1$"],
     ["Illegal move"]),
    ("xboard: new goes back to standard chess",
     ["xboard", "new", "variant fischerandom", "new", "setboard " + NNBBQRKR_X, "fen"],
     ["^nnbbqrkr/pppppppp/8/8/8/8/PPPPPPPP/NNBBQRKR w - - 0 1$"], []),
    ("xboard: unknown variant, castling without the right",
     ["xboard", "variant crazyhouse", "variant fischerandom",
      "setboard 4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "force", "O-O-O", "O-O", "fen"],
     ["^Error \\(unsupported variant\\): variant crazyhouse$", "^Illegal move: O-O-O$",
      "^4k3/8/8/8/8/8/8/R4RK1 b - - 1 1$"], []),
    # Console: both FEN forms, list, perft, SAN, rights that drop.
    ("console: Shredder-FEN, list and perft",
     ["setboard " + SWAP, "list", "perft 1", "fen"],
     [" f1g1 f1b1  -- total 41 moves", "^f1g1 - 1$", "^f1b1 - 1$", "^Nodes: 41$",
      "^" + e(SWAP) + "$"], []),
    # On a pipe the engine speaks UCI's form, which writes Shredder-FEN.
    ("console: KQkq stay standard until the variant says otherwise",
     ["setboard " + NNBBQRKR_X, "fen", "variant fischerandom", "setboard " + NNBBQRKR_X, "fen"],
     ["^nnbbqrkr/pppppppp/8/8/8/8/PPPPPPPP/NNBBQRKR w - - 0 1$", "^" + e(NNBBQRKR) + "$"], []),
    ("console: rights without king or rook are dropped",
     ["setboard 4k3/8/8/8/8/8/8/R3K3 w HAhaZ - 0 1", "fen",
      "setboard r7/4k3/8/8/8/8/8/1R2K2R w HBha - 0 1", "fen",
      "setboard 4k3/8/8/8/8/8/8/4K2R w E - 0 1", "fen"],
     ["^4k3/8/8/8/8/8/8/R3K3 w Q - 0 1$", "^r7/4k3/8/8/8/8/8/1R2K2R w HB - 0 1$",
      "^4k3/8/8/8/8/8/8/4K2R w - - 0 1$"], ["Illegal position"]),
    # xboard in normal chess: the line in SAN, the move as king takes rook
    # (standard chess has no such castling to write otherwise).
    ("xboard normal: the search's line in SAN",
     ["xboard", "setboard " + MATE_O_O, "st 0.2", "go", wait("move ")],
     [" 1\\. O-O# ", "^move g1h1$"], []),
    ("console: EPD reads both forms",
     ["variant fischerandom", "epdtest " + EPD + " 0.2"],
     ["Score: 2 / 2"], []),
]


def test_transcripts():
    failures = []
    for name, script, ordered, absent in ROWS:
        try:
            code, out = engine.transcript(script, timeout=30)
        except AssertionError as err:
            failures.append("%s: %s" % (name, err))
            continue
        missing = engine.in_order(out, ordered)
        seen = [p for p in absent if re.search(p, out, re.M)]
        if code != 0 or missing or seen:
            failures.append("%s: exit %r, missing %r, unwanted %r\n%s" %
                            (name, code, missing, seen, out[-1500:]))
    check(not failures, "\n\n".join(failures))


def stockfish_moves(fen, moves):
    """The legal moves after the moves from fen, in Chess960 text."""
    text = ("setoption name UCI_Chess960 value true\nposition fen %s moves %s\ngo perft 1\nquit\n"
            % (fen, " ".join(moves)))
    out = subprocess.run([STOCKFISH], input=text, capture_output=True, text=True,
                         timeout=30).stdout
    return set(re.findall(r"^(\S+): 1$", out, re.M))


def test_a_game_from_a_shuffled_start():
    # Sorlet against itself from Chess960 starts, every move a legal one by
    # stockfish's generator.
    if not STOCKFISH:
        import pytest
        pytest.skip("stockfish is not installed")
    starts = ["bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1",
              "rkrbbqnn/pppppppp/8/8/8/8/PPPPPPPP/RKRBBQNN w CAca - 0 1"]
    for fen in starts:
        s = engine.Session()
        try:
            s.send("uci")
            s.expect("uciok\n")
            s.send("setoption name UCI_Chess960 value true")
            moves = []
            for ply in range(40):
                s.send("position fen %s moves %s" % (fen, " ".join(moves)))
                s.send("go nodes 3000")
                answer = s.expect("\n", timeout=30)
                while not answer.startswith("bestmove "):
                    answer = s.expect("\n", timeout=30)
                answer = answer.split()[1]
                legal = stockfish_moves(fen, moves)
                if not legal:
                    check(answer == "0000", "%s after %r: %s in a final position" % (fen, moves, answer))
                    break
                check(answer in legal, "%s after %r: %s not in %r" % (fen, moves, answer, sorted(legal)))
                moves.append(answer)
        finally:
            s.close()
