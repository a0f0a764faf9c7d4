"""Analysis under the real xboard program, headless: xboard steps through a
short game in its AnalyzeFile mode, sending each move to the engine while it
analyses. From xboard's debug log: after every move the engine echoes the
new position and starts again at depth 1 with lines for the side now to
move, and never refuses a line. The Debian packages xboard and xvfb must be
installed; without them this test fails."""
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

GAME = '[Event "analysis"]\n[White "a"]\n[Black "b"]\n[Result "*"]\n\n1. e4 e5 2. Nf3 Nc6 *\n'
# Each move xboard sends, the position the engine must echo after it, and
# how its depth-1 line must begin.
STEPS = [
    ("e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "1. ... "),
    ("e7e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", "2. "),
    ("g1f3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2", "2. ... "),
    ("b8c6", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", "3. "),
]


def engine_lines(debug_text):
    """What xboard sent (">") and received ("<") from the engine, in order."""
    out = []
    for m in re.finditer(r"^\d+ ([<>])first : (.*)$", debug_text, re.M):
        out.append((m.group(1), m.group(2)))
    return out


def follows_the_game(lines):
    """None when every move is followed by its echo and a depth-1 line;
    else what is missing."""
    at = 0
    for move, fen, start in STEPS:
        sent = next((i for i in range(at, len(lines)) if lines[i] == (">", move)), None)
        if sent is None:
            return "move %s not sent" % move
        echo = next((i for i in range(sent, len(lines)) if lines[i] == ("<", fen)), None)
        if echo is None:
            return "no echo of %s after %s" % (fen, move)
        first = next((i for i in range(echo, len(lines)) if lines[i][0] == "<" and
                      re.match(r"^ +\d+ ", lines[i][1])), None)
        if first is None or not re.match(r"^  1 +-?\d+ +\d+ +\d+    " + re.escape(start),
                                         lines[first][1]):
            return "after %s: first line %r" % (move, lines[first][1] if first else None)
        at = first
    return None


def test_analysis_follows_the_game():
    with tempfile.TemporaryDirectory(prefix="sorlet-analysis-") as out:
        game = os.path.join(out, "game.pgn")
        with open(game, "w") as f:
            f.write(GAME)
        debug = os.path.join(out, "xboard.debug")
        env = dict(os.environ, HOME=out,
                   PATH="/usr/games" + os.pathsep + os.environ.get("PATH", ""))
        env.pop("XAUTHORITY", None)
        xvfb, display = match.StartXvfb(out, env)
        check(xvfb is not None, "Xvfb did not start")
        env["DISPLAY"] = display
        cmd = ["xboard", "-noGUI", "-saveSettingsOnExit", "false", "-soundProgram", "",
               "-fcp", os.path.abspath(engine.ENGINE), "-fd", out, "-mode", "AnalyzeFile", "-lgf", game,
               "-timeDelay", "1", "-debug", "-nameOfDebugFile", debug]
        check(shutil.which("xboard", path=env["PATH"]) is not None, "xboard is not installed")
        proc = None
        lines = []
        try:
            proc = subprocess.Popen(cmd, cwd=out, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
            deadline = time.time() + 60
            missing = "xboard wrote no debug log"
            while time.time() < deadline and missing:
                time.sleep(0.5)
                if os.path.exists(debug):
                    with open(debug, errors="replace") as f:
                        lines = engine_lines(f.read())
                    missing = follows_the_game(lines)
        finally:
            match.KillGroup(proc)
            match.KillGroup(xvfb)
        check(missing is None, "analysis did not follow the game: %s\n%s" %
              (missing, "\n".join("%s %s" % l for l in lines[-40:])))
        refused = [l for d, l in lines if d == "<" and
                   re.match(r"^(Illegal move|Unknown command|Error|tellusererror)", l)]
        check(not refused, "the engine refused lines: %r" % refused)


if __name__ == "__main__":
    engine.main([test_analysis_follows_the_game])
