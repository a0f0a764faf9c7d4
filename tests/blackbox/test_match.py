"""Short matches under the real interfaces: two games against fairymax with
the xboard program speaking the xboard protocol to the engine, and two with
xboard -> polyglot -> engine over UCI. The Debian packages xboard, xvfb,
fairymax and polyglot must be installed; without them this test fails."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

MATCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "match.py")


def play(protocol):
    with tempfile.TemporaryDirectory(prefix="sorlet-ci-match-") as out:
        run = subprocess.Popen([sys.executable, MATCH, "--protocol", protocol, "--games", "2",
                                "--tc", "0:03", "--inc", "1", "--odds", "2", "--draw-after", "50",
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
    print(report.strip())


def test_xboard_match():
    play("xboard")


def test_uci_match():
    play("uci")


if __name__ == "__main__":
    engine.main([test_xboard_match, test_uci_match])
