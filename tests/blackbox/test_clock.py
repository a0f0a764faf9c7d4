"""How each clock is spent, in both styles and both protocols: "movetime"
whole, the last move of a session with most of the clock, a fixed time per
move ("st") by the three-quarter rule, and nonsense values. Times are
measured from the "go" sent to the answer read, so they only grow on a
loaded machine: every lower bound is what the engine's own clock must have
passed, every upper bound adds a second of slack to a budget."""
import re
import time

from engine import Session, check, main
from move_oracle import Oracle

FEN = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQ - 0 8"
OVERHEAD = 0.010  # the Move Overhead default, off every budget
SLACK = 1.0
ANSWER = re.compile(r"^(?:bestmove|move) (\S+)", re.M)
# The last move of a session with 6 s on the clock: four fifths of it less
# the margin for lag.
LAST_MOVE_BUDGET = 0.8 * (6.0 - 0.05)


def timed_answer(args, setup, go):
    """Starts the engine with args, sends the setup lines and waits until it
    has read them, then sends go. Returns (seconds to the answer, the move,
    the output before it)."""
    xboard = "xboard" in setup
    s = Session(args=args)
    try:
        for line in setup:
            s.send(line)
        s.send("ping 1" if xboard else "isready")
        s.expect("pong 1" if xboard else "readyok", timeout=30)
        start = time.monotonic()
        s.send(go)
        # Not "info currmove": the answer starts a line.
        out = s.expect("\nmove " if xboard else "\nbestmove ", timeout=120)
        took = time.monotonic() - start
        out += s.expect("\n", timeout=5)
        s.send("quit")
        s.close()
    finally:
        s.kill()
    return took, ANSWER.search(out[-100:]).group(1), out


UCI = ["uci", "position fen " + FEN]
XBOARD = ["xboard", "protover 2", "new", "force", "setboard " + FEN]


def test_each_clock_is_spent_by_its_rule():
    # (setup, go, budget in seconds, lowest share of it the answer may come at)
    rows = [
        # movetime is the time to search: all of it, never more.
        (UCI, "go movetime 1500", 1.5, 1.0),
        # One move left in the session: most of the clock, and short of the
        # flag by more than the slack.
        (UCI, "go wtime 6000 btime 6000 movestogo 1", LAST_MOVE_BUDGET, 0.75),
        (XBOARD + ["level 1 0:06 0", "time 600", "otim 600"], "go", LAST_MOVE_BUDGET, 0.75),
        # A fixed time per move: the move after three quarters of it at the earliest.
        (XBOARD + ["st 2"], "go", 2.0, 0.75),
        (["position fen " + FEN, "st 2"], "go", 2.0, 0.75),
    ]
    for style in ("classic", "modern"):
        for setup, go, budget, share in rows:
            took, _, _ = timed_answer(["-style", style], setup, go)
            low = share * (budget - OVERHEAD) - 0.02
            check(low <= took <= budget + SLACK,
                  "%s, %s after %s: answered after %.2f s, want %.2f to %.2f" %
                  (style, go, setup[-1], took, low, budget + SLACK))


def test_nonsense_clock_values():
    oracle = Oracle()
    try:
        legal = oracle.legal_moves(fen=FEN)
        for style in ("classic", "modern"):
            # No time to search: a legal move at once.
            for go in ("go movetime 0", "go movetime -50"):
                took, move, _ = timed_answer(["-style", style], UCI, go)
                check(move in legal, "%s, %s: %r is no legal move" % (style, go, move))
                check(took < SLACK, "%s, %s: answered after %.2f s" % (style, go, took))
            # No moves to go is sudden death: a twentieth of the clock, not
            # the most of it that the last move of a session would take.
            for go in ("go wtime 20000 btime 20000 movestogo 0",
                       "go wtime 20000 btime 20000 movestogo -3"):
                took, move, _ = timed_answer(["-style", style], UCI, go)
                check(move in legal, "%s, %s: %r is no legal move" % (style, go, move))
                check(took < 1.0 + SLACK, "%s, %s: answered after %.2f s" % (style, go, took))
    finally:
        oracle.close()


