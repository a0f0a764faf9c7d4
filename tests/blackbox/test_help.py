"""--help, --version and the help command: the usage says what a new user
needs, both stand alone on the command line, and the command list is the
same in the help text, the README and the man page, in every mode."""
import os
import re
import subprocess

from engine import ENGINE, check, main, run_pipe, run_pty

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
VERSION = re.search(r"project\(Sorlet VERSION (\S+)",
                    open(os.path.join(SOURCE, "CMakeLists.txt")).read()).group(1)


def run(*args):
    out = subprocess.run([ENGINE, *args], stdin=subprocess.DEVNULL, capture_output=True,
                         text=True, timeout=30)
    return out.returncode, out.stdout, out.stderr


def test_help_and_version_options():
    code, out, err = run("--help")
    check(code == 0 and err == "", "--help: %r %r" % (code, err))
    for word in ("-log", "-hash N", "bench", "--version", "xboard", "UCI"):
        check(word in out, "usage lacks %r: %r" % (word, out))
    check("Sorlet 5.5 QX" not in out, "--help started the engine")
    code, out, err = run("--version")
    check(code == 0 and out.startswith("Sorlet %s\n" % VERSION), "--version: %r" % out)
    check("GPL-3.0-or-later" in out, "no licence in %r" % out)


def test_help_and_version_stand_alone():
    for args in (["--help", "extra"], ["extra", "--version"], ["--version", "--help"],
                 ["-log", "--help"]):
        code, out, err = run(*args)
        check(code == 2, "%r: exit %r" % (args, code))
        check("takes no other arguments" in err and "--help" in err, "%r: %r" % (args, err))
        check(out == "", "%r printed %r" % (args, out))
    # Other unknown arguments are still ignored without a word.
    code, out = run_pipe(["fen"], args=["--helpme", "-version", "bogus"])
    check(code == 0 and "w KQkq - 0 1" in out and "bogus" not in out, "ignored: %r" % out)


def commands_in_help(text):
    """First words of the command column of the help lines."""
    found = set()
    for line in text.splitlines():
        m = re.match(r"^  (\S.*?)(?: {2,}|$)", line)
        if m:
            for word in m.group(1).split():
                word = word.rstrip(",")
                if re.fullmatch(r"[a-z?]+", word):
                    found.add(word)
    return found


def commands_in_readme():
    text = open(os.path.join(SOURCE, "README.md")).read()
    table = text.split("## At a console", 1)[1].split("\n## ", 1)[0]
    found = set()
    for row in re.findall(r"^\| (`.*?) \|", table, re.M):
        row = re.sub(r"\(`[^`]*`\)", "", row)
        found.update(t.split()[0] for t in re.findall(r"`([^`]+)`", row))
    return found


def man_lacks(keywords):
    """The keywords that no item of the man page's command list sets in bold."""
    text = open(os.path.join(SOURCE, "doc", "sorlet.6.in")).read()
    section = text.split(".SH COMMANDS", 1)[1].split(".SH ", 1)[0]
    items = "\n".join(re.findall(r"^\.TP\n(\.B.*)$", section, re.M))
    return {k for k in keywords
            if not re.search(r'(^\.B[IR]? |" )%s( |$)' % re.escape(k), items, re.M)}


def test_help_lists_the_commands_everywhere():
    code, out = run_pipe(["help", "xboard", "help", "uci", "help"])
    check(code == 0, "exit %r" % code)
    listing = out.split("Commands (", 1)[1].split("\n\n", 1)[0]
    check(out.count(listing) == 3, "help differs between the forms")
    check("Unknown command" not in out, "help unknown: %r" % out[:300])
    code, tty = run_pty(["help", "quit"])
    check(listing.replace("\n", "\r\n") in tty.decode("latin-1"), "no help on a terminal")
    listed = commands_in_help(listing)
    for keyword in ("new", "go", "analyze", "epdtest", "bench", "help", "quit", "st", "perft"):
        check(keyword in listed, "help lacks %s: %r" % (keyword, sorted(listed)))
    check(commands_in_readme() == listed,
          "README and help differ: %r" % (commands_in_readme() ^ listed))
    check(not man_lacks(listed), "man page lacks %r" % man_lacks(listed))
    check(all(len(l) <= 80 for l in listing.splitlines()), "help wider than 80 columns")


if __name__ == "__main__":
    main([test_help_and_version_options, test_help_and_version_stand_alone,
          test_help_lists_the_commands_everywhere])
