"""What an xboard interface sends while the engine thinks with pondering on.
A take-back during the ponder, a new think, and an edit that ends that
think: the engine neither moves nor ponders afterwards, answers the next
ping, and its board is the one the edit left. "hard", "easy" and "cores N"
sent during a think (and "cores N" during a ponder) hold from the end of
that search on. The ThreadSanitizer build runs this script too."""
import os
import re
import sys
import time

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402
from move_oracle import Oracle  # noqa: E402

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
# White takes the queen on d5 and the e-pawn's recapture is Black's one
# good answer at every depth: the second think's line starts with the move
# taken back, which a stale last move of the game then names.
TRADE = "rnb1kbnr/ppp2ppp/4p3/3q4/8/8/PPP1PPPP/RNBQKBNR w KQkq - 0 1"
TRADE960 = "nrk1bbnr/ppp2ppp/4p3/3q4/8/8/PPP1PPPP/NRKQBBNR w KQkq - 0 1"
# (name, variant, set-up FEN or None for "new" alone, White's move, Black's answer or None)
GAMES = [
    ("start", None, None, "g1f3", None),
    ("trade", None, TRADE, "d1d5", "e6d5"),
    ("chess960", "fischerandom", TRADE960, "d1d5", "e6d5"),
]
# The edit that ends the second think, and whether the board is then the
# set-up (True) or the start position (False).
EDITS = [
    (["new"], False),
    (["force", "undo"], True),
    (["remove"], True),
    (["result 1-0 {White resigns}"], False),
    (["setboard " + START], False),
]
FEN_LINE = re.compile(r"^\S+/\S+/\S+/\S+/\S+/\S+/\S+/\S+ [wb] \S+ \S+ \d+ \d+$", re.M)
DEPTH_LINE = re.compile(r"^ +\d+ +-?\d+ +\d+ +\d+ ", re.M)


def expect_re(s, pattern, timeout=20):
    """Waits until the pattern matches what came; returns it all up to the match."""
    deadline = time.time() + timeout
    while not pattern.search(s.buffer.decode("latin-1")):
        left = deadline - time.time()
        check(left > 0 and s._read(left), "did not see %r; got %r" % (pattern.pattern,
                                                                       s.buffer[-1500:]))
    text = s.buffer.decode("latin-1")
    end = pattern.search(text).end()
    s.buffer = s.buffer[end:]
    return text[:end]


def xboard(args=(), lines=()):
    s = engine.Session(args=args)
    for line in ["xboard", "protover 2"] + list(lines):
        s.send(line)
    s.expect("done=1")
    return s


def fields(fen):
    return fen.split()[:4]


@pytest.mark.parametrize("game", GAMES, ids=[g[0] for g in GAMES])
@pytest.mark.parametrize("style", ["classic", "modern"])
@pytest.mark.parametrize("threads", [1, 4])
def test_an_edit_after_a_take_back_ends_the_think_without_a_ponder(game, style, threads):
    name, variant, setup, white, black = game
    oracle = Oracle()
    s = xboard(lines=["option Style=" + style, "cores %d" % threads])
    try:
        for n, (edit, toSetup) in enumerate(EDITS):
            where = "%s, %r" % (name, edit)
            # The set-up and the first think, which ponders after its move.
            s.send("new")
            if variant:
                s.send("variant " + variant)
            s.send("force")
            s.send("hard")
            s.send("st 0.2")
            if setup:
                s.send("setboard " + setup)
            s.send(white)
            s.send("go")
            s.expect("\nmove ")
            answer = s.expect("\n").strip()
            if black:
                check(answer == black, "%s: answered %s" % (where, answer))
            else:
                check(answer in oracle.legal_moves(moves=[white]), "%s: %s" % (where, answer))
            # Take Back during the ponder, then a think on the board taken back to.
            s.send("force")
            s.send("undo")
            s.send("ping %d" % (2 * n + 1))
            s.send("go")
            s.expect("pong %d\n" % (2 * n + 1))
            # The edit once the think has a line, long before its budget ends.
            think = expect_re(s, DEPTH_LINE)
            for line in edit:
                s.send(line)
            s.send("ping %d" % (2 * n + 2))
            think += s.expect("pong %d\n" % (2 * n + 2))
            check("move " not in think, "%s: moved after the edit: %r" % (where, think[-800:]))
            # Only the think's own start shows its position; a ponder would show another.
            starts = FEN_LINE.findall(think)
            check(len(starts) == 1, "%s: searches started %r" % (where, starts))
            s.send("fen")
            board = expect_re(s, FEN_LINE).strip().split("\n")[-1]
            wanted = setup if toSetup and setup else START
            check(fields(board) == fields(wanted), "%s: board %r, wanted %r" % (where, board, wanted))
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()
        oracle.close()


