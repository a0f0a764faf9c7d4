"""The option table in every form: each row is listed by "uci" and (where
xboard has no command of its own for it) by xboard's features, and is set
by "setoption", xboard's "option", the console and "-option" on the command
line; bad values and unknown names are refused in one line and change
nothing; an option that cannot change during a search waits for its end."""
import glob
import os
import re
import subprocess
import time

from engine import ENGINE, Session, check, main

# The tree's net, loaded from its file: EvalFile then offers the path.
NET = os.path.abspath(glob.glob(os.path.join(os.path.dirname(__file__), "..", "..", "nets", "*.nnue"))[0])
FEN = "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 0 14"
ROWS = [
    "option name Hash type spin default 32 min 1 max 32768",
    "option name MultiPV type spin default 1 min 1 max 128",
    "option name Style type combo default classic var classic var modern",
    "option name Use NNUE type check default true",
    "option name EvalFile type string default <default>",
    "option name Threads type spin default 1 min 1 max %d" % max(64, os.cpu_count() or 1),
    "option name Move Overhead type spin default 10 min 0 max 5000",
    "option name Clear Hash type button",
    "option name Ponder type check default false",
    "option name UCI_Chess960 type check default false",
    "option name UCI_LimitStrength type check default false",
    "option name UCI_Elo type spin default 1350 min 1350 max 2850",
]
XBOARD = ['option="Style -combo *classic /// modern"', 'option="Use NNUE -check 1"',
          'option="EvalFile -file <default>"', 'option="Move Overhead -spin 10 0 5000"',
          'option="Clear Hash -button"', 'option="UCI_LimitStrength -check 0"',
          'option="UCI_Elo -spin 1350 1350 2850"']


def run(lines, args=(), until=None, timeout=60):
    """Sends the lines (after "uci"); "WAIT" waits for the bestmove of the
    search before it. Returns the output."""
    s = Session(args=args)
    try:
        out = ""
        for line in lines:
            if line == "WAIT":
                out += s.expect("bestmove ", timeout=timeout)
            elif isinstance(line, float):
                time.sleep(line)
            else:
                s.send(line)
        s.send("quit")
        check(s.close() == 0, "exit status")
        out += s.buffer.decode("latin-1")
    finally:
        s.kill()
    return out


def depth_nodes(out, depth=7):
    return [int(n) for n in re.findall(r"^info multipv 1 depth %d .*?nodes (\d+)" % depth, out, re.M)]


def test_every_row_is_offered():
    out = run(["uci"])
    check("\n".join(ROWS) + "\nuciok\n" in out, "uci: %r" % out[-700:])
    out = run(["xboard", "protover 2"])
    feature = [l for l in out.split("\n") if l.startswith("feature ")]
    check(len(feature) == 1 and " ".join(XBOARD) + " done=1" in feature[0], "features: %r" % feature)


def uci_rows(out):
    """The option rows of the last answer to "uci"."""
    return re.findall(r"^option name .*$", out.split("uciok")[-2], re.M)


def test_every_row_offers_the_value_in_force():
    # Each row's default is what the engine now uses, however it was set:
    # the command line, setoption, or xboard's commands of its own.
    changed = [
        "option name Hash type spin default 16 min 1 max 32768",
        "option name MultiPV type spin default 3 min 1 max 128",
        "option name Style type combo default modern var classic var modern",
        "option name Use NNUE type check default false",
        "option name EvalFile type string default " + NET,
        "option name Threads type spin default 2 min 1 max %d" % max(64, os.cpu_count() or 1),
        "option name Move Overhead type spin default 50 min 0 max 5000",
        "option name Clear Hash type button",
        "option name Ponder type check default true",
        "option name UCI_Chess960 type check default true",
        "option name UCI_LimitStrength type check default true",
        "option name UCI_Elo type spin default 2000 min 1350 max 2850",
    ]
    settings = [("Hash", "16"), ("MultiPV", "3"), ("Style", "modern"), ("Use NNUE", "false"),
                ("EvalFile", NET), ("Threads", "2"),
                ("Move Overhead", "50"), ("Ponder", "true"), ("UCI_Chess960", "true"),
                ("UCI_LimitStrength", "true"), ("UCI_Elo", "2000")]
    args = [w for name, value in settings for w in ("-option", "%s=%s" % (name, value))]
    for how, lines, argv in [
            ("command line", ["uci"], args),
            ("-style and -hash", ["uci"] + ["setoption name %s value %s" % s for s in settings
                                            if s[0] not in ("Hash", "Style")] + ["uci"],
             ["-style", "modern", "-hash", "16"]),
            ("setoption", ["uci"] + ["setoption name %s value %s" % s for s in settings] + ["uci"],
             []),
            ("xboard", ["xboard", "memory 16", "cores 2", "hard", "variant fischerandom",
                        "option Style=modern", "option Move Overhead=50", "option MultiPV=3",
                        "option Use NNUE=0", "option EvalFile=" + NET,
                        "option UCI_LimitStrength=1", "option UCI_Elo=2000", "uci"], [])]:
        rows = uci_rows(run(lines, args=argv))
        check(rows == changed, "%s: %r" % (how, rows))
    # xboard's features carry them too: the combo marks the choice in force.
    out = run(["xboard", "protover 2"], args=["-style", "modern", "-option", "Move Overhead=50"])
    check('option="Style -combo classic /// *modern" option="Use NNUE -check 1" option="EvalFile'
          ' -file <default>" option="Move Overhead -spin 50 0 5000"' in out,
          "features: %r" % out[-500:])
    out = run(["xboard", "protover 2"], args=["-option", "Use NNUE=false", "-option", "EvalFile=" + NET])
    check('option="Use NNUE -check 0" option="EvalFile -file %s"' % NET in out, "features: %r" % out[-500:])
    out = run(["xboard", "protover 2"], args=["-option", "UCI_LimitStrength=true", "-option", "UCI_Elo=2000"])
    check('option="UCI_LimitStrength -check 1" option="UCI_Elo -spin 2000 1350 2850"' in out,
          "features: %r" % out[-500:])


