"""No search without a move: when the side the engine is to move for is
mated or stalemated it does not iterate. xboard gets the result as a claim
("1-0 {White mates}", "0-1 {Black mates}", "1/2-1/2 {Stalemate}"), UCI gets
"bestmove 0000" at once ("go infinite" keeps it until "stop"), the console
the same result line as xboard; an analysis shows the position and waits,
and goes on when the board changes."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

BLACK_MATED = "k7/1Q6/2K5/8/8/8/8/8 b - - 0 1"
WHITE_MATED = "K7/1q6/2k5/8/8/8/8/8 w - - 0 1"
STALEMATE = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"
WHITE_STALEMATED = "K7/2q5/1k6/8/8/8/8/8 w - - 0 1"
MATE1 = "k7/8/2K5/8/8/8/8/1Q6 w - - 0 1"
# Fool's mate: White is mated after 1. f3 e5 2. g4 Qh4#.
FOOL = ["f2f3", "e7e5", "g2g4", "d8h4"]
FOOL_FEN = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"
BEFORE_MATE = "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2"
# A report line of the console and xboard form, and of UCI.
DEPTH_LINE = r"^ +\d+ +-?\d+ +\d+ +\d+ "
INFO = r"^info "


def wait(text):
    return ("wait", text)


# (name, script after "xboard", the answer)
XBOARD = [
    ("black mated", ["setboard " + BLACK_MATED, "go"], "1-0 {White mates}"),
    ("white mated", ["setboard " + WHITE_MATED, "go"], "0-1 {Black mates}"),
    ("stalemate", ["setboard " + STALEMATE, "go"], "1/2-1/2 {Stalemate}"),
    ("white stalemated", ["setboard " + WHITE_STALEMATED, "go"], "1/2-1/2 {Stalemate}"),
    # The interface passes on its own mating move.
    ("mated by the move sent", ["setboard " + MATE1, "b1b7"], "1-0 {White mates}"),
    ("mated in a game", ["force"] + FOOL + ["go"], "0-1 {Black mates}"),
]


def test_xboard_claims_the_result():
    failures = []
    for name, script, answer in XBOARD:
        code, out = engine.transcript(["xboard"] + script + [wait(answer + "\n"), "ping 1",
                                                             wait("pong 1")], timeout=20)
        body = out.split("done=1", 1)[-1]
        wrong = [p for p in (DEPTH_LINE, r"^move ", "Illegal|Unknown|Error")
                 if re.search(p, body, re.M)]
        if code != 0 or wrong or body.count(answer) != 1:
            failures.append("%s: exit %r, unwanted %r\n%s" % (name, code, wrong, body[-800:]))
    check(not failures, "\n\n".join(failures))


def test_uci_answers_0000_at_once():
    for fen in (BLACK_MATED, STALEMATE):
        for go in ("go wtime 60000 btime 60000", "go depth 20", "go movetime 50000"):
            t = time.time()
            code, out = engine.transcript(["uci", "position fen " + fen, go,
                                           wait("bestmove"), wait("\n")], timeout=20)
            took = time.time() - t
            body = out.split("uciok\n", 1)[-1]
            check(code == 0 and body == "\nbestmove 0000\n" and took < 5,
                  "%s, %s: %.1f s, %r" % (fen, go, took, body[-400:]))
    # "go infinite" keeps even this answer until "stop".
    s = engine.Session()
    try:
        s.send("uci")
        s.expect("uciok\n")
        s.send("position fen " + BLACK_MATED)
        s.send("go infinite")
        early = s.drain(0.5)
        check(early == "", "answered before stop: %r" % early)
        s.send("stop")
        check(s.expect("bestmove 0000\n", timeout=5) == "\nbestmove 0000\n", "after stop")
    finally:
        s.kill()


def test_console_shows_the_result():
    cases = [
        (["setboard " + BLACK_MATED, "go"], b"1-0 {White mates}"),
        (["setboard " + STALEMATE, "go"], b"1/2-1/2 {Stalemate}"),
        (["setboard " + MATE1, "b1b7"], b"1-0 {White mates}"),
    ]
    for lines, answer in cases:
        code, out = engine.run_pty(lines + ["quit"], settle=0.3)
        out = re.sub(rb"\x1b\[[0-9;]*m", b"", out.replace(b"\r\n", b"\n"))
        check(code == 0 and out.count(answer + b"\n") == 1, "%r: %r" % (lines, out[-600:]))
        check(not re.search(DEPTH_LINE.encode(), out, re.M) and b"move " not in out,
              "%r searched or moved: %r" % (lines, out[-600:]))


def test_analysis_waits_and_follows_the_board():
    # Mated on the board: the position is shown, nothing searched; after
    # "undo" the analysis searches the position before the mate.
    script = (["xboard", "force"] + FOOL + ["analyze", wait(FOOL_FEN + "\n"), 0.5, "ping 1",
                                           wait("pong 1\n"), "undo", wait(BEFORE_MATE + "\n"),
                                           wait("\n  1 "), 0.3, "exit", "ping 2", wait("pong 2")])
    code, out = engine.transcript(script, timeout=20)
    check(code == 0, "exit status %r" % code)
    mated = out.split(FOOL_FEN + "\n", 1)[-1].split("pong 1\n", 1)[0]
    check(not re.search(DEPTH_LINE, mated, re.M), "searched the mate: %r" % mated)
    after = out.split(BEFORE_MATE + "\n", 1)[-1]
    check(re.search(r"^  1 +-?\d+ +\d+ +\d+    2\. \.\.\. ", after, re.M),
          "no search for Black after undo: %r" % after[-600:])
    check("move " not in out and "Unknown" not in out, out[-600:])


if __name__ == "__main__":
    engine.main([test_xboard_claims_the_result, test_uci_answers_0000_at_once,
                 test_console_shows_the_result, test_analysis_waits_and_follows_the_board])
