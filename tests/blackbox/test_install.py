"""Installing into a prefix: the programs, the man page, the documentation
and xboard's engine-list file land where Debian's engines put theirs, the
installed programs run, the man page renders without warnings, and a prefix
that cannot be created fails with a message. The top-level Makefile builds
an engine that prints the signature.
Needs SORLET_CMAKE, SORLET_BUILD and SORLET_GROFF (or: test_install.py ENGINE CMAKE
BUILD_DIR GROFF)."""
import os
import re
import shlex
import shutil
import subprocess
import sys

import engine
from engine import check, main, temp_dir

CMAKE, BUILD, GROFF = (os.environ.get(k) for k in ("SORLET_CMAKE", "SORLET_BUILD", "SORLET_GROFF"))
if not CMAKE:
    CMAKE, BUILD, GROFF = sys.argv[2:5]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
VERSION = re.search(r"project\(Sorlet VERSION (\S+)",
                    open(os.path.join(SOURCE, "CMakeLists.txt")).read()).group(1)
FILES = ["bin/sorlet", "bin/sorlet_rt", "share/man/man6/sorlet.6",
         "share/doc/sorlet/README.md", "share/doc/sorlet/LICENSE",
         "share/doc/sorlet/doc/protocols.md", "share/doc/sorlet/doc/testing.md",
         "share/doc/sorlet/doc/speed.md", "share/doc/sorlet/doc/development.md",
         "share/doc/sorlet/examples/tactics.epd", "share/games/plugins/xboard/sorlet.eng",
         "share/games/plugins/xboard/sorlet-modern.eng"]
# xboard's engine-list entries: the file, the style its command plays.
ENTRIES = [("sorlet.eng", "classic"), ("sorlet-modern.eng", "modern")]


def install(prefix):
    return subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix],
                          capture_output=True, text=True, timeout=60)


def run(args):
    return subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=60)


def test_install_puts_every_file_in_place_and_the_programs_run():
    with temp_dir() as d:
        prefix = os.path.join(d, "usr")
        done = install(prefix)
        check(done.returncode == 0, "install failed: %s" % done.stderr)
        for f in FILES:
            check(os.path.isfile(os.path.join(prefix, f)), "%s not installed" % f)
        for program in ("sorlet", "sorlet_rt"):
            path = os.path.join(prefix, "bin", program)
            check(os.access(path, os.X_OK), "%s is not executable" % program)
            version = run([path, "--version"])
            check(version.returncode == 0 and version.stdout.startswith("Sorlet %s\n" % VERSION),
                  "%s --version: %r" % (program, version.stdout))
            # The example of the documentation works on the installed copy.
            epd = os.path.join(prefix, "share/doc/sorlet/examples/tactics.epd")
            engine.ENGINE = path
            session = engine.Session()
            try:
                session.send("fen")
                session.expect("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n")
                # The input stays open: its end would end the engine mid-search.
                session.send("epdtest %s 0.02 1" % epd)
                session.expect("Score: ", timeout=30)
                session.expect(" / 20\n", timeout=30)
                check(session.close() == 0, "%s did not exit with 0" % program)
            finally:
                session.kill()
        # The README's links to the notes in doc/ hold in the installed copy.
        for f in [f for f in FILES if f.endswith(".md")]:
            for link in re.findall(r"\]\(([^)#:]+)\)", open(os.path.join(prefix, f)).read()):
                target = os.path.join(os.path.dirname(os.path.join(prefix, f)), link)
                check(os.path.isfile(target), "%s links to a missing %s" % (f, link))
        # xboard's engine-list format: its header line, the command, the
        # variants. The command, run as xboard runs it, plays its style and
        # offers it as the choice in force.
        for name, style in ENTRIES:
            eng = open(os.path.join(prefix, "share/games/plugins/xboard", name)).read()
            command = "sorlet -style " + style
            check(eng.splitlines() == ["plugin spec 0.0", command, "chess"],
                  "%s: %r" % (name, eng))
            words = shlex.split(command)
            shown = subprocess.run([os.path.join(prefix, "bin", words[0])] + words[1:],
                                   input="xboard\nprotover 2\nuci\nquit\n", capture_output=True,
                                   text=True, timeout=60).stdout
            check("option name Style type combo default %s " % style in shown and
                  re.search(r'option="Style -combo [^"]*\*%s\b' % style, shown),
                  "%s: %r" % (name, shown[-900:]))