def test_the_defaults_sent_back_change_nothing():
    # A GUI that sends every shown default back keeps the engine as started.
    search = ["position fen " + FEN, "go depth 7", "WAIT"]
    for argv in (["-style", "modern"], ["-option", "MultiPV=2"], [],
                 ["-style", "modern", "-option", "Use NNUE=false", "-option", "EvalFile=" + NET]):
        rows = uci_rows(run(["uci"], args=argv))
        back = []
        for row in rows:
            m = re.match(r"option name (.+?) type (\w+)(?: default (\S+))?", row)
            if m.group(2) != "button":
                back.append("setoption name %s value %s" % (m.group(1), m.group(3)))
        check(len(back) == len(rows) - 1, "%r: rows %r" % (argv, rows))
        alone = run(["uci"] + search, args=argv)
        sent = run(["uci"] + back + ["uci"] + search, args=argv)
        check(uci_rows(sent) == rows, "%r: the defaults moved: %r" % (argv, uci_rows(sent)))
        lines = r"^info multipv (\d) depth 7 .*?nodes (\d+)"
        check(re.findall(lines, sent, re.M) == re.findall(lines, alone, re.M) != [],
              "%r: the search changed" % argv)


def test_each_row_in_each_form():
    search = ["position fen " + FEN, "go depth 7", "WAIT"]
    # MultiPV: the number of lines of an iteration, in every form.
    for form in (["setoption name multipv value 3"], ["xboard", "option MultiPV=3", "uci"],
                 ["option multipv=3"]):
        out = run(form + search)
        lines = re.findall(r"^info multipv (\d) depth 7 ", out, re.M)
        check(lines == ["1", "2", "3"], "%r: %r" % (form, lines))
    out = run(["uci"] + search, args=["-option", "MultiPV=2"])
    check(re.findall(r"^info multipv (\d) depth 7 ", out, re.M) == ["1", "2"], "-option MultiPV")
    # Style: the node count of the search.
    classic = depth_nodes(run(search))
    modern = depth_nodes(run(["setoption name Style value modern"] + search))
    check(classic != modern, "styles alike")
    check(depth_nodes(run(search, args=["-option", "style=MODERN"])) == modern, "-option Style")
    check(depth_nodes(run(["xboard", "option Style=modern", "uci"] + search)) == modern, "xboard")
    # Clear Hash: the second search finds the first one's table unless it is cleared.
    again = run(search + search)
    cleared = run(search + ["setoption name Clear Hash"] + search)
    check(depth_nodes(cleared) == classic * 2, "cleared: %r, fresh %r" % (depth_nodes(cleared), classic))
    check(depth_nodes(again)[1] != classic[0], "the table kept nothing: %r" % depth_nodes(again))
    xcleared = run(search + ["xboard", "option Clear Hash", "uci"] + search)
    check(depth_nodes(xcleared) == classic * 2, "xboard clear: %r" % depth_nodes(xcleared))
    # Hash: the size lines at the console form, the size offered after it.
    out = run(["xboard", "setoption name Hash value 2", "uci"])
    check("main hash:    83012 nodes" in out and "option name Hash type spin default 2 " in out,
          "hash: %r" % out[-900:])


STRENGTH_SEARCH = ["setoption name Style value modern", "position fen " + FEN, "go nodes 1000000",
                   "WAIT"]


