"""The engine-list lines the README gives for xboard, under the real xboard
program: each entry, started by its name ("xboard -fe NAME"), runs the style
it names, and the engine offers that style as the choice in force. xboard
runs on a private Xvfb display; without xboard and Xvfb this test fails."""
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

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
# The name of each entry and the style it must play.
STYLES = {"Sorlet": "classic", "Sorlet modern": "modern"}


def readme_entries():
    """The indented engine-list lines of the README: '"NAME" -fcp COMMAND'."""
    return re.findall(r'^    ("Sorlet[^"]*" -fcp .+)$', open(README).read(), re.M)


def features_under_xboard(names, nick, out, env):
    log = os.path.join(out, "xboard-%s.debug" % nick.replace(" ", "-"))
    cmd = ["xboard", "-saveSettingsOnExit", "false", "-soundProgram", "",
           "-firstChessProgramNames", names, "-fe", nick, "-fd", out,
           "-debug", "-nameOfDebugFile", log]
    proc = subprocess.Popen(cmd, cwd=out, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        deadline = time.time() + 20
        while time.time() < deadline:
            text = open(log, errors="replace").read() if os.path.exists(log) else ""
            started = re.findall(r"^StartChildProcess \(dir=\"[^\"]*\"\) (.*)$", text, re.M)
            feature = re.findall(r"^\d+ <first : (feature .*done=1)$", text, re.M)
            if feature:
                return started, feature[0]
            time.sleep(0.2)
        raise AssertionError("xboard never showed the engine's features for %r:\n%s" %
                             (nick, text[-1500:]))
    finally:
        match.KillGroup(proc)


def test_each_entry_plays_the_style_it_names():
    entries = readme_entries()
    check([re.match(r'"([^"]+)"', e).group(1) for e in entries] == list(STYLES),
          "README's engine-list lines: %r" % entries)
    with tempfile.TemporaryDirectory(prefix="sorlet-enginelist-") as out:
        # "sorlet" on the PATH is the program under test.
        bin_dir = os.path.join(out, "bin")
        os.mkdir(bin_dir)
        os.symlink(os.path.abspath(engine.ENGINE), os.path.join(bin_dir, "sorlet"))
        env = dict(os.environ, HOME=out,
                   PATH=os.pathsep.join([bin_dir, "/usr/games", os.environ.get("PATH", "")]))
        env.pop("XAUTHORITY", None)
        check(shutil.which("xboard", path=env["PATH"]) is not None, "xboard is not installed")
        xvfb, display = match.StartXvfb(out, env)
        check(xvfb is not None, "Xvfb did not start")
        env["DISPLAY"] = display
        try:
            names = "".join(e + "\n" for e in entries)
            for nick, style in STYLES.items():
                started, feature = features_under_xboard(names, nick, out, env)
                check(started and started[-1].split()[0] == "sorlet",
                      "%s: started %r" % (nick, started))
                combo = re.search(r'option="Style -combo ([^"]*)"', feature)
                check(combo and "*" + style in combo.group(1).split(),
                      "%s: %r" % (nick, feature))
        finally:
            match.KillGroup(xvfb)
