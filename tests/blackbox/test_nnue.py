"""The network from outside: the modern style evaluates and searches with it
unless "Use NNUE" is off, the classic style never does; "EvalFile" loads
another net in every form, refuses a bad file with its reason and keeps the
net in use, waits for the end of a search, and "<default>" (or nothing)
brings the embedded net back."""
import glob
import os
import re
import struct
import subprocess

import pytest

from engine import ENGINE, Session, check, run_pipe

HERE = os.path.dirname(os.path.abspath(__file__))
NETS = glob.glob(os.path.join(HERE, "..", "..", "nets", "*.nnue"))
FEN = "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 0 14"
HEADER = 48
PART_RE = re.compile(r"^(network|hand-written) = (-?\d+)(?: \((.*)\))?$", re.M)
EVAL_RE = re.compile(r"^eval = (-?\d+)$", re.M)
# out_b by 255 * 64 / 400 * 100: a hundred centipawns more for the side to move.
SHIFT = 4080


def fnv1a64(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def with_hash(net):
    return net[:40] + struct.pack("<Q", fnv1a64(net[HEADER:])) + net[HEADER:]


@pytest.fixture(scope="module")
def nets(tmp_path_factory):
    """The tree's net, a valid other one (every output bias raised) and
    damaged copies, by name."""
    check(len(NETS) == 1, "one net file in nets/: %r" % NETS)
    base = open(NETS[0], "rb").read()
    biases = struct.unpack("<8i", base[-32:])
    shifted = with_hash(base[:-32] + struct.pack("<8i", *[b + SHIFT for b in biases]))
    damaged = bytearray(base)
    damaged[HEADER + 1000] ^= 1
    folder = tmp_path_factory.mktemp("nets")
    files = {"missing": str(folder / "missing.nnue")}
    for name, data in (("tree", base), ("shifted", shifted), ("truncated", base[:1000]),
                       ("long", base + b"\0"), ("damaged", bytes(damaged))):
        files[name] = str(folder / (name + ".nnue"))
        open(files[name], "wb").write(data)
    return files


def evals(out):
    """Each eval's parts ({name: (score, note)}) and final score, in order."""
    found, parts = [], {}
    for line in out.splitlines():
        part = PART_RE.match(line)
        if part:
            parts[part.group(1)] = (int(part.group(2)), part.group(3) or "")
        elif EVAL_RE.match(line):
            found.append((parts, int(EVAL_RE.match(line).group(1))))
            parts = {}
    check(found, "no eval: %r" % out[-800:])
    return found


def modern_eval(lines=(), args=(), fen=FEN):
    code, out = run_pipe(["style modern", *lines, "setboard " + fen, "eval", "quit"], args=args)
    check(code == 0, "exit %r: %r" % (code, out[-500:]))
    return evals(out)[-1], out


def search_nodes(style, lines=(), args=(), depth=8):
    s = Session(args=args)
    try:
        for line in ["uci", "setoption name Style value " + style, *lines, "position fen " + FEN,
                     "go depth %d" % depth]:
            s.send(line)
        out = s.expect("bestmove ", timeout=120)
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()
    found = re.findall(r"^info multipv 1 depth %d .*?nodes (\d+)" % depth, out, re.M)
    check(len(found) == 1, "no depth %d: %r" % (depth, out[-600:]))
    return int(found[0])


def test_modern_evaluates_with_the_net_and_classic_never():
    (parts, final), _ = modern_eval()
    net, hand = parts["network"], parts["hand-written"]
    check(net[1].startswith("in use; embedded, hash ") and final == net[0], "net: %r" % parts)
    check(net[0] != hand[0], "the two evaluations agree: %r" % parts)
    # Off, in each form: the hand-written score is the one in use.
    for lines, args in ((["setoption name Use NNUE value false"], ()), ([], ("-option", "Use NNUE=false")),
                        (["xboard", "option Use NNUE=0"], ())):
        (off, final), out = modern_eval(lines, args)
        check(off["hand-written"] == (hand[0], "in use") and final == hand[0], "%r: %r" % (lines, out))
        check(off["network"][0] == net[0] and not off["network"][1].startswith("in use"), "%r" % off)
        check(out.index("hand-written = ") < out.index("network = "), "the one in use first: %r" % out)
    # The search follows; the classic style's does not move.
    on, off = [search_nodes("modern", ["setoption name Use NNUE value %s" % v]) for v in ("true", "false")]
    check(on != off, "modern searched alike with and without the net: %d" % on)
    classic = [search_nodes("classic", ["setoption name Use NNUE value %s" % v], depth=7)
               for v in ("true", "false")]
    check(classic[0] == classic[1], "classic with and without the net: %r" % classic)


def test_another_net_and_back(nets):
    (base, _), _ = modern_eval()
    embedded = base["network"]
    (tree, _), _ = modern_eval(["setoption name EvalFile value " + nets["tree"]])
    (other, final), out = modern_eval(["setoption name EvalFile value " + nets["shifted"]])
    check("info string EvalFile: the net in use is %s, hash " % nets["shifted"] in out, out[-600:])
    check(abs(other["network"][0] - tree["network"][0] - 100) <= 1 and final == other["network"][0],
          "shifted net: %r against %r" % (other, tree))
    check(nets["shifted"] in other["network"][1] and other["network"][1] != tree["network"][1], "%r" % other)
    check(other["hand-written"] == base["hand-written"], "the hand-written score moved: %r" % other)
    # "<default>" and an empty value restore the embedded net.
    for value in ("<default>", ""):
        (back, _), _ = modern_eval(["setoption name EvalFile value " + nets["shifted"],
                                    "setoption name EvalFile value " + value])
        check(back["network"] == embedded, "%r: %r, embedded %r" % (value, back, embedded))
    # The same by xboard and on the command line.
    (x, _), _ = modern_eval(["xboard", "option EvalFile=" + nets["shifted"]])
    (c, _), _ = modern_eval(args=("-option", "EvalFile=" + nets["shifted"]))
    check(x["network"] == c["network"] == other["network"], "%r %r %r" % (x, c, other))
    # The modern search moves with the net, the classic one does not.
    load = ["setoption name EvalFile value " + nets["shifted"]]
    check(search_nodes("modern", load) != search_nodes("modern"), "the modern search ignored the net")
    check(search_nodes("classic", load, depth=7) == search_nodes("classic", depth=7), "classic moved")


def test_the_evalfile_row_offers_the_net_in_use(nets):
    # A GUI that sends the shown value back keeps the net: the loaded path,
    # kept through a refusal, "<default>" once the embedded net is back.
    load = "setoption name EvalFile value "
    for lines, shown in (([], "<default>"), ([load + nets["shifted"]], nets["shifted"]),
                         ([load + nets["shifted"], load + nets["missing"]], nets["shifted"]),
                         ([load + nets["shifted"], load + "<default>"], "<default>")):
        _, out = modern_eval(lines + ["uci"])
        check("\noption name EvalFile type string default %s\n" % shown in out.split("uciok")[-2],
              "%r: %r" % (lines, out[-900:]))
        _, out = modern_eval(lines + ["xboard", "protover 2"])
        check(' option="EvalFile -file %s" ' % shown in out, "xboard %r: %r" % (lines, out[-900:]))


REFUSED = [
    ("missing", "cannot open (No such file or directory)"),
    ("truncated", "truncated: 1000 bytes, a network of this architecture has 402000"),
    ("long", "402001 bytes, a network of this architecture has 402000: data after the weights"),
    ("damaged", "weights damaged: their hash is "),
]


@pytest.mark.parametrize("name, reason", REFUSED)
def test_a_bad_file_is_refused_and_the_net_stays(nets, name, reason):
    path = nets[name]
    said = "EvalFile: %s: %s" % (path, reason)
    (embedded, _), _ = modern_eval()
    (shifted, _), _ = modern_eval(["setoption name EvalFile value " + nets["shifted"]])
    # UCI and the console: one line; the net in use, embedded or loaded, stays.
    for first in ([], ["setoption name EvalFile value " + nets["shifted"]]):
        for mode in (["uci"], []):
            (parts, _), out = modern_eval(mode + first + ["setoption name EvalFile value " + path])
            check(out.count(("info string " if mode else "") + said) == 1, "%r: %r" % (mode, out[-800:]))
            check(parts == (shifted if first else embedded), "%r %r: %r" % (mode, first, parts))
    # xboard: its error line, naming the command.
    (parts, _), out = modern_eval(["xboard", "option EvalFile=" + path])
    check("Error (%s" % said in out and "): option EvalFile=%s\n" % path in out, out[-800:])
    check(parts == embedded, "xboard: %r" % parts)
    # The command line: refused before anything starts.
    p = subprocess.run([ENGINE, "-option", "EvalFile=" + path], stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=30, text=True)
    check(p.returncode == 2 and p.stdout == "" and said in p.stderr, "%r %r" % (p.returncode, p.stderr))


def test_a_load_during_a_search_waits_for_its_end(nets):
    s = Session()
    try:
        s.send("uci")
        s.send("setoption name Style value modern")
        s.send("position fen " + FEN)
        s.send("go infinite")
        s.expect("info multipv 1 depth 5 ")
        s.send("setoption name EvalFile value " + nets["shifted"])
        during = s.drain(0.3)
        check("EvalFile" not in during, "loaded during the search: %r" % during[-300:])
        s.send("stop")
        s.send("eval")
        after = s.expect("\neval = ", timeout=30)
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()
    check(after.index("bestmove ") < after.index("info string EvalFile: the net in use is " + nets["shifted"]),
          after[-600:])
    check(re.search(r"^network = -?\d+ \(in use; %s, hash " % re.escape(nets["shifted"]), after, re.M), after[-400:])
