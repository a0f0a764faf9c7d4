"""Analysis under the real xboard program: xboard loads a short game in its
"Analyze File" mode, starts the engine's analysis and plays the game's moves
one a second while the engine analyses. xboard's debug transcript must show
that after each move the engine's thinking starts again at depth 1 from the
new position (the move number and side in front of its line say which
position it analyses).
The Debian packages xboard and xvfb must be installed; without them this
test fails."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import match  # noqa: E402

# A capture, a check-free castling and a move by each side in front of the
# engine's line after every step.
GAME = """[Event "analysis"]
[Site "here"]
[Date "2026.12.24"]
[Round "1"]
[White "w"]
[Black "b"]
[Result "*"]

1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxc6 dxc6 5. O-O *
"""
PLIES = 9
BOUND = 45  # seconds for the whole run; the game takes about PLIES + 3

MOVE_SENT = re.compile(r"^\d+ >first : ([a-h][1-8][a-h][1-8][qrbn]?)\s*$")
THINKING = re.compile(r"^\d+ <first :\s+(\d+)\s+-?\d+\s+\d+\s+\d+\s+(.*)$")


def Prefix(ply):
    """How the engine's line begins in the position after ply half-moves."""
    return f"{ply // 2 + 1}. " + ("... " if ply % 2 else "")


def RunXboard(out):
    path = match.GAME_PATH + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")
    for prog in ("xboard", "Xvfb"):
        check(shutil.which(prog, path=path) is not None,
              f"{prog} not found: install the Debian packages xboard and xvfb")
    home = os.path.join(out, "home")
    os.makedirs(home)
    pgn = os.path.join(out, "game.pgn")
    with open(pgn, "w") as f:
        f.write(GAME)
    debug = os.path.join(out, "xboard.debug")
    env = dict(os.environ, PATH=path, HOME=home)
    env.pop("XAUTHORITY", None)
    xvfb, display = match.StartXvfb(out, env)
    check(xvfb is not None, "Xvfb did not start")
    env["DISPLAY"] = display
    # The mode needs xboard's board window (on the private display); the
    # analysis steps through the loaded game, one move per timeDelay.
    cmd = ["xboard", "-saveSettingsOnExit", "false", "-soundProgram", "",
           "-fcp", os.path.abspath(engine.ENGINE), "-fd", out,
           "-lgf", pgn, "-mode", "AnalyzeFile", "-timeDelay", "1",
           "-debug", "-nameOfDebugFile", debug]
    proc = None
    try:
        with open(os.path.join(out, "xboard.out"), "w") as xout:
            proc = subprocess.Popen(cmd, cwd=out, env=env, stdin=subprocess.DEVNULL,
                                    stdout=xout, stderr=subprocess.STDOUT,
                                    start_new_session=True)
            # xboard sends "exit" when it has stepped through the whole game.
            deadline = time.monotonic() + BOUND
            done = False
            while not done and time.monotonic() < deadline and proc.poll() is None:
                time.sleep(0.5)
                if os.path.exists(debug):
                    with open(debug, errors="replace") as f:
                        done = any(re.match(r"\d+ >first : exit\s*$", l) for l in f)
    finally:
        match.KillGroup(proc)
        match.KillGroup(xvfb)
    check(os.path.exists(debug), "xboard wrote no debug log")
    with open(debug, errors="replace") as f:
        return done, f.read().splitlines()


def Segments(lines):
    """(ply, thinking lines) for each position of the analysis, in order."""
    segments = []
    ply = 0
    analysing = False
    current = None
    for line in lines:
        if re.match(r"\d+ >first : new\s*$", line):
            ply, analysing, current = 0, False, None
            continue
        if re.match(r"\d+ >first : analyze\s*$", line):
            analysing = True
            current = (ply, [])
            segments.append(current)
            continue
        if re.match(r"\d+ >first : exit\s*$", line):
            analysing = False
            continue
        m = MOVE_SENT.match(line)
        if m:
            ply += 1
            if analysing:
                current = (ply, [])
                segments.append(current)
            continue
        t = THINKING.match(line)
        if t and analysing:
            current[1].append((int(t.group(1)), t.group(2)))
    return segments


def test_analysis_follows_the_moves():
    with tempfile.TemporaryDirectory(prefix="sorlet-ci-xbgui-") as out:
        done, lines = RunXboard(out)
    tail = "\n".join(lines[-25:])
    segments = Segments(lines)
    check(segments, "xboard never started an analysis; end of its log:\n" + tail)
    check(done, f"xboard did not finish stepping through the game within {BOUND} s; "
          "end of its log:\n" + tail)
    check(segments[-1][0] == PLIES,
          f"xboard sent {segments[-1][0]} of the game's {PLIES} moves:\n" + tail)
    check(len(segments) >= 5, f"only {len(segments)} positions were analysed")
    last = None
    for ply, thinking in segments:
        want = Prefix(ply)
        check(thinking, f"after ply {ply} the engine printed no thinking line in a second "
              f"(a fresh analysis starts with depth 1 at once; lines should begin \"{want}\"); "
              f"its last line was for another position: {last}")
        last = thinking[-1]
        # Lines of the previous position may still arrive before the engine
        # reads the move; from its first line on the new position, every line
        # belongs to it, starting at depth 1.
        first = next((i for i, (_, pv) in enumerate(thinking) if pv.startswith(want)), None)
        check(first is not None,
              f"after ply {ply} the engine never analysed the new position (lines should "
              f"begin \"{want}\"); it showed: {[pv for _, pv in thinking[:4]]}")
        stale = thinking[:first]
        check(all(pv.startswith(Prefix(ply - 1)) for _, pv in stale) and len(stale) <= 2,
              f"after ply {ply}, lines of another position came first: {stale}")
        fresh = thinking[first:]
        check(fresh[0][0] == 1,
              f"after ply {ply} the analysis did not restart at depth 1: {fresh[0]}")
        check(all(pv.startswith(want) for _, pv in fresh),
              f"after ply {ply}, lines for another position: "
              f"{[pv for _, pv in fresh if not pv.startswith(want)]}")
        depths = [d for d, _ in fresh]
        check(depths == sorted(depths), f"after ply {ply}, depths went back: {depths}")


if __name__ == "__main__":
    engine.main([test_analysis_follows_the_moves])
