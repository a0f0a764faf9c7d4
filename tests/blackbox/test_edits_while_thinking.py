"""Commands that take the game out of the engine's hands while it thinks on
its own move (xboard's Edit Game, Edit Position, Take Back, a game ended):
"force", "new", "setboard", "undo", "remove" and "result" stop the search,
no move is announced or played, and the command then acts as between moves.
As transcripts: each row is a script sent on a pipe after "xboard" (which
is then closed), the texts that must follow one another in the output, and
texts that must not appear. Also UCI's "stop", "ponderhit" and "isready",
which are never unknown in UCI mode, with or without a search."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
E4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"
E4E5NF3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"
MATE1 = "k7/8/2K5/8/8/8/8/1Q6 w - - 0 1"
MOVE = r"^move "
FIRST_MOVE = r"^move ([a-h]2[a-h][34]|[bg]1[acfh]3)$"


def e(text):
    return re.escape(text)


def wait(text):
    return ("wait", text)


def line(fen):
    return "^" + e(fen) + "$"


# After 1. e4 e5 the engine thinks for White with a long budget; the edit
# comes while it does, then "fen" and a ping show the board and the answers.
THINKING = ["new", "force", "e2e4", "e7e5", "st 30", "go", wait(E4E5 + "\n"), 0.3]


def shown(n):
    return ["fen", "ping %d" % n, wait("pong %d\n" % n)]


# (name, script after THINKING, texts in order, texts never seen)
ROWS = [
    # Force mode holds afterwards: a move is played and not answered.
    ("force", ["force"] + shown(1) + ["g1f3"] + shown(2),
     [line(E4E5), "^pong 1$", line(E4E5NF3), "^pong 2$"], [MOVE]),
    # Take Back as xboard sends it (force, then undo per move); the next
    # "go" thinks on the board taken back to.
    ("take back", ["force", "undo", "undo"] + shown(1) + ["st 0.1", "go", wait("\nmove ")],
     [line(START), "^pong 1$", line(START), FIRST_MOVE], []),
    ("undo", ["undo"] + shown(1), [line(E4), "^pong 1$"], [MOVE]),
    ("undo abbreviated", ["u"] + shown(1), [line(E4), "^pong 1$"], [MOVE]),
    ("remove", ["remove"] + shown(1), [line(START), "^pong 1$"], [MOVE]),
    ("setboard", ["setboard " + MATE1] + shown(1), [line(MATE1), "^pong 1$"], [MOVE]),
    # "new" and "result" also leave force mode: the next move is answered.
    ("new", ["new"] + shown(1) + ["st 0.1", "e2e4", wait("\nmove ")],
     [line(START), "^pong 1$", line(E4), MOVE], []),
    ("result", ["result 1-0 {White resigns}"] + shown(1) + ["st 0.1", "e2e4", wait("\nmove ")],
     [line(START), "^pong 1$", line(E4), MOVE], []),
    # A pong asked for before the edit still comes, and before the board.
    ("ping then force", ["ping 7", "force"] + shown(1), ["^pong 7$", line(E4E5), "^pong 1$"],
     [MOVE]),
    # Abbreviations the command loop does not take do not stop the search;
    # "?" then moves on the unchanged board.
    ("too short", ["fo", "forc", "ne", "setb", "re", "resul", "?", wait("\nmove ")] + shown(1),
     [MOVE, r"^\S+ b \S+ \S+ \d 2$", "^pong 1$"], []),
]


def test_edits_while_thinking():
    failures = []
    for name, script, ordered, absent in ROWS:
        try:
            code, out = engine.transcript(["xboard"] + THINKING + script, timeout=40)
        except AssertionError as err:
            failures.append("%s: %s" % (name, err))
            continue
        body = out.split(E4E5 + "\n", 1)[-1]
        missing = engine.in_order(body, ordered)
        seen = [p for p in absent if re.search(p, body, re.M)]
        unknown = re.findall(r"^(?:Unknown command|Illegal move|Error).*$", out, re.M)
        if code != 0 or missing or seen or unknown:
            failures.append("%s: exit %r, missing %r, unwanted %r %r\n%s" %
                            (name, code, missing, seen, unknown, body[-1500:]))
    check(not failures, "\n\n".join(failures))


def test_edit_keeps_its_place_among_kept_lines():
    # Lines read during a perft wait for the command loop; an edit among
    # them that stops the search comes back in its own place, before the
    # lines that followed it.
    script = ["xboard", "force", "e2e4", "perft 5", "st 30", "go", "undo", "fen", "ping 1",
              wait("pong 1\n")]
    code, out = engine.transcript(script, timeout=60)
    after = out.split("Knps:", 1)[-1]
    check(code == 0 and "Knps:" in out, "perft did not finish: %r" % out[-600:])
    check(re.search(line(START) + "\n^pong 1$", after, re.M) and not re.search(MOVE, after, re.M),
          "not undone before the fen: %r" % after[-600:])


def test_uci_lines_are_never_unknown():
    # During a search, while a "go infinite" that ended by itself waits for
    # "stop", and with no search at all.
    script = ["uci", "go infinite", wait("info "), "ponderhit", "isready", wait("readyok\n"),
              "stop", wait("bestmove"), "position fen " + MATE1, "go infinite depth 1",
              wait("info multipv 1 depth 1 "), 0.2, "ponderhit", "isready", wait("readyok\n"),
              "stop", wait("bestmove"), "stop", "ponderhit", "isready", wait("readyok\n")]
    code, out = engine.transcript(script, timeout=30)
    check(code == 0, "exit status %r" % code)
    check("Unknown command" not in out, "a UCI line was unknown:\n" + out[-1500:])
    check(out.count("readyok\n") == 3 and len(re.findall("^bestmove ", out, re.M)) == 2,
          "answers:\n" + out[-1500:])
    check(re.search(r"^bestmove b1b7( ponder \S+)?$", out, re.M), "the waiting search kept its answer:\n" +
          out[-1500:])


if __name__ == "__main__":
    engine.main([test_edits_while_thinking, test_edit_keeps_its_place_among_kept_lines,
                 test_uci_lines_are_never_unknown])
