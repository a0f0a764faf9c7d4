#!/usr/bin/env python3
"""Black-box tests of the "epdtest" command: scores, streak stop, "am"
inversion, commands during a position, file and argument errors."""
import os
import pty
import re
import select
import signal
import tempfile
import time

import pytest

import engine
from engine import check

DATA = engine.DATA
# The runs start in a scratch directory.
engine.ENGINE = os.path.abspath(engine.ENGINE)
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
SOME_FEN = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"
MATE_IN_ONE = '6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id "back rank";'
ONLY_MOVE = "k7/8/8/8/8/8/1q6/K7 w - -"
# The queen cannot reach h8, so this position is never solved.
LONG_SEARCH = 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Qh8; id "never";'
tmpdir = None


class Run:
    """An engine on an open pipe in console report form (marks and SAN).
    Lines sent while a position is searched are consumed by the search, so
    the next command goes out only once the run has visibly ended."""

    def __init__(self, before=()):
        self.s = engine.Session(cwd=tmpdir)
        self.s.send("xboard")
        for line in before:
            self.s.send(line)
        self.s.expect("feature")

    def epdtest(self, args, scores=0, until=None, timeout=120):
        """Starts "epdtest args"; waits for that many score blocks, then
        for the text until."""
        self.s.send("epdtest " + args)
        for _ in range(scores):
            self.s.expect("<Sq. time> = ", timeout)
            self.s.expect("\n\n", timeout)
        if until:
            self.s.expect(until, timeout)

    def end(self, timeout=60):
        """Asks for the FEN and quits; returns the whole output."""
        self.s.send("fen")
        self.s.send("quit")
        try:
            rc = self.s.close(timeout)
        finally:
            self.s.kill()
        out = self.s.seen.decode("latin-1")
        check(rc == 0, "exit status %s%s" % (rc, show(out)))
        return out


def write_file(lines, name="t.epd", raw=None):
    path = os.path.join(tmpdir, name)
    with open(path, "wb") as f:
        f.write(raw if raw is not None else ("\n".join(lines) + "\n").encode())
    return path


def run_epd(args, scores, until=None, before=(), timeout=120):
    r = Run(before)
    r.epdtest(args, scores, until, timeout)
    return r.end()


SCORE = re.compile(r"^Score: (\d+) / (\d+)\n<Sq\. time> = (\d+\.\d{6})$", re.M)
ITER = re.compile(r"^( yes |  no ) *(\d+) +(-?\d+) +(\d+) +(\d+)   (.*)$", re.M)


def scores(out):
    return [(int(a), int(b), float(c), c) for a, b, c in SCORE.findall(out)]


def iterations(block):
    """(right, depth, marked) per iteration line of one position."""
    return [(r == " yes ", int(d), "!" in pv or "?" in pv)
            for r, d, _s, _t, _n, pv in ITER.findall(block)]


def credited_run(iters):
    """Depths credited since the last wrong iteration."""
    run, best = [], 0
    for right, depth, marked in iters:
        if not right:
            run, best = [], 0
        elif not marked and depth > best:
            run.append(depth)
            best = depth
    return run


def show(out):
    return "\n--- output ---\n" + out[-3000:]


def test_known_outcomes():
    path = os.path.join(DATA, "outcomes.epd")
    out = run_epd(path + " 0.5", 3, before=["setboard " + SOME_FEN])
    s = scores(out)
    check([x[:2] for x in s] == [(0, 1), (1, 2), (2, 3)], "score lines" + show(out))
    # The unsolved first position is charged exactly its half second; the
    # other two are solved within a few milliseconds.
    check(s[0][3] == "0.250000", "unsolved charged the whole budget" + show(out))
    check(0.125 <= s[1][2] < 0.13 and 0.083333 <= s[2][2] < 0.087,
          "mean squared times" + show(out))
    first = iterations(re.split(SCORE, out)[0])
    check(first and not any(r for r, _d, _m in first), "only move under am is right" + show(out))
    for line in open(path):
        check(line.strip() + "\n" in out, "line not echoed: " + line.strip() + show(out))
    check(out.rstrip().endswith(SOME_FEN), "game position not restored" + show(out))


def test_streak_stop():
    # A mate in one with a long budget: the position must be left right after
    # the required number of credited depths.
    path = write_file([MATE_IN_ONE])
    # No count means 3.
    for args, expect in [("30 1", 1), ("30 2", 2), ("30 4", 4), ("30 0", 1), ("30 -5", 1),
                         ("30", 3), ("", 3)]:
        out = run_epd("%s %s" % (path, args), 1)
        s = scores(out)
        what = "args %r: " % args
        check([x[:2] for x in s] == [(1, 1)], what + "solved once" + show(out))
        iters = iterations(out)
        check(len(credited_run(iters)) == expect, what + "credited depths" + show(out))
        check(iters[-1][0] and not iters[-1][2], what + "ends on a credited line" + show(out))
        # Charged the time of the first credit, not the 30 s budget.
        check(s[0][2] < 1.0, what + "solving time" + show(out))