def last_iteration(out):
    """Depth and nodes of the last iteration a search reported."""
    rows = re.findall(r"^info multipv 1 depth (\d+) .*?nodes (\d+)", out, re.M)
    return tuple(int(v) for v in rows[-1]) if rows else None


def test_strength_rows_in_each_form():
    # A game search at a limited strength stops at the level's depth or
    # nodes: the last iteration tells the level in force. The levels play
    # the modern style; without them it searches far more nodes.
    search = STRENGTH_SEARCH
    full = last_iteration(run(["uci"] + search))
    low = last_iteration(run(["uci", "setoption name UCI_LimitStrength value true"] + search))
    mid = last_iteration(run(["uci", "setoption name uci_limitstrength value TRUE",
                              "setoption name UCI_Elo value 2100"] + search))
    check(low[0] < mid[0] and mid[1] < full[1], "full %r, 1350 %r, 2100 %r" % (full, low, mid))
    forms = [
        (["uci", "option UCI_LimitStrength=true", "option UCI_Elo=2100"], [], mid),
        # xboard sends a check as 1 or 0.
        (["xboard", "protover 2", "option UCI_LimitStrength=1", "option UCI_Elo=2100", "uci"], [], mid),
        (["xboard", "option UCI_LimitStrength=1", "option UCI_LimitStrength=0", "uci"], [], full),
        (["uci"], ["-option", "UCI_LimitStrength=true", "-option", "UCI_Elo=2100"], mid),
        (["uci"], ["-option", "UCI_LimitStrength=true"], low),
        (["uci", "setoption name UCI_LimitStrength value false"],
         ["-option", "UCI_LimitStrength=true"], full),
        # Without the limit the level changes nothing.
        (["uci", "setoption name UCI_Elo value 2100"], [], full),
    ]
    for lines, args, want in forms:
        got = last_iteration(run(lines + search, args=args))
        check(got == want, "%r %r: %r, not %r" % (lines, args, got, want))


def test_bad_strength_values_leave_the_level_as_it_was():
    set_mid = ["uci", "setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 2100"]
    search = STRENGTH_SEARCH
    mid = last_iteration(run(set_mid + search))
    takes = "UCI_Elo takes a number from 1350 to 2850"
    cases = [
        ("setoption name UCI_Elo value 1349", "info string Bad value '1349' for UCI_Elo: " + takes),
        ("setoption name UCI_Elo value 2851", "info string Bad value '2851' for UCI_Elo: " + takes),
        ("setoption name UCI_Elo value 99999999999", "info string Bad value '99999999999' for UCI_Elo"),
        ("setoption name UCI_Elo value 1800.5", "info string Bad value '1800.5' for UCI_Elo"),
        ("setoption name UCI_Elo", "info string Bad value '' for UCI_Elo"),
        ("setoption name UCI_LimitStrength value maybe",
         "info string Bad value 'maybe' for UCI_LimitStrength: UCI_LimitStrength takes true or false"),
        ("setoption name UCI_LimitStrength value 2", "info string Bad value '2' for UCI_LimitStrength"),
        ("setoption name UCI_LimitStrength", "info string Bad value '' for UCI_LimitStrength"),
    ]
    for line, said in cases:
        out = run(set_mid + [line] + search)
        check(out.count(said) == 1 and out.count("info string") == 1, "%r: %r" % (line, out[-600:]))
        check(last_iteration(out) == mid, "%r changed the level: %r, not %r" % (line, last_iteration(out), mid))
    out = run(["xboard", "protover 2", "option UCI_LimitStrength=1", "option UCI_Elo=2100",
               "option UCI_Elo=3000", "option UCI_LimitStrength=yes", "uci"] + search)
    check("Error (%s): option UCI_Elo=3000\n" % takes in out, out[-900:])
    check("Error (UCI_LimitStrength takes true or false): option UCI_LimitStrength=yes\n" in out, out[-900:])
    check(last_iteration(out) == mid, "xboard: %r, not %r" % (last_iteration(out), mid))
    for args in (["-option", "UCI_Elo=1000"], ["-option", "UCI_LimitStrength=maybe"]):
        p = subprocess.run([ENGINE, *args], stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=30, text=True)
        check(p.returncode == 2 and p.stdout == "" and "Try 'sorlet --help'" in p.stderr,
              "%r: %r %r %r" % (args, p.returncode, p.stdout[:200], p.stderr))


