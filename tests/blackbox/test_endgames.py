"""Endings the modern style must know, as a user sees them: the "eval"
command names the endgame rule that changed the score, and the classic
style's evaluation knows nothing of it."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

EVAL_RE = re.compile(r"^eval = (-?\d+)$", re.M)
RULE_RE = re.compile(r"^endgame = (.+): (-?\d+) -> (-?\d+)$", re.M)


def evaluate(style, fen):
    """The endgame lines and the score that "eval" prints for fen."""
    code, out = engine.run_pipe(["style " + style, "setboard " + fen, "eval", "quit"])
    check(code == 0, "exit %r" % code)
    scores = EVAL_RE.findall(out)
    check(len(scores) == 1, "eval lines in %r" % out)
    return RULE_RE.findall(out), int(scores[0])


def test_eval_names_the_rule():
    # (FEN, the rule's name, the score after it)
    cases = [
        ("8/8/8/3k4/8/8/8/2NNK3 w - - 0 1", "no mating material", 0),
        ("7k/8/8/8/8/1B5P/8/6K1 w - - 0 1", "wrong rook's pawn", 0),
    ]
    for fen, rule, score in cases:
        rules, final = evaluate("modern", fen)
        check(len(rules) == 1 and rules[0][0] == rule, "%s: %r" % (fen, rules))
        check(int(rules[0][1]) > 100, "%s: the evaluation's own score %r" % (fen, rules[0][1]))
        check(int(rules[0][2]) == final == score, "%s: %r, eval %d" % (fen, rules, final))
        # The classic style prints its own score, with no rule.
        rules, final = evaluate("classic", fen)
        check(rules == [] and final > 100, "classic %s: %r %d" % (fen, rules, final))
    # No rule, no line.
    rules, final = evaluate("modern", "8/8/8/4k3/8/8/8/3RK3 w - - 0 1")
    check(rules == [] and final > 300, "KRK: %r %d" % (rules, final))


if __name__ == "__main__":
    engine.main([test_eval_names_the_rule])
