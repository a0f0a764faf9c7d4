"""The search benchmark's total node count is the committed signature, and
the same searches from fresh processes give the same lines and counts."""
import os
import subprocess

from engine import ENGINE, check, main

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(os.path.dirname(os.path.abspath(ENGINE)), "bench", "search_bench")
SIGNATURE = os.path.join(HERE, "..", "..", "bench", "signature.txt")


def run_bench(*args):
    out = subprocess.run([BENCH, *args], stdin=subprocess.DEVNULL, capture_output=True,
                         timeout=500, text=True)
    check(out.returncode == 0, "bench failed: %r" % out.stderr)
    return out.stdout


def nodes_of(text):
    lines = [l for l in text.splitlines() if l.startswith("nodes ")]
    check(len(lines) == 1, "no total in %r" % text[-500:])
    return int(lines[0].split()[1])


def test_signature_matches():
    expected = int(open(SIGNATURE).read().split()[0])
    got = nodes_of(run_bench())
    check(got == expected, "signature %d, expected %d" % (got, expected))


def test_fresh_processes_agree():
    first = run_bench("6", "8")
    second = run_bench("6", "8")
    rows = lambda t: [l for l in t.splitlines() if not l.startswith("nps")]
    check(rows(first) == rows(second), "runs differ:\n%s\n%s" % (first, second))
    check(nodes_of(first) > 0, "nothing searched")


if __name__ == "__main__":
    main([test_signature_matches, test_fresh_processes_agree])