def test_am_bm_judging():
    # Each row adds one position; the running score shows whether it counted.
    rows = [
        (ONLY_MOVE + " am Kxb2;", 0),
        (ONLY_MOVE + " am a1b2;", 0),
        (ONLY_MOVE + " bm Kxb2;", 1),
        (ONLY_MOVE + " bm a1b2;", 1),
        (ONLY_MOVE + " am Qa3; bm Kxb2;", 1),    # "bm" present: no inversion
        (ONLY_MOVE + " am Qa3;", 1),              # the engine's move avoided
        (ONLY_MOVE + ' bm Qa3; id "Kxb2";', 1),  # any occurrence in the line counts
        (ONLY_MOVE, 0),                           # no operations at all
    ]
    path = write_file([r[0] for r in rows])
    out = run_epd(path + " 0.2 1", len(rows))
    got = [x[0] for x in scores(out)]
    want, acc = [], 0
    for _line, solved in rows:
        acc += solved
        want.append(acc)
    check(got == want, "running scores %s, wanted %s%s" % (got, want, show(out)))


def test_commands_during_position():
    path = write_file([LONG_SEARCH, MATE_IN_ONE, MATE_IN_ONE])
    for stopper in ["exit", "new"]:
        r = Run(["setboard " + SOME_FEN])
        r.epdtest(path + " 1000", until="  no   3 ")
        r.s.send("isready")
        r.s.send(stopper)
        r.s.expect("<Sq. time> = ", 60)
        r.s.expect("\n\n")
        r.s.send("isready")
        r.s.expect("readyok")
        out = r.end()
        what = stopper + ": "
        s = scores(out)
        check([x[:2] for x in s] == [(0, 1)], what + "run goes on" + show(out))
        check(s[0][3] == "1000000.000000", what + "unsolved not charged the budget" + show(out))
        check(MATE_IN_ONE not in out, what + "later positions run" + show(out))
        # The isready sent during the position waits for the end of the run.
        check(out.count("readyok") == 2 and out.index("readyok") > out.index("Score:"),
              what + "isready answered during the position, or lost" + show(out))
        check(out.rstrip().endswith(SOME_FEN), what + "game position not restored" + show(out))

    # "board" shows the position under test; "quit" ends the engine at once.
    r = Run()
    r.epdtest(path + " 1000", until="  no   3 ")
    r.s.send("board")
    shown = r.s.drain(1.0)
    r.s.send("quit")
    rc = r.s.close(30)
    out = r.s.seen.decode("latin-1")
    check(" r - b q k b n r\n" in shown and " - - n - - - - -\n" in shown,
          "board of the position under test not shown" + show(shown))
    check(rc == 0 and "Score:" not in out, "quit during a position" + show(out))


def test_arguments_and_files():
    missing = os.path.join(tmpdir, "no-such.epd")
    r = Run()
    for line in ["epdtest", "epdtest " + missing, "epdtest " + tmpdir]:
        r.s.send(line)
    out = r.end()
    check("usage: epdtest <file.epd> <seconds>\n" in out, "usage message" + show(out))
    check("Unable to open file: %s\n" % missing in out, "missing file message" + show(out))
    check(re.search(r"Unable to (open|read) file", out.split(missing, 1)[-1]) is not None,
          "a directory is not refused" + show(out))
    check("Score:" not in out and out.rstrip().endswith(START_FEN), "position changed" + show(out))


def test_bad_lines():
    # Blank lines and CR LF endings are no positions; a line with no
    # operations still runs; a line over 1 MiB ends the run with a message.
    raw = ("\r\n" + MATE_IN_ONE + "\r\n\r\n   \n" + ONLY_MOVE + "\n" +
           "x" * (1 << 20) + "y" * 100 + "\n" + MATE_IN_ONE + "\n").encode()
    out = run_epd(write_file(None, "mixed.epd", raw) + " 0.2 1", 2, "test ended\n")
    check([x[:2] for x in scores(out)] == [(1, 1), (1, 2)] and "xy" not in out,
          "blank and long lines" + show(out))

    # A device that never ends a line does not hold the engine (refused,
    # or ended at the line limit): the next command is still answered.
    out = run_epd("/dev/zero 0.2 1", 0)
    check("Score:" not in out and out.rstrip().endswith(START_FEN), "endless line" + show(out))

    # A line too short to be a FEN ends the run after echoing it.
    out = run_epd(write_file([MATE_IN_ONE, "abc", MATE_IN_ONE]) + " 0.2 1", 1, "abc\n",
                  before=["setboard " + SOME_FEN])
    check([x[:2] for x in scores(out)] == [(1, 1)] and out.count(MATE_IN_ONE) == 1
          and "\nabc\n" in out,
          "short line does not end the run" + show(out))
    check(out.rstrip().endswith(SOME_FEN), "position not restored after a short line" + show(out))

    # Positions that cannot be played (no kings, two white kings, the side
    # not to move in check) are named and skipped; the run goes on.
    bad = ["hello world", "8/8/8/8/8/8/8/8 w - -", "k7/8/8/8/8/8/8/K6K w - -",
           "k7/8/8/8/8/8/8/R6K w - -"]
    out = run_epd(write_file(bad + [MATE_IN_ONE]) + " 0.2 1", 1)
    check([x[:2] for x in scores(out)] == [(1, 1)], "unplayable lines scored" + show(out))
    check(out.count("Illegal position, line skipped\n") == 4 and all(b in out for b in bad),
          "unplayable lines not named" + show(out))