def test_a_mate_found_ends_no_search():
    # The modern style once stopped four plies past the mate it had found,
    # on a game's clock and under "go infinite" alike, though reductions and
    # pruning prove no shorter one absent there: now it goes on while time
    # allows. The clock gives about a second, of which the modern rule
    # spends two fifths at the least.
    for fen, plies in (("8/6k1/1P5p/2p4p/Q3BP2/B3P3/P5P1/R3K3 w - - 0 32", 3),
                       ("7k/5Q2/p3p3/1pn4P/1P1pP3/PB1P2K1/8/8 w - - 1 46", 5)):
        _, _, out = timed_answer(["-style", "modern"], ["uci", "position fen " + fen],
                                 "go wtime 20000 btime 20000 winc 100 binc 100")
        deepest = max(int(d) for d in re.findall(r"^info multipv 1 depth (\d+) score mate ", out, re.M))
        check(deepest > plies + 4, "%s: the clock stopped at depth %d" % (fen, deepest))
        s = Session(args=["-style", "modern"])
        try:
            for line in ("uci", "position fen " + fen, "go infinite"):
                s.send(line)
            deadline = time.monotonic() + 60
            while True:
                m = re.match(r"info multipv 1 depth (\d+) score mate ", s.expect("\n", timeout=60))
                if m and int(m.group(1)) > plies + 4:
                    break
                check(time.monotonic() < deadline, "%s: go infinite went no deeper" % fen)
            s.send("stop")
            s.expect("\nbestmove ", timeout=30)
            s.send("quit")
            s.close()
        finally:
            s.kill()


UCI_LINE = re.compile(r"^info depth (\d+) seldepth \d+ multipv 1 score (?:cp|mate) -?\d+ "
                      r"nodes \d+ nps \d+ hashfull \d+ time (\d+) pv ([a-h][1-8][a-h][1-8][qrbn]?)"
                      r"( [a-h][1-8][a-h][1-8][qrbn]?)*$")
XBOARD_LINE = re.compile(r"^ *(\d+) +-?\d+ +(\d+) +\d+ +(?:\d+\. (?:\.\.\. )?)?(\S+)")


def last_pv_line(out, pattern):
    lines = [l for l in out.split("\n") if pattern.match(l)]
    check(lines, "no report line in %r" % out[-600:])
    return pattern.match(lines[-1]), out.split("\n").index(lines[-1]), out.split("\n")


def same_move(san, coord):
    """Whether a SAN move of the fixture's side names the coordinate move."""
    if san.startswith("O-O"):
        return coord == ("e1c1" if san.startswith("O-O-O") else "e1g1")
    return re.sub(r"[+#!?]|=[QRBN]", "", san)[-2:] == coord[2:4]


def test_the_last_report_names_the_move_and_the_time_of_the_stop():
    for style in ("classic", "modern"):
        # Stopped by the clock inside an iteration: the last line, after every
        # other, is the one the move rests on, at the time of the stop.
        _, move, out = timed_answer(["-style", style], UCI, "go movetime 700")
        m, i, lines = last_pv_line(out, UCI_LINE)
        check(m.group(3) == move and int(m.group(2)) >= 690,
              "%s: last line %r, then bestmove %s" % (style, lines[i], move))
        check(not any(l.startswith("info") for l in lines[i + 1:]), "%s: %r" % (style, lines[i:]))
        # Stopped by "stop".
        s = Session(args=["-style", style])
        try:
            for line in UCI + ["go infinite"]:
                s.send(line)
            s.expect("info multipv 1 depth 6 ", timeout=60)
            s.send("stop")
            out = s.expect("\nbestmove ", timeout=30) + s.expect("\n")
            m, i, lines = last_pv_line(out, UCI_LINE)
            check(m.group(3) == ANSWER.search(out[-100:]).group(1) and int(m.group(1)) >= 6,
                  "%s: after stop %r, then %r" % (style, lines[i], out[-80:]))
            s.send("quit")
            s.close()
        finally:
            s.kill()
        # xboard's thinking line: the move, at three quarters of the budget or later.
        _, move, out = timed_answer(["-style", style], XBOARD + ["post", "st 1"], "go")
        m, i, lines = last_pv_line(out, XBOARD_LINE)
        check(same_move(m.group(3), move) and int(m.group(2)) >= 74,
              "%s: last thinking line %r, then move %s" % (style, lines[i], move))


if __name__ == "__main__":
    main([test_each_clock_is_spent_by_its_rule, test_nonsense_clock_values,
          test_a_mate_found_ends_no_search,
          test_the_last_report_names_the_move_and_the_time_of_the_stop])
