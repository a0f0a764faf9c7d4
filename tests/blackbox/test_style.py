"""The Style option in each of its forms: UCI setoption, xboard option, the
console command and -style on the command line all pick the same search;
bad values are refused with a message and change nothing; a change during a
search holds from the next search. The styles are told apart by the node
counts of a fixed-depth search, which are deterministic."""
import re
import subprocess

from engine import ENGINE, Session, check, main

FEN = "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 0 14"


def transcript(lines, args=()):
    """Sends the lines; "WAIT" waits for the answer of the search before it.
    Returns the output and the node counts of every depth-7 report."""
    s = Session(args=args)
    try:
        out = ""
        for line in lines:
            if line == "WAIT":
                out += s.expect("bestmove ", timeout=60)
            else:
                s.send(line)
        s.send("quit")
        check(s.close() == 0, "exit status")
        out += s.buffer.decode("latin-1")
    finally:
        s.kill()
    return out, [int(n) for n in re.findall(r"^info multipv 1 depth 7 .*?nodes (\d+)", out, re.M)]


def uci_nodes(lines, args=()):
    """A UCI search to depth 7 after the lines."""
    return transcript(["uci"] + lines + ["position fen " + FEN, "go depth 7", "WAIT"], args)


def test_every_form_picks_the_same_style():
    _, classic = uci_nodes([])
    _, modern = uci_nodes(["setoption name Style value modern"])
    check(len(classic) == 1 and len(modern) == 1, "searches: %r %r" % (classic, modern))
    check(classic != modern, "both styles searched %r nodes" % classic)
    # Names of options and values are not case-sensitive under UCI.
    check(uci_nodes(["setoption name style value Modern"])[1] == modern, "case")
    check(uci_nodes([], args=["-style", "modern"])[1] == modern, "-style modern")
    check(uci_nodes(["setoption name Style value classic"], args=["-style", "modern"])[1] ==
          classic, "back to classic")
    # The console command and xboard's option, seen through the same search.
    out, nodes = transcript(["style", "style modern", "style", "uci",
                             "position fen " + FEN, "go depth 7", "WAIT"])
    check("style classic\n" in out and "style modern\n" in out, "style shown: %r" % out[:400])
    check(nodes == modern, "console")
    out, nodes = transcript(["xboard", "protover 2", "option Style=modern", "uci",
                             "position fen " + FEN, "go depth 7", "WAIT"])
    check('option="Style -combo *classic /// modern"' in out, "no feature: %r" % out[:400])
    check(nodes == modern, "xboard")


def test_bad_values_are_refused_and_change_nothing():
    _, classic = uci_nodes([])
    _, modern = uci_nodes(["setoption name Style value modern"])
    for bad in ("setoption name Style value nonsense", "setoption name Style value",
                "setoption name Style value modernist", "setoption name Style"):
        out, nodes = uci_nodes(["setoption name Style value modern", bad])
        check(nodes == modern, "%r changed the style" % bad)
        check(re.search(r"^info string Bad value '\w*' for Style: Style takes one of classic modern$",
                        out, re.M), "%r: no refusal in %r" % (bad, out[-600:]))
    out, nodes = transcript(["xboard", "option Style=fast", "option Other=1", "uci",
                             "position fen " + FEN, "go depth 7", "WAIT"])
    check("Error (Style takes one of classic modern): option Style=fast\n" in out,
          "xboard refusal: %r" % out[:600])
    # An option the engine never offered: the protocol's error line alone.
    check("Error (unknown option): option Other=1\n" in out, "xboard unknown: %r" % out[:600])
    check(nodes == classic, "xboard bad")
    out, _ = transcript(["style fast", "style"])
    check("Bad value 'fast' for Style: Style takes one of classic modern\nstyle classic\n" in out,
          "console refusal: %r" % out[-300:])
    for args in (["-style", "fast"], ["-style"], ["-style", "modern", "-style", "x"]):
        out = subprocess.run([ENGINE, *args], stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=30, text=True)
        check(out.returncode == 2 and "Style takes one of classic modern" in out.stderr,
              "%r: %r %r" % (args, out.returncode, out.stderr))
        check("Sorlet 5.5 QX" not in out.stdout, "%r started anyway" % args)


def test_a_change_during_a_search_holds_from_the_next():
    _, classic = uci_nodes([])
    _, modern = uci_nodes(["setoption name Style value modern"])
    # The option arrives while the first search runs (or just after it):
    # either way that search stays classic and the next one, on cleared
    # tables, is modern.
    out, nodes = transcript(["uci", "position fen " + FEN, "go depth 7",
                             "setoption name Style value modern", "WAIT", "ucinewgame", "position fen " + FEN,
                             "go depth 7", "WAIT"])
    check(nodes == classic + modern, "searches %r, classic %r, modern %r" % (nodes, classic, modern))
    # A bad value during a search is refused there too.
    out, nodes = transcript(["uci", "position fen " + FEN, "go depth 7",
                             "setoption name Style value nonsense", "WAIT", "ucinewgame", "position fen " + FEN,
                             "go depth 7", "WAIT"])
    check(nodes == classic + classic and "info string Bad value 'nonsense' for Style" in out,
          "bad value during a search: %r" % nodes)


if __name__ == "__main__":
    main([test_every_form_picks_the_same_style, test_bad_values_are_refused_and_change_nothing,
          test_a_change_during_a_search_holds_from_the_next])