def test_odd_times():
    # Zero, negative and unreadable times give a zero budget: every position
    # ends at its first poll and an unsolved one is charged nothing.
    path = write_file([LONG_SEARCH])
    for t in ["0", "-1", "-0.5", "nan"]:
        out = run_epd("%s %s" % (path, t), 1, timeout=60)
        s = scores(out)
        check([x[:2] for x in s] == [(0, 1)] and s[0][3] == "0.000000",
              "time %s: not a zero budget%s" % (t, show(out)))

    # No time means one second.
    out = run_epd(path, 1, timeout=60)
    s = scores(out)
    check([x[:2] for x in s] == [(0, 1)] and s[0][3] == "1.000000", "default time" + show(out))

    # An absurd time is capped at one day and the run still answers "exit".
    for t in ["1000000000", "99999999999999999999"]:
        r = Run()
        r.epdtest("%s %s" % (path, t), until="  no   3 ")
        r.s.send("exit")
        r.s.expect("<Sq. time> = ", 60)
        r.s.expect("\n\n")
        out = r.end()
        s = scores(out)
        check(len(s) == 1 and s[0][3] == "7464960000.000000",
              "time %s: not capped at a day%s" % (t, show(out)))


def run_on_terminal(lines, timeout=60):
    """The engine on a pseudo-terminal, each line typed after a pause; waits
    for the exit itself, since the end of output can come before it."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(tmpdir)
        os.execv(engine.ENGINE, [engine.ENGINE])
    out, deadline = b"", time.time() + timeout
    pending = list(lines)
    next_line = time.time() + 1.0
    while time.time() < deadline:
        if pending and time.time() >= next_line:
            os.write(fd, (pending.pop(0) + "\n").encode())
            next_line = time.time() + 1.0
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                break
            out += chunk
    status = None
    while time.time() < deadline and status is None:
        done, st = os.waitpid(pid, os.WNOHANG)
        if done:
            status = os.waitstatus_to_exitcode(st)
        else:
            time.sleep(0.05)
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)
    return status, out


def test_bright_confirmation():
    # On a terminal every " yes " is bright, and the line at which the move
    # is confirmed is bright as a whole.
    path = write_file([MATE_IN_ONE], "bright.epd")
    rc, raw = run_on_terminal(["epdtest %s 30 2" % path, "quit"])
    text = raw.decode("latin-1").replace("\r", "")
    lines = [l for l in text.split("\n") if " yes " in l]
    check(rc == 0 and len(lines) >= 2, "iteration lines on a terminal" + show(text))
    on, off = "\033[1m", "\033[0m"
    check(all(l.startswith(on + " yes " + off) for l in lines), "yes not bright" + show(text))
    check(lines[-1].count(on) == 2 and all(l.count(on) == 1 for l in lines[:-1]),
          "confirmation line not bright" + show(text))


def test_tactics_suite():
    path = os.path.join(DATA, "tactics.epd")
    out = run_epd(path + " 0.25", 20, timeout=300)
    s = scores(out)
    check([x[1] for x in s] == list(range(1, 21)), "not all 20 run" + show(out))
    print("tactics solved: %d / %d, <Sq. time> = %s" % (s[-1][0], s[-1][1], s[-1][3]))
    # A sound search finds nearly all of these at once (20 in a release
    # build); a broken move judge scores near zero.
    check(s[-1][0] >= 15, "tactics solved count %d" % s[-1][0] + show(out))


@pytest.fixture(autouse=True, scope="module")
def epd_folder():
    """The folder the tests write their EPD files to, for the whole module."""
    global tmpdir
    with tempfile.TemporaryDirectory() as d:
        tmpdir = d
        yield


def main():
    global tmpdir
    with tempfile.TemporaryDirectory() as d:
        tmpdir = d
        engine.main([test_known_outcomes, test_streak_stop, test_am_bm_judging,
                     test_commands_during_position, test_arguments_and_files,
                     test_bad_lines, test_odd_times, test_bright_confirmation,
                     test_tactics_suite])


if __name__ == "__main__":
    main()
