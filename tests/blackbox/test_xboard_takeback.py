"""A move taken back under the real xboard program while the engine thinks.
xboard runs with its window on a private Xvfb display, loads 1. e4 and lets
the engine play Black; while the engine thinks, the test types xboard's own
keys as a user would: Edit Game (xboard sends "force"), Backward ("undo"),
then Machine White ("go"). From xboard's debug log: the engine announces no
move from the moment it is put in force mode (also when its time per move
runs out meanwhile), and its answer to the last "go" is a legal first move
for White, so its board followed the take-back. The Debian packages xboard,
xvfb and libxtst6 (the X test extension) must be installed; without them
this test fails."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import engine  # noqa: E402
from engine import check  # noqa: E402
import match  # noqa: E402  (its Xvfb start and group kill)
import xkeys  # noqa: E402

GAME = '[Event "takeback"]\n[White "a"]\n[Black "b"]\n[Result "*"]\n\n1. e4 *\n'
# Seconds per move: long enough to press the keys, short enough that an
# engine which ignored "force" would announce its move while the test waits.
SECONDS_PER_MOVE = 3
FIRST_MOVES = {f + "2" + f + r for f in "abcdefgh" for r in "34"} | {"b1a3", "b1c3", "g1f3",
                                                                     "g1h3"}
DEPTH_LINE = re.compile(r"^ +\d+ +-?\d+ +\d+ +\d+ ")


def engine_lines(debug_text):
    """What xboard sent (">") to the engine and received ("<"), in order."""
    return [(m.group(1), m.group(2))
            for m in re.finditer(r"^\d+ ([<>])first : (.*)$", debug_text, re.M)]


class Log:
    """xboard's debug log, read again on every look."""

    def __init__(self, path):
        self.path = path
        self.lines = []

    def read(self):
        if os.path.exists(self.path):
            with open(self.path, errors="replace") as f:
                self.lines = engine_lines(f.read())
        return self.lines

    def wait_for(self, what, start, timeout=20):
        """Index of the first line at or after start for which what(line)
        holds; fails after the timeout."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            lines = self.read()
            for i in range(start, len(lines)):
                if what(lines[i]):
                    return i
            time.sleep(0.1)
        raise AssertionError("xboard's log never showed the step after line %d:\n%s" %
                             (start, "\n".join("%s %s" % l for l in self.lines[-30:])))


def sent(command):
    return lambda line: line == (">", command)


def moves_from_engine(lines, start, end=None):
    return [l[1] for l in lines[start:end] if l[0] == "<" and l[1].startswith("move ")]


def test_take_back_while_the_engine_thinks():
    with tempfile.TemporaryDirectory(prefix="sorlet-takeback-") as out:
        game = os.path.join(out, "game.pgn")
        with open(game, "w") as f:
            f.write(GAME)
        env = dict(os.environ, HOME=out,
                   PATH="/usr/games" + os.pathsep + os.environ.get("PATH", ""))
        env.pop("XAUTHORITY", None)
        check(shutil.which("xboard", path=env["PATH"]) is not None, "xboard is not installed")
        log = Log(os.path.join(out, "xboard.debug"))
        xvfb, display = match.StartXvfb(out, env)
        check(xvfb is not None, "Xvfb did not start")
        env["DISPLAY"] = display
        keys = xkeys.Keyboard(display)
        proc = None
        try:
            check(keys.usable(), "cannot type on the display: libX11 or libXtst (Debian package "
                                 "libxtst6) missing, or the display refused")
            cmd = ["xboard", "-saveSettingsOnExit", "false", "-soundProgram", "",
                   "-fcp", os.path.abspath(engine.ENGINE), "-fd", out, "-lgf", game,
                   "-timeDelay", "0", "-mode", "EditGame",
                   "-st", "0:%02d" % SECONDS_PER_MOVE, "-debug", "-nameOfDebugFile", log.path]
            proc = subprocess.Popen(cmd, cwd=out, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
            deadline = time.time() + 20
            window = None
            while window is None and time.time() < deadline:
                time.sleep(0.2)
                window = keys.find_window("xboard:")
            check(window is not None, "xboard's window did not appear")

            # The game is loaded: the engine has 1. e4 and has answered a ping.
            at = log.wait_for(sent("e2e4"), 0)
            at = log.wait_for(lambda l: l[0] == "<" and l[1].startswith("pong"), at)

            # Machine Black: the engine thinks on its move...
            keys.press(window, "Control_L+b")
            go = log.wait_for(sent("go"), at)
            at = log.wait_for(lambda l: l[0] == "<" and DEPTH_LINE.match(l[1]), go)
            # ...and Edit Game takes the game out of its hands.
            keys.press(window, "Control_L+e")
            force = log.wait_for(sent("force"), at)
            time.sleep(SECONDS_PER_MOVE + 1.5)
            # Backward in Edit Game takes 1. e4 back; Machine White starts again.
            keys.press(window, "Alt_L+Left")
            undo = log.wait_for(sent("undo"), force)
            keys.press(window, "Control_L+w")
            again = log.wait_for(sent("go"), undo)
            answer = log.wait_for(lambda l: l[0] == "<" and l[1].startswith("move "), again,
                                  timeout=SECONDS_PER_MOVE + 20)
            lines = log.read()
        finally:
            keys.close()
            match.KillGroup(proc)
            match.KillGroup(xvfb)
        shown = "\n".join("%s %s" % l for l in lines[go:answer + 1] if not DEPTH_LINE.match(l[1]))
        # Also none before "force": the keys came while the engine thought.
        check(moves_from_engine(lines, go, again) == [],
              "the engine moved while its move was taken back:\n" + shown)
        mv = lines[answer][1].split()[1]
        check(mv in FIRST_MOVES, "answer %r is no first move for White:\n%s" % (mv, shown))
        refused = [l for d, l in lines if d == "<" and
                   re.match(r"^(Illegal move|Unknown command|Error|tellusererror)", l)]
        check(not refused, "the engine refused lines: %r" % refused)


if __name__ == "__main__":
    engine.main([test_take_back_while_the_engine_thinks])
