"""The engine's own bench: it searches every position in both styles, its
total node count and each style's count are the committed signature (on
every build that runs this test, on the network's portable code path as on
its fast one, and with or without a limited strength), the depth limit
holds, the console command and the command line agree, and bad arguments
are refused."""
import os
import re
import subprocess

import pytest

from engine import ENGINE, check, main, run_pipe

HERE = os.path.dirname(os.path.abspath(__file__))
SIGNATURE = os.path.join(HERE, "..", "..", "bench", "signature.txt")
POSITIONS = 30
STYLES = ("classic", "modern")


def run_bench(*args, timeout=500, env=None):
    out = subprocess.run([ENGINE, *args], stdin=subprocess.DEVNULL, capture_output=True,
                         timeout=timeout, text=True, env=env)
    return out.returncode, out.stdout, out.stderr


def total_of(text):
    found = re.findall(r"^Nodes searched  : (\d+)$", text, re.M)
    check(len(found) == 1, "no single total in %r" % text[-500:])
    speed = re.findall(r"^Nodes/second    : (\d+)$", text, re.M)
    check(len(speed) == 1, "no speed line in %r" % text[-300:])
    # The summary is the end of the output, after the same figures in the
    # "N nodes M nps" form.
    tail = "\n%s nodes %s nps\n===========================\n" % (found[0], speed[0])
    check(re.search(re.escape(tail) + r"Total time \(ms\) : \d+\nNodes searched  : \d+\n"
                    r"Nodes/second    : \d+\n$", text), "summary: %r" % text[-300:])
    return int(found[0])


def reports_of(text):
    """The search lines without their clock-dependent fields."""
    rows = re.findall(r"^info multipv \d+ depth (\d+) score (\S+ -?\d+) nodes (\d+) .*pv (.*)$",
                      text, re.M)
    check(rows, "no reports in %r" % text[:500])
    return rows


def style_totals(text):
    found = dict(re.findall(r"^Style (\w+) *: (\d+) nodes \d+ nps$", text, re.M))
    check(sorted(found) == sorted(STYLES), "style lines: %r" % text[-500:])
    return {k: int(v) for k, v in found.items()}


@pytest.mark.parametrize("path", ["chosen", "portable"])
def test_signature_matches(path):
    # The file: the total, then a line per style ("classic N").
    words = open(SIGNATURE).read().split()
    expected = int(words[0])
    per_style = {words[i]: int(words[i + 1]) for i in range(1, len(words), 2)}
    # The network's code path: the one the processor allows, or the portable one.
    env = dict(os.environ)
    env.pop("SORLET_NNUE", None)
    if path == "portable":
        env["SORLET_NNUE"] = "portable"
    code, out, err = run_bench("bench", env=env)
    check(code == 0, "bench exit %r: %r" % (code, err))
    if path == "portable":
        ran = subprocess.run([ENGINE], input="style modern\neval\nquit\n", capture_output=True,
                             timeout=30, text=True, env=env).stdout
        check(re.search(r"^network = -?\d+ \(in use; .*, portable code\)$", ran, re.M), ran[-300:])
    check(style_totals(out) == per_style, "styles %r, expected %r" % (style_totals(out), per_style))
    check(total_of(out) == expected, "signature %d, expected %d" % (total_of(out), expected))
    check(sum(per_style.values()) == expected, "the styles do not add up to the total")
    # A limited strength is for the engine's game moves: the bench stays.
    code, limited, err = run_bench("-option", "UCI_LimitStrength=true", "-option", "UCI_Elo=1500",
                                   "bench")
    check(code == 0 and style_totals(limited) == per_style and total_of(limited) == expected,
          "with UCI_LimitStrength: %r %r" % (code, limited[-300:] + err))
    for style in STYLES:
        check(out.count("\nPosition ") == POSITIONS * len(STYLES) and
              len(re.findall(r"^Position \d+/%d \(%s\): " % (POSITIONS, style), out, re.M)) ==
              POSITIONS, "not every position searched in %s" % style)


def test_depth_limit_and_fresh_processes_agree():
    code, first, _ = run_bench("bench", "4")
    check(code == 0, "bench 4 exit %r" % code)
    _, second, _ = run_bench("-hash", "32", "bench", "4")
    check(reports_of(first) == reports_of(second), "runs differ")
    check(total_of(first) == total_of(second), "totals differ")
    # Every position ends with its depth-4 line, and nothing goes deeper.
    depths = [int(r[0]) for r in reports_of(first)]
    check(max(depths) == 4, "searched to depth %d" % max(depths))
    blocks = first.split("\nPosition ")[1:]
    check(len(blocks) == POSITIONS * len(STYLES), "%d positions" % len(blocks))
    for b in blocks:
        last = reports_of(b)[-1]
        check(last[0] == "4", "a position ended at depth %s: %r" % (last[0], b[:200]))
    # Each search ends with that report: the last counts add up to the total.
    last_nodes = [int(reports_of(b)[-1][2]) for b in blocks]
    check(sum(last_nodes) == total_of(first), "searches went on after their last report")
    check(sum(style_totals(first).values()) == total_of(first), "styles do not add up")


def test_console_bench_leaves_the_game_alone():
    _, line_out, _ = run_bench("bench", "3")
    fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"
    code, out = run_pipe(["setboard " + fen, "setoption name MultiPV value 3",
                          "bench 3", "fen", "go movetime 300"], timeout=120, keep_open=1.5)
    check(code == 0, "exit %r" % code)
    end = re.search(r"^Nodes/second    : \d+\n", out, re.M)
    check(end, "no bench summary: %r" % out[-300:])
    bench, after = out[:end.end()], out[end.end():]
    check(total_of(bench) == total_of(line_out), "console and command line disagree")
    check(after.startswith(fen + "\n"), "game position changed: %r" % after[:200])
    # MultiPV comes back, and the depth limit does not outlive the bench.
    deepest = max(int(d) for d in re.findall(r"depth (\d+)", after))
    check("info multipv 3 " in after and deepest > 3, "limits kept: %r" % after[-300:])


def test_bad_arguments_are_refused():
    for args in (["bench", "junk"], ["bench", "0"], ["bench", "64"], ["bench", "8x"],
                 ["bench", "4", "5"], ["-log", "bench", "-2"]):
        code, out, err = run_bench(*args, timeout=30)
        check(code == 2, "%r: exit %r" % (args, code))
        check("bench" in err and "--help" in err, "%r: message %r" % (args, err))
        check("Nodes searched" not in out, "%r searched anyway" % args)
    # "-log" and "-hash N" after bench are still options, not depths.
    code, out, err = run_bench("bench", "2", "-hash", "16", timeout=60)
    check(code == 0 and "resize hash:" in out, "options after bench: %r %r" % (code, err))
    code, out = run_pipe(["bench junk", "bench 1 2", "bench 99", "fen"], timeout=30)
    check(out.count("usage: bench [depth]") == 3, "console refusals: %r" % out)
    check("Nodes searched" not in out and "PPPPPPPP" in out, "console went on: %r" % out)


if __name__ == "__main__":
    main([lambda: test_signature_matches("chosen"), lambda: test_signature_matches("portable"),
          test_depth_limit_and_fresh_processes_agree,
          test_console_bench_leaves_the_game_alone, test_bad_arguments_are_refused])