def test_man_page_renders_without_warnings():
    with temp_dir() as d:
        check(install(d).returncode == 0, "install failed")
        page = os.path.join(d, "share/man/man6/sorlet.6")
        shown = subprocess.run([GROFF, "-man", "-Tutf8", "-ww", page], capture_output=True,
                               timeout=60)
        check(shown.returncode == 0 and shown.stderr == b"", "groff: %r" % shown.stderr)
        text = re.sub(r".\x08", "", shown.stdout.decode("utf-8"))
        for section in ("NAME", "SYNOPSIS", "OPTIONS", "COMMANDS", "PROTOCOLS", "FILES",
                        "EXAMPLES"):
            check(re.search(r"^%s$" % section, text, re.M), "no %s section" % section)
        check("Sorlet %s" % VERSION in text, "man page lacks the version")
        # The paths it names are those of this install (read in the source:
        # the rendering may break a long path).
        source = open(page).read()
        example = os.path.join(d, "share/doc/sorlet/examples/tactics.epd")
        check(("\n.B epdtest %s 0.5\n" % example) in source and os.path.isfile(example),
              "man page example: %r" % re.findall(r"epdtest \S+", source))
        for name, _ in ENTRIES:
            eng = os.path.join(d, "share/games/plugins/xboard", name)
            check(("\n.I %s\n" % eng) in source and os.path.isfile(eng),
                  "man page lacks the engine-list path %s" % eng)
        check("@" not in source, "placeholder left in the man page")


def git(repo, *args):
    return subprocess.run(["git", "-C", repo, "-c", "user.name=t", "-c", "user.email=t@t", *args],
                          capture_output=True, text=True, timeout=60)


def test_make_builds_the_engine_for_testers():
    # A distributed tester's build: "make EXE=NAME" in a checkout, then
    # "NAME bench"; the checkout stays clean whatever NAME is.
    with temp_dir() as d:
        repo = os.path.join(d, "src")
        shutil.copytree(SOURCE, repo, ignore=lambda at, names: [
            n for n in names if n in (".git", "__pycache__") or
            (os.path.samefile(at, SOURCE) and n.startswith("build"))])
        for args in (["init", "-q"], ["add", "-A"], ["commit", "-qm", "checkout"]):
            done = git(repo, *args)
            check(done.returncode == 0, "git %r: %s" % (args, done.stderr))
        build = os.path.join(d, "build")
        for name in ("sorlet-under-test", "sorlet"):
            made = subprocess.run(["make", "-C", repo, "EXE=" + name, "BUILD_DIR=" + build,
                                   "JOBS=4"], capture_output=True, text=True, timeout=600)
            check(made.returncode == 0, "make failed: %s" % made.stderr[-2000:])
            status = git(repo, "status", "--porcelain").stdout
            check(status == "", "make EXE=%s left %r for git" % (name, status))
        bench = subprocess.run([os.path.join(repo, "sorlet-under-test"), "bench"],
                               stdin=subprocess.DEVNULL, capture_output=True, text=True,
                               timeout=300)
        expected = open(os.path.join(SOURCE, "bench", "signature.txt")).read().split()[0]
        check(bench.returncode == 0 and ("\nNodes searched  : %s\n" % expected) in bench.stdout,
              "bench of the make build: %r" % bench.stdout[-300:])


def test_unwritable_prefix_fails_with_a_message():
    with temp_dir() as d:
        # Not even root can make a directory below a plain file.
        blocker = os.path.join(d, "file")
        open(blocker, "w").close()
        done = install(os.path.join(blocker, "usr"))
        check(done.returncode != 0, "install into an impossible prefix succeeded")
        check(blocker in done.stderr, "no message naming the prefix: %r" % done.stderr)


if __name__ == "__main__":
    main([test_install_puts_every_file_in_place_and_the_programs_run,
          test_man_page_renders_without_warnings, test_make_builds_the_engine_for_testers,
          test_unwritable_prefix_fails_with_a_message])