def test_summary_lines_carry_seldepth_nps_and_hashfull():
    for style in ("classic", "modern"):
        # Deep enough that five iterations end after the first millisecond,
        # the summary's condition, however fast the search gets.
        out = run(["setoption name Style value " + style, "setoption name Hash value 1",
                   "position fen " + FEN, "go depth 12", "WAIT"])
        rows = re.findall(r"^info multipv 1 depth (\d+) .*\ninfo time \d+ nodes (\d+) nps (\d+) "
                          r"seldepth (\d+) hashfull (\d+)$", out, re.M)
        check(len(rows) >= 5, "%s: summaries %r" % (style, out[-800:]))
        for depth, nodes, nps, sel, full in rows:
            check(int(sel) >= int(depth) and 0 <= int(full) <= 1000 and int(nps) > 0,
                  "%s: depth %s seldepth %s hashfull %s" % (style, depth, sel, full))
        # A 1 MB table fills as the search deepens.
        check(int(rows[-1][4]) > int(rows[0][4]), "%s: hashfull %r" % (style, [r[4] for r in rows]))


def test_move_overhead_comes_off_the_budget():
    def elapsed(overhead):
        s = Session()
        try:
            s.send("uci")
            s.send("setoption name Move Overhead value %d" % overhead)
            s.send("position startpos")
            s.expect("uciok")
            start = time.monotonic()
            s.send("go movetime 1500")
            s.expect("bestmove ", timeout=30)
            return time.monotonic() - start
        finally:
            s.kill()
    # A search may stop after three quarters of its budget; a loaded machine
    # may run late, never early.
    check(elapsed(1400) < 0.7, "overhead 1400 ms left the budget whole")
    check(elapsed(0) >= 1.1, "overhead 0 cut the budget")


def test_bad_values_and_unknown_names_change_nothing():
    cases = [
        ("setoption name Hash value 0", "info string Bad value '0' for Hash: Hash takes a number from 1 to 32768"),
        ("setoption name Hash value 32769", "info string Bad value '32769' for Hash"),
        ("setoption name MultiPV value two", "info string Bad value 'two' for MultiPV"),
        ("setoption name MultiPV value 3x", "info string Bad value '3x' for MultiPV"),
        ("setoption name Move Overhead value -1", "info string Bad value '-1' for Move Overhead"),
        ("setoption name Style value fast", "info string Bad value 'fast' for Style: Style takes one of classic modern"),
        ("setoption name Threadz value 4", "info string Unknown option: Threadz"),
        ("setoption name", "info string Usage: setoption name NAME [value VALUE]"),
    ]
    base = run(["uci", "position fen " + FEN, "go depth 7", "WAIT"])
    for line, said in cases:
        out = run(["uci", line, "uci", "position fen " + FEN, "go depth 7", "WAIT"])
        check(out.count(said) == 1, "%r: %r" % (line, out[-900:]))
        check(out.count("info string") == 1, "%r: more than one line" % line)
        check("\n".join(ROWS) in out.split(said)[1], "%r changed the offered defaults" % line)
        check(depth_nodes(out) == depth_nodes(base), "%r changed the search" % line)
    # xboard: the protocol's error line, naming the command; nothing else.
    out = run(["xboard", "protover 2", "option Foo=1", "option Move Overhead=x", "option Style"])
    check("Error (unknown option): option Foo=1\n" in out, out[-600:])
    check("Error (Move Overhead takes a number from 0 to 5000): option Move Overhead=x\n" in out, out[-600:])
    check("Error (Style takes one of classic modern): option Style\n" in out, out[-600:])
    # The command line refuses before anything starts.
    for args in (["-option", "Hash=0"], ["-option", "Nothing=1"], ["-option"], ["-option", "Style"]):
        p = subprocess.run([ENGINE, *args], stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=30, text=True)
        check(p.returncode == 2 and p.stdout == "" and "Try 'sorlet --help'" in p.stderr,
              "%r: %r %r %r" % (args, p.returncode, p.stdout[:200], p.stderr))


def test_an_option_that_cannot_change_during_a_search_waits_for_its_end():
    # After xboard the size lines show: they come after the move, not during the search.
    out = run(["xboard", "post", "force", "setboard " + FEN, "st 1", "go",
               "setoption name Hash value 1", "setoption name MultiPV value 300", 1.5])
    check(out.count("main hash:    41506 nodes") == 1, "no resize: %r" % out[-600:])
    check(out.index("\nmove ") < out.index("main hash:    41506 nodes"), "resized during the search")
    check("Error (MultiPV takes a number from 1 to 128): setoption name MultiPV value 300" in out,
          out[-600:])


if __name__ == "__main__":
    main([test_every_row_is_offered, test_every_row_offers_the_value_in_force,
          test_the_defaults_sent_back_change_nothing, test_each_row_in_each_form,
          test_strength_rows_in_each_form, test_bad_strength_values_leave_the_level_as_it_was,
          test_summary_lines_carry_seldepth_nps_and_hashfull,
          test_move_overhead_comes_off_the_budget, test_bad_values_and_unknown_names_change_nothing,
          test_an_option_that_cannot_change_during_a_search_waits_for_its_end])
