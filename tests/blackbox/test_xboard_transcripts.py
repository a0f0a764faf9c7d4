"""xboard as its users expect it, as transcripts: each row is a script sent
on a pipe (which is then closed), the texts that must follow one another in
the engine's output, and texts that must not appear. Covers the analysis
that follows the board, mate scores, "Illegal move", pongs after the move,
the feature line and routine lines, "level", a move under any clock, the
end of input, and positions that cannot be played."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402
from move_oracle import Oracle  # noqa: E402

FEATURE = ('\nfeature myname="Sorlet 5.5 QX" setboard=1 analyze=1 colors=0 san=0 ping=1'
           ' name=1 sigint=0 memory=1 variants="normal,fischerandom" option="Style -combo classic /// modern"'
           ' option="Move Overhead -spin 10 0 5000" option="Clear Hash -button" done=1\n\n')
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
E4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"
MATE1 = "k7/8/2K5/8/8/8/8/1Q6 w - - 0 1"
MATED1 = "k7/8/2K5/8/8/8/8/1Q6 b - - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
IN_CHECK_B = "k7/8/8/8/8/8/8/R6K b - - 0 1"
MOVE = r"^move [a-h][1-8][a-h][1-8][qrbn]?$"
ILLEGAL = "^tellusererror Illegal position$"


def e(text):
    return re.escape(text)


def echo(fen):
    """The position echo at the start of a search, then its depth-1 line."""
    return "^" + e(fen) + "\n\n  1 "


def wait(text):
    return ("wait", text)


# (name, script after "xboard", texts in order, texts never seen)
ROWS = [
    # Analysis follows the board and restarts from depth 1 at every change;
    # a refused move leaves it going.
    ("analysis follows moves, undo, remove, setboard",
     ["analyze", wait(START + "\n"), 0.3, "e2e4", wait(E4 + "\n"), 0.3, "e2e5", "e7e5",
      wait(E4E5 + "\n"), 0.3, "undo", wait(E4 + "\n"), 0.3, "remove", wait(START + "\n"), 0.3,
      "setboard " + MATE1, wait(MATE1 + "\n"), 0.3, "exit", "fen"],
     [echo(START), echo(E4), "^Illegal move: e2e5$", echo(E4E5), echo(E4), echo(START),
      echo(MATE1), "^" + e(MATE1) + "$"],
     [MOVE, "Unknown command"]),
    ("analysis refuses unplayable positions and goes on",
     ["analyze", wait(START + "\n"), 0.3, "setboard 8/8/8/8/8/8/8/K7 w - - 0 1", 0.3, "e2e5",
      0.2, "exit", "fen"],
     [echo(START), ILLEGAL, "^Illegal move: e2e5$", "^" + e(START) + "$"],
     [MOVE, "Unknown command"]),
    ("new ends the analysis and resets",
     ["force", "e2e4", "analyze", wait(E4 + "\n"), 0.3, "new", "fen"],
     [echo(E4), "^" + e(START) + "$"],
     [MOVE]),
    # Mate scores in xboard's form; the console texts stay in the line.
    ("mate for the engine is 100000 + N",
     ["setboard " + MATE1, "st 0.3", "go", wait("\nmove ")],
     [r"^ +\d+ +100001 +\d+ +\d+ +1\. Qb7# \{\+Mate in 1\} $", "^move b1b7$"],
     [r"^ +\d+ +32766 "]),
    ("being mated is -100000 - N",
     ["setboard " + MATED1, "st 0.3", "go", wait("\nmove ")],
     [r"^ +\d+ +-100001 +\d+ +\d+ +1\. \.\.\. Ka7 2\. Qb7# \{-Mate in 1\} $", MOVE],
     [r"^ +\d+ +-32765 "]),
    ("other scores stay centipawns",
     ["st 0.2", "go", wait("\nmove ")],
     [r"^  1 +-?\d{1,3} ", MOVE],
     [r"^ +\d+ +-?100\d\d\d "]),
    # Refused moves in the protocol's form, also from an empty square.
    ("refused moves",
     ["e2e5", "e3e4", "e7e5", "e7e8q", "force", "e2e4", "e2e4", "a1a1", "e2e9", "fen"],
     ["^Illegal move: e2e5$", "^Illegal move: e3e4$", "^Illegal move: e7e5$",
      "^Illegal move: e7e8q$", "^Illegal move: e2e4$", "^Illegal move: a1a1$",
      "^Unknown command: e2e9$", "^" + e(E4) + "$"],
     ["Incorrect move", MOVE]),
    # A pong asked for while the engine thinks follows the move.
    ("ping while thinking waits for the move",
     ["st 30", "go", wait(START + "\n"), 0.3, "ping 5", "ping 6", 0.3, "?", wait("pong 6")],
     [MOVE, "^pong 5$", "^pong 6$"],
     []),
    ("? then ping",
     ["st 30", "go", wait(START + "\n"), 0.3, "?", "ping 8", wait("pong 8")],
     [MOVE, "^pong 8$"],
     []),
    ("ping during analysis is answered at once",
     ["analyze", wait(START + "\n"), 0.3, "ping 6", wait("pong 6"), 0.3, "exit", "ping 7"],
     [echo(START), "^pong 6$", "^pong 7$"],
     [MOVE]),
    # Routine lines are silent; memory resizes quietly, also with bad sizes.
    ("routine lines and memory",
     ["protover 2", "accepted memory", "rejected sigint", "otim 100", "ics -", "computer",
      "random", "hard", "easy", "name Fairy-Max 5.0b", "rating 2000 1800", ".", "memory 16",
      "memory", "memory x", "memory -3", "memory 99999999999", "memory 8", "ping 1",
      wait("pong 1\n"), "st 0.1", "go", wait("\nmove ")],
     [e(FEATURE) + "pong 1\n", MOVE],
     ["Unknown command", "hash"]),
    # level: all forms of BASE, fractional increments; bad fields are named
    # and a move still comes.
    ("level forms",
     ["level 40 5 0", "time 30000", "otim 30000", "go", wait("\nmove "), "level 0 0:30 0.5",
      "time 3000", "e7e5", wait("\nmove "), "level 40 1:05 1.25", "time 100", "b8c6",
      wait("\nmove ")],
     [MOVE, MOVE, MOVE],
     ["Error", "Unknown command"]),
    ("bad level fields",
     ["level", "level 40", "level x 5 0", "level -1 5 0", "level 40 -5 0", "level 40 5 -1",
      "level 40 5 z", "level 40 y 0", "level 0 0 0", "time 0", "go", wait("\nmove "),
      "level 0 99999999999 99999999999", "st 0.1", "e7e5", wait("\nmove ")],
     ["^Error \\(bad time control\\): level$", "^Error \\(bad time control\\): level 40$",
      "x 5 0$", "-1 5 0$", "-5 0$", "5 -1$", "5 z$", "y 0$", MOVE, MOVE],
     ["level 0 0 0$", "99999999999$"]),
    # A move under any clock, however short.
    ("always a move",
     ["st 0.001", "go", wait("\nmove "), "new", "st 0", "go", wait("\nmove "), "new",
      "level 0 0:01 0", "time 1", "go", wait("\nmove "), "setboard " + KIWIPETE, "time 0", "go",
      wait("\nmove ")],
     [MOVE, MOVE, MOVE, MOVE],
     []),
    # End of input: a search ends as on "?" with its move; an analysis
    # just ends.
    ("end of input during thinking",
     ["st 30", "go", wait(START + "\n"), 0.3],
     [MOVE],
     []),
    ("end of input during analysis",
     ["analyze", wait(START + "\n"), 0.3],
     [echo(START)],
     [MOVE]),
    # Positions that cannot be played are refused; the board stays.
    ("unplayable positions",
     ["setboard 8/8/8/8/8/8/8/K7 w - - 0 1", "setboard kk6/8/8/8/8/8/8/K7 w - - 0 1",
      "setboard k7/8/8/8/8/8/8/KK6 b - - 0 1", "setboard k7/8/8/8/8/8/8/R6K w - - 0 1",
      "setboard 8/8/8/8/8/8/8/8 w - - 0 1", "fen", "setboard " + IN_CHECK_B, "fen"],
     [ILLEGAL, ILLEGAL, ILLEGAL, ILLEGAL, ILLEGAL, "^" + e(START) + "$",
      "^" + e(IN_CHECK_B) + "$"],
     ["Unknown command"]),
    ("lenient positions still taken",
     ["setboard 4k3/8/8/8/8/8/8/4K3", "fen", "setboard k7/8/8/8/8/8/8/K5Pp w - - 0 1", "fen",
      "setboard 4k3/8/8/8/8/8/8/4K3 b KQkq e3 -5 x", "fen"],
     ["^4k3/8/8/8/8/8/8/4K3 w - - 0 1$", "^k7/8/8/8/8/8/8/K5Pp w - - 0 1$",
      "^4k3/8/8/8/8/8/8/4K3 b - - "],
     [ILLEGAL]),
]


def mate_fields_agree(out):
    """Every line with a mate text carries the matching xboard score."""
    for m in re.finditer(r"^ +\d+ +(-?\d+) .*\{([+-])Mate in (\d+)\}", out, re.M):
        n = int(m.group(3))
        want = 100000 + n if m.group(2) == "+" else -100000 - n
        if int(m.group(1)) != want:
            return m.group(0)
    return None


def test_transcripts():
    oracle = Oracle()
    try:
        failures = []
        for name, script, ordered, absent in ROWS:
            try:
                code, out = engine.transcript(["xboard"] + script, timeout=30)
            except AssertionError as err:
                failures.append("%s: %s" % (name, err))
                continue
            body = out.split(FEATURE, 1)[-1] if "routine" not in name else out
            missing = engine.in_order(body, ordered)
            seen = [p for p in absent if re.search(p, body, re.M)]
            bad_mate = mate_fields_agree(body)
            if code != 0 or missing or seen or bad_mate:
                failures.append("%s: exit %r, missing %r, unwanted %r, mate %r\n%s" %
                                (name, code, missing, seen, bad_mate, body[-1500:]))
        check(not failures, "\n\n".join(failures))

        # The moves of the always-a-move rows are legal in their positions.
        for fen, script in [(START, ["st 0.001", "go"]), (KIWIPETE, ["setboard " + KIWIPETE,
                                                                     "level 0 0:01 0", "time 0",
                                                                     "go"])]:
            _, out = engine.transcript(["xboard"] + script + [wait("\nmove "), 0.2])
            mv = re.search(MOVE, out, re.M).group(0).split()[1]
            check(mv in oracle.legal_moves(fen=fen), "move %r not legal in %s" % (mv, fen))
    finally:
        oracle.close()


if __name__ == "__main__":
    engine.main([test_transcripts])
