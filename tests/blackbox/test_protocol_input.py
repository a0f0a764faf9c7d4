"""Bad protocol input in the middle of a game: missing or junk arguments,
moves for the wrong side or after the end, odd positions, and junk sent
while the engine searches. Every row must leave the engine answering ping
and still able to play a legal move afterwards."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402
from move_oracle import Oracle  # noqa: E402

FEATURE = ('\nfeature myname="Sorlet 5.5 QX" setboard=1 analyze=1 colors=0 san=0 ping=1'
           ' name=1 sigint=0 memory=1 variants="normal,fischerandom" option="Style -combo classic /// modern"'
           ' option="Move Overhead -spin 10 0 5000" option="Clear Hash -button" done=1\n\n')
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
WHITE_MATED = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"
MOVE = "a legal move of the position before the bad lines"


def no_move(out):
    return "move " not in out


# (dialect, set-up lines, bad lines, what the bad lines must produce before
#  the pong: exact text, MOVE, or a test of the text)
ROWS = [
    ("xboard", [], ["time"], ""),
    ("xboard", [], ["time", "go"], MOVE),
    ("xboard", [], ["st x", "go"], MOVE),
    ("xboard", [], ["st", "time x"], ""),
    ("xboard", [], ["ping"], "pong\n"),
    ("xboard", [], ["e7e5", "fen"], "Illegal move: e7e5\n" + START + "\n"),
    ("xboard", ["force", "e2e4"], ["d2d4", "fen"], "Illegal move: d2d4\n" + AFTER_E4 + "\n"),
    # The game is over: no move is taken and "go" announces nothing.
    ("xboard", ["setboard " + WHITE_MATED], ["e2e4", "a2a3", "fen"],
     "Illegal move: e2e4\nIllegal move: a2a3\n" + WHITE_MATED + "\n"),
    ("xboard", ["setboard " + WHITE_MATED], ["go"], no_move),
    # The engine mates; the interface then has nothing more to ask of it.
    ("xboard", ["force", "f2f3", "e7e5", "g2g4"], ["go"],
     lambda out: out.endswith("\nmove d8h4\n\n")),
    # Positions no game reaches: refused, the game goes on from the board.
    ("xboard", [], ["setboard 8/8/8/8/8/8/8/R7 w - - 0 1", "fen"],
     "tellusererror Illegal position\n" + START + "\n"),
    ("xboard", [], ["setboard 8/8/8/8/8/8/8/8 b - - 0 1", "go"], MOVE),
    ("xboard", [], ["setboard 7k/8/8/8/8/8/8/KKKKKKKK w - - 0 1", "go"], MOVE),
    # Pawns on the last ranks are still taken.
    ("xboard", [], ["setboard P6k/8/8/8/8/8/8/K6p w - - 0 1", "go"], lambda out: True),
    # Junk while thinking is dropped; "?" then moves on the unchanged board.
    ("xboard", ["st 2"], ["go", "time", "st x", "otim 3", "e7e5", "sd", "?"], MOVE),
    ("uci", [], ["go wtime"], MOVE),
    ("uci", [], ["go wtime x btime x"], MOVE),
    ("uci", ["position startpos moves e2e4"], ["go btime"], MOVE),
    ("uci", [], ["setoption name Hash value", "setoption name MultiPV value"],
     "info string Bad value '' for Hash: Hash takes a number from 1 to 32768\n"
     "info string Bad value '' for MultiPV: MultiPV takes a number from 1 to 128\n"),
    ("uci", ["position startpos moves e2e4"], ["position fen", "fen"], AFTER_E4 + "\n"),
    ("uci", ["position startpos moves e2e4"], ["position", "position fen ", "fen"],
     AFTER_E4 + "\n"),
    ("uci", ["position fen " + WHITE_MATED], ["go wtime 1000 btime 1000"],
     lambda out: out.endswith("bestmove 0000\n")),
    # During a search only a few lines count; out-of-range MultiPV must not
    # reach beyond the engine's tables.
    ("uci", [], ["go infinite", "setoption name MultiPV value 100000",
                 "setoption name MultiPV value -7", "setoption name Hash value 1",
                 "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "go wtime", "xyzzy", "stop"], MOVE),
    ("uci", ["setoption name MultiPV value 100000"], ["go movetime 200"], MOVE),
    ("uci", ["setoption name MultiPV value 0"], ["go movetime 200"], MOVE),
]


def start(dialect):
    s = engine.Session()
    s.expect("Sorlet 5.5 QX")
    if dialect == "xboard":
        s.send("xboard")
        s.expect(FEATURE)
    s.send("st 0.1")
    return s


def current_fen(s):
    s.send("fen")
    s.send("ping 900")
    return s.expect("pong 900\n").strip().split("\n")[-2]


def wait_move(s, dialect, timeout=30):
    if dialect == "xboard":
        before = s.expect("\nmove ", timeout=timeout)
        return s.expect("\n\n", timeout=5).split("\n")[0], before
    before = s.expect("bestmove ", timeout=timeout)
    return s.expect("\n", timeout=5).split()[0], before


def test_bad_protocol_lines():
    oracle = Oracle()
    try:
        for dialect, setup, bad, want in ROWS:
            what = "%s %r then %r" % (dialect, setup, bad)
            s = start(dialect)
            try:
                for line in setup:
                    s.send(line)
                fen = current_fen(s)
                for line in bad:
                    s.send(line)
                if want is MOVE:
                    mv, _ = wait_move(s, dialect)
                    check(mv in oracle.legal_moves(fen=fen), "%s: move %r in %s" % (what, mv, fen))
                seen = ""
                if callable(want) and any(l.startswith("go") for l in bad):
                    # ping is answered during a search too: let the short one end.
                    seen = s.drain(1.5)
                s.send("ping 77")
                out = seen + s.expect("pong 77\n", timeout=60)[:-len("pong 77\n")]
                if isinstance(want, str) and want is not MOVE:
                    check(out == want, "%s:\n got %r\nwant %r" % (what, out[-800:], want))
                elif callable(want):
                    check(want(out), "%s: got %r" % (what, out[-800:]))
                # Afterwards the engine still plays from the start position.
                s.send("new" if dialect == "xboard" else "position startpos")
                s.send("go")
                mv, _ = wait_move(s, dialect)
                check(mv in oracle.legal_moves(), "%s: later move %r" % (what, mv))
                s.send("quit")
                check(s.close() == 0, "%s: exit status" % what)
            finally:
                s.kill()
    finally:
        oracle.close()


if __name__ == "__main__":
    engine.main([test_bad_protocol_lines])
