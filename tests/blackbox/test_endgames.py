"""Endings the modern style must know, as a user sees them: the "eval"
command names the endgame rule that changed the score, the classic style's
evaluation knows nothing of it, and the modern style mates with bishop and
knight, either bishop and either colour, playing both sides at a fixed node
count, inside the fifty-move rule."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

EVAL_RE = re.compile(r"^eval = (-?\d+)$", re.M)
RULE_RE = re.compile(r"^endgame = (.+): (-?\d+) -> (-?\d+)$", re.M)
BESTMOVE_RE = re.compile(r"^bestmove (\S+)", re.M)
NODES = 20000


# The modern style's evaluations, the one in use first.
PART_RE = re.compile(r"^(network|hand-written) = (-?\d+)", re.M)


def evaluate(style, fen, net=True):
    """The endgame lines, the score that "eval" prints for fen and the
    score of the evaluation in use before any rule (None in classic)."""
    code, out = engine.run_pipe(["style " + style, "setoption name Use NNUE value %s" % str(net).lower(),
                                 "setboard " + fen, "eval", "quit"])
    check(code == 0, "exit %r" % code)
    scores = EVAL_RE.findall(out)
    check(len(scores) == 1, "eval lines in %r" % out)
    parts = PART_RE.findall(out)
    check(style == "classic" or parts[0][0] == ("network" if net else "hand-written"),
          "the evaluation in use: %r" % out)
    return RULE_RE.findall(out), int(scores[0]), int(parts[0][1]) if parts else None


def test_eval_names_the_rule():
    # (FEN, the rule's name, the score after it)
    cases = [
        ("8/8/8/3k4/8/8/8/2NNK3 w - - 0 1", "no mating material", 0),
        ("7k/8/8/8/8/1B5P/8/6K1 w - - 0 1", "wrong rook's pawn", 0),
    ]
    # The rules apply to whichever evaluation the modern style uses.
    for net in (True, False):
        for fen, rule, score in cases:
            rules, final, own = evaluate("modern", fen, net)
            check(len(rules) == 1 and rules[0][0] == rule, "%s: %r" % (fen, rules))
            # The evaluation alone sees a win, clearly off the draw.
            check(int(rules[0][1]) == own > 50, "%s: the evaluation's own score %r" % (fen, rules[0][1]))
            check(int(rules[0][2]) == final == score, "%s: %r, eval %d" % (fen, rules, final))
        # No rule, no line: the evaluation's own score stands, clearly ahead
        # (the net scores a won ending well below its material).
        rules, final, own = evaluate("modern", "8/8/8/4k3/8/8/8/3RK3 w - - 0 1", net)
        check(rules == [] and final == own > 100, "KRK: %r %d" % (rules, final))
    for fen, _, _ in cases:
        # The classic style prints its own score, with no rule.
        rules, final, _ = evaluate("classic", fen)
        check(rules == [] and final > 100, "classic %s: %r %d" % (fen, rules, final))


def self_play(fen, plies):
    """The moves the modern style plays from fen against itself, NODES a
    move, until it has none or after plies half-moves; and the FEN then."""
    s = engine.Session(args=["-style", "modern"])
    try:
        s.send("uci")
        s.expect("uciok")
        moves = []
        while len(moves) < plies:
            s.send("position fen %s moves %s" % (fen, " ".join(moves)))
            s.send("go nodes %d" % NODES)
            m = BESTMOVE_RE.search(s.expect("bestmove", timeout=30) + s.expect("\n"))
            if m.group(1) == "0000":
                break
            moves.append(m.group(1))
        s.send("position fen %s moves %s" % (fen, " ".join(moves)))
        s.send("fen")
        return moves, s.expect("\n", timeout=10).strip()
    finally:
        s.kill()


def result_of(fen):
    """The game result the engine claims for a position with no move."""
    code, out = engine.run_pipe(["xboard", "setboard " + fen, "go", "quit"])
    check(code == 0, "exit %r" % code)
    m = re.search(r"^(1-0|0-1|1/2-1/2) \{[^}]*\}$", out, re.M)
    return m.group(0) if m else out[-300:]


def test_bishop_and_knight_mate_within_fifty_moves():
    # Light and dark bishops, each colour to win, the lone king starting in
    # or near a corner the bishop does not cover (a mate can only be forced
    # in the other two), and once in the centre with it to move.
    cases = [
        ("7k/8/8/8/8/8/8/4KBN1 w - - 0 1", "1-0"),
        ("2b1kn2/8/8/8/8/8/8/K7 b - - 0 1", "0-1"),
        ("8/8/8/4k3/8/8/8/4KBN1 b - - 0 1", "1-0"),
        ("k7/8/8/8/8/8/8/2B1KN2 w - - 0 1", "1-0"),
        ("4kb2/6n1/8/8/8/8/8/7K b - - 0 1", "0-1"),
    ]
    for fen, winner in cases:
        # A mate on the hundredth half-move still comes before the draw.
        moves, final = self_play(fen, 100)
        claim = result_of(final)
        check(claim.startswith(winner + " "), "%s: after %d half-moves (%s), %r" %
              (fen, len(moves), " ".join(moves), claim))


if __name__ == "__main__":
    engine.main([test_eval_names_the_rule, test_bishop_and_knight_mate_within_fifty_moves])