E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"


def threads_of(s):
    """The engine's threads as the system counts them: the helpers of a
    search are made when a search first wants them and then stay."""
    return len(os.listdir("/proc/%d/task" % s.proc.pid))


def has_helpers(s, helpers, alone, seconds=5):
    """Whether the helpers come within the time. At least: a sanitizer's
    runtime starts a thread of its own with the first one."""
    deadline = time.time() + seconds
    while threads_of(s) < alone + helpers and time.time() < deadline:
        time.sleep(0.05)
    return threads_of(s) >= alone + helpers


def placement_after(fen, move):
    """The board field of fen after a plain move (no castling, en passant or
    promotion): enough to tell which reply a ponder search assumed."""
    rows = []
    for row in fen.split()[0].split("/"):
        rows.append([c for ch in row for c in ("." * int(ch) if ch.isdigit() else ch)])

    def at(square):
        return 8 - int(square[1]), ord(square[0]) - ord("a")
    (fr, fc), (tr, tc) = at(move[:2]), at(move[2:4])
    rows[tr][tc], rows[fr][fc] = rows[fr][fc], "."
    return "/".join(re.sub(r"\.+", lambda m: str(len(m.group())), "".join(r)) for r in rows)


def test_cores_sent_during_a_think_holds_from_its_end():
    # The engine's own think: the ponder search after its move runs on the
    # new count. An analysis: the think after it does.
    for lines, during, ends in [(["hard", "st 1", "e2e4"], E4 + "\n", "\nmove "),
                                (["analyze"], START + "\n", None)]:
        s = xboard(lines=["new"])
        try:
            alone = threads_of(s)
            for line in lines:
                s.send(line)
            s.expect(during)
            s.send("cores 4")
            time.sleep(0.3)
            check(threads_of(s) == alone, "%s: threads changed during the search" % lines)
            if ends:
                s.expect(ends, timeout=20)
            else:
                s.send("exit")
                s.send("go")
            check(has_helpers(s, 3, alone),
                  "%s: %d threads after the search, wanted %d" % (lines, threads_of(s), alone + 3))
        finally:
            s.kill()


@pytest.mark.parametrize("reply", ["expected", "other"])
def test_cores_sent_during_a_ponder_holds_from_its_end(reply):
    """The expected reply makes the ponder the engine's think: the count
    holds from the ponder after its move. Another reply ends the ponder: it
    holds from the think on that reply."""
    oracle = Oracle()
    s = xboard(lines=["new", "hard", "st 0.3"])
    try:
        alone = threads_of(s)
        s.send("e2e4")
        s.expect("\nmove ", timeout=20)
        answer = s.expect("\n").strip()
        pondered = expect_re(s, FEN_LINE).strip().split("\n")[-1]
        s.send("cores 4")
        time.sleep(0.3)
        check(threads_of(s) == alone, "threads changed during the ponder")
        # Neither side has a castling, an en passant or a promotion this early.
        after = oracle.legal_moves(moves=["e2e4", answer])
        board = placement_after(E4, answer)
        expected = [m for m in after if placement_after(board, m) == pondered.split()[0]]
        check(len(expected) == 1, "pondered on %r: %r" % (pondered, expected))
        if reply == "expected":
            s.send(expected[0])
            time.sleep(0.1)
            check(threads_of(s) == alone, "threads changed on the ponder hit")
            s.expect("\nmove ", timeout=20)
        else:
            s.send(sorted(after - set(expected))[0])
        check(has_helpers(s, 3, alone),
              "%s reply: %d threads, wanted %d" % (reply, threads_of(s), alone + 3))
    finally:
        s.kill()
        oracle.close()


@pytest.mark.parametrize("switch, ponders", [("easy", False), ("hard", True)])
def test_hard_and_easy_sent_during_a_think_decide_the_ponder_after_it(switch, ponders):
    s = xboard(lines=["new", "easy" if ponders else "hard", "st 0.5"])
    try:
        s.send("e2e4")
        s.expect(E4 + "\n")
        s.send(switch)
        s.expect("\nmove ", timeout=20)
        s.expect("\n")
        # A ponder search shows its position and its lines at once.
        after = s.drain(1.0)
        check(bool(FEN_LINE.search(after)) == ponders,
              "%s during the think; after the move: %r" % (switch, after[-600:]))
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()
