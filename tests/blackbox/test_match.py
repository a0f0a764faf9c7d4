"""Short matches under the real interfaces: two games against fairymax with
the xboard program speaking the xboard protocol to the engine (with a
fractional increment), and two against phalanx with xboard -> polyglot ->
engine over UCI. The Debian packages xboard, xvfb, fairymax, phalanx and
polyglot must be installed; without them this test fails. Also checks the
match script's own clock arithmetic and option checks on small fixtures."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
MATCH = os.path.join(SCRIPTS, "match.py")
sys.path.insert(0, SCRIPTS)
import match_clock  # noqa: E402


def play(protocol, opponent, inc):
    with tempfile.TemporaryDirectory(prefix="sorlet-ci-match-") as out:
        run = subprocess.Popen([sys.executable, MATCH, "--protocol", protocol,
                                "--opponent", opponent, "--games", "2",
                                "--tc", "0:03", "--inc", inc, "--odds", "2", "--draw-after", "50",
                                "--timeout", "240", "--out", out, engine.ENGINE],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            report = run.communicate(timeout=280)[0]
        except subprocess.TimeoutExpired:
            # SIGTERM lets the script end xboard and Xvfb by their groups.
            run.terminate()
            report = run.communicate(timeout=30)[0] + "\n(match script overran)"
        if run.returncode != 0 and os.path.exists(os.path.join(out, "xboard.debug")):
            with open(os.path.join(out, "xboard.debug"), errors="replace") as f:
                report += "\n--- end of xboard.debug ---\n" + "".join(f.readlines()[-40:])
    check("missing programs" not in report, report.strip())
    check(run.returncode == 0, "%s match failed:\n%s" % (protocol, report))
    m = re.search(r"result: wins (\d+) draws (\d+) losses (\d+) \(unfinished (\d+)\)", report)
    check(m is not None, "no result line:\n" + report)
    played = sum(int(x) for x in m.groups()[:3])
    check(played == 2 and m.group(4) == "0", "%s: games not finished:\n%s" % (protocol, report))
    check("time losses: Sorlet 0," in report, "%s: time losses:\n%s" % (protocol, report))
    # One clock line per game, with figures inside what the clock allowed.
    clocks = re.findall(r"clock: ([\d.]+) s/move, (-?[\d.]+) s left, used (\d+) %", report)
    check(len(clocks) == 2, "%s: no clock figures per game:\n%s" % (protocol, report))
    for avg, left, share in clocks:
        check(0 < float(avg) < 3 and float(left) > 0 and 0 < int(share) <= 100,
              "%s: clock figures out of range:\n%s" % (protocol, report))
    print(report.strip())


def test_xboard_match():
    play("xboard", "fairymax", "0.5")


def test_uci_match():
    play("uci", "phalanx", "1")


# Three moves of Sorlet as White; xboard's "time" lines in centiseconds.
PGN_BODY = "1. e4 {+0.10/9} e5 {+0.1/8 1.0} 2. Nf3 {+0.2/9 1.5} Nc6 {0.0/8 2.0} " \
           "3. Bb5 {+0.3/9 0.7} a6 {-0.1/7 1.1} {Xboard adjudication: long game} 1/2-1/2"


def test_clock_figures():
    check(match_clock.MoveTimes(PGN_BODY, True) == [None, 1.5, 0.7], "White's move times")
    check(match_clock.MoveTimes(PGN_BODY, False) == [1.0, 2.0, 1.1], "Black's move times")
    # clocks, times, base, inc, mps -> moves, s/move, left, share (None: no figures)
    cases = [
        # increment: used 3.0 + 1.0 + 0.7 of 30 + 3 x 0.5
        ([3000, 2750, 2700], [None, 1.5, 0.7], 30, 0.5, 0, (3, 4.7 / 3, 26.8, 4.7 / 31.5)),
        # two sessions of 2 moves: 30 s added after moves 2 and 4; used 10 + 5 + 5 + 2
        ([3000, 2000, 4500, 4000], [None, 1.0, 1.0, 2.0], 30, 0, 2, (4, 5.5, 68.0, 22 / 60)),
        # the first session not completed: share of its time so far
        ([3000, 2000], [None, 4.0], 30, 0, 40, (2, 7.0, 16.0, 14 / 30)),
        # the flag fell: one "time" line more than moves
        ([3000, 100, 5], [None, 0.9], 30, 0, 0, (2, 14.95, 0.1, 29.9 / 30)),
        # transcript and PGN disagree: no figures
        ([3000], [None, 1.0, 1.0], 30, 0.5, 0, None),
        ([3000, 3100], [None, 1.0], 30, 0, 0, None),
        ([], [], 30, 0, 0, None),
    ]
    for clocks, times, base, inc, mps, want in cases:
        got = match_clock.GameClock(clocks, times, base, inc, mps)
        if want is None:
            check(got is None, "figures from inconsistent data %s: %s" % (clocks, got))
            continue
        check(got is not None, "no figures for %s" % clocks)
        figures = (got["moves"], got["avg"], got["left"], got["share"])
        check(figures[0] == want[0] and all(abs(a - b) < 1e-6 for a, b in zip(figures[1:], want[1:])),
              "clock %s: got %s, want %s" % (clocks, figures, want))
    two = match_clock.GameClock([3000, 2000, 4500, 4000], [None, 1.0, 1.0, 2.0], 30, 0, 2)
    check(two["sessions"] == 2 and abs(two["at_control"] - 15.0) < 1e-6,
          "session control figures: %s" % two)
    with tempfile.TemporaryDirectory() as d:
        debug = os.path.join(d, "xboard.debug")
        with open(debug, "w") as f:
            f.write("100 >first : time 3000\n150 >second: time 900\n200 >first : time 2900\n"
                    "GameEnds(0, (null), 2)\nGameEnds(26, Xboard adjudication: Checkmate, 4)\n"
                    "GameEnds(26, Xboard adjudication: Checkmate, 4)\n300 >first : time 1000\n"
                    "GameEnds(27, White wins on time, 4)\n400 >first : time 500\n")
        check(match_clock.ClockSequences(debug) == [[3000, 2900], [1000]],
              "games in the transcript: %s" % match_clock.ClockSequences(debug))


def test_bad_options():
    # Each is refused before anything starts (exit 2, argparse's message).
    cases = [
        (["--protocol", "uci", "--inc", "0.5"], "whole seconds"),
        (["--protocol", "xboard", "--mps", "40", "--inc", "1"], "choose one"),
        (["--protocol", "xboard", "--tc", "half"], "--tc"),
        (["--protocol", "xboard", "--inc", "-1"], "negative"),
        (["--protocol", "xboard", "--opponent", "gnuchess"], "invalid choice"),
    ]
    for options, text in cases:
        run = subprocess.run([sys.executable, MATCH, *options, engine.ENGINE],
                             capture_output=True, text=True, timeout=30)
        check(run.returncode == 2 and text in run.stderr,
              "%s: status %d, %s" % (options, run.returncode, run.stderr.strip()))


if __name__ == "__main__":
    engine.main([test_clock_figures, test_bad_options, test_xboard_match, test_uci_match])
