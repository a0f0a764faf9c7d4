"""sorlet_datagen from outside: the records it writes are the quiet
positions of its games as the engine sees them, whole records whatever
stops it, and the same data again for the same seed.

SORLET_DATAGEN and SORLET name the programs, SORLET_DATA the test data."""
import glob
import os
import signal
import subprocess
import sys
import time

import pytest

np = pytest.importorskip("numpy", reason="the record reader needs python3-numpy")

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "train"))
sys.path.insert(0, os.path.join(HERE, "..", "blackbox"))
import nnuefile  # noqa: E402
import sorletdata  # noqa: E402
from engine import REPORT_MARKS  # noqa: E402

DATAGEN = os.environ.get("SORLET_DATAGEN", "sorlet_datagen")
SORLET = os.environ.get("SORLET", "sorlet")
DATA = os.environ.get("SORLET_DATA", os.path.join(HERE, "..", "data"))
BOOK = os.path.join(DATA, "datagen-book.epd")
NET = glob.glob(os.path.join(HERE, "..", "..", "nets", "*.nnue"))
MATE_BOUND = 32767 - 2 * 64
# Small games: a few seconds for the lot, under the sanitizers too.
SMALL = ["-nodes", "800", "-maxply", "160", "-book", BOOK, "-report", "0"]


def generate(out, *args, timeout=300):
    proc = subprocess.run([DATAGEN, *SMALL, *args, str(out)], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=timeout)
    err = proc.stderr.decode("latin-1")
    assert not [m for m in REPORT_MARKS if m in err], err
    return proc.returncode, err


def records(path):
    data = open(path, "rb").read()
    assert len(data) % 32 == 0
    return np.frombuffer(data, dtype=sorletdata.RECORD)


def leftover_parts(out):
    return [n for n in os.listdir(os.path.dirname(out)) if ".part" in n]


def square(text):
    return (8 - int(text[1])) * 8 + ord(text[0]) - ord("a")


def capture_or_promotion(board, move):
    """From a FEN's board: the move takes a piece (en passant too) or promotes."""
    source, target = square(move[:2]), square(move[2:4])
    pawn = board.get(source) in (2, 3)
    return len(move) == 5 or target in board or (pawn and source % 8 != target % 8)


def in_check(fens):
    """For each FEN, whether its side to move is in check, as the engine
    judges: it refuses a position whose side not to move is in check, so the
    question is whether it refuses the position with the other side to move."""
    lines = ["xboard"]
    for i, fen in enumerate(fens):
        board, stm = sorletdata.fen_board(fen)
        other = fen.split()[0] + (" b" if stm == 0 else " w") + " - - 0 1"
        lines += ["setboard " + other, "ping %d" % i]
    lines.append("quit")
    out = subprocess.run([SORLET], input=("\n".join(lines) + "\n").encode(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=120).stdout.decode()
    answers, refused = [], False
    for line in out.splitlines():
        if "Illegal position" in line:
            refused = True
        elif line.startswith("pong"):
            answers.append(refused)
            refused = False
    assert len(answers) == len(fens)
    return answers


@pytest.fixture(scope="module")
def run(tmp_path_factory):
    """Eight games on two workers, with the trace of every searched position."""
    folder = tmp_path_factory.mktemp("datagen")
    out, trace = str(folder / "games.bin"), str(folder / "games.txt")
    code, err = generate(out, "-workers", "2", "-games", "8", "-trace", trace)
    assert code == 0, err
    lines = [line.rstrip("\n").split(";") for line in open(trace)]
    return out, lines, err


def test_records_are_the_kept_positions_in_order(run):
    out, lines, err = run
    rec = records(out)
    kept = [l for l in lines if l[3] == "kept"]
    assert len(rec) == len(kept) > 0
    assert sorletdata.valid_mask(rec).all()
    assert "games 8 " in err
    for r, (fen, move, score, _) in zip(rec, kept):
        board, stm = sorletdata.fen_board(fen)
        expect = sorletdata.board_record(board, stm, score=int(score))[0]
        for field in ("occ", "pieces", "stm", "score"):
            assert np.array_equal(r[field], expect[field]), (field, fen)
        assert sorletdata.record_fen(r).split()[:2] == fen.split()[:2]
    assert not leftover_parts(out)


def test_every_verdict_is_the_rule_for_its_position(run):
    _, lines, _ = run
    checks = in_check([l[0] for l in lines])
    seen = set()
    for (fen, move, score, verdict), check in zip(lines, checks):
        # A search stopped before its first iteration ended (small budgets
        # only) has no score to keep.
        if verdict == "unscored":
            assert score == "0"
            continue
        board, _ = sorletdata.fen_board(fen)
        mate = abs(int(score)) >= MATE_BOUND
        want = ("mate" if mate else "check" if check else
                "tactical" if capture_or_promotion(board, move) else "kept")
        assert verdict == want, (fen, move, score)
        seen.add(verdict)
    # The games met every kind of position the rules leave out.
    assert seen >= {"kept", "check", "tactical"}


def test_results_are_the_games(run):
    out, _, err = run
    rec = records(out)
    # A game's records run in rising plies and share one result.
    starts = np.flatnonzero(np.diff(rec["ply"].astype(int)) <= 0) + 1
    for game in np.split(rec, starts):
        assert len(set(game["result"])) == 1
    counts = np.bincount(rec["result"], minlength=3)
    assert counts.sum() == len(rec)
    assert "results: white" in err and "endings:" in err


def test_a_rerun_gives_the_same_data(run, tmp_path):
    out, _, _ = run
    again = str(tmp_path / "again.bin")
    assert generate(again, "-workers", "2", "-games", "8")[0] == 0
    assert open(again, "rb").read() == open(out, "rb").read()
    # A game is its seed and number, whichever worker plays it.
    three = str(tmp_path / "three.bin")
    assert generate(three, "-workers", "3", "-games", "8")[0] == 0
    assert sorted(records(three).tobytes()[i:i + 32] for i in range(0, len(records(three)) * 32, 32)) == \
        sorted(records(out).tobytes()[i:i + 32] for i in range(0, len(records(out)) * 32, 32))
    other = str(tmp_path / "other.bin")
    assert generate(other, "-workers", "2", "-games", "8", "-seed", "2")[0] == 0
    assert open(other, "rb").read() != open(out, "rb").read()


def test_limits_end_the_run(tmp_path):
    out = str(tmp_path / "positions.bin")
    code, err = generate(out, "-workers", "2", "-positions", "60")
    assert code == 0, err
    # Each worker finishes the game that fills its share.
    assert 60 <= len(records(out)) < 60 + 2 * 160
    timed = str(tmp_path / "timed.bin")
    start = time.time()
    code, err = generate(timed, "-workers", "2", "-hours", "0.0004")
    assert code == 0, err
    assert time.time() - start < 60
    assert len(records(timed)) > 0 and not leftover_parts(timed)


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT])
def test_a_signal_leaves_whole_records(tmp_path, sig):
    out = str(tmp_path / "stopped.bin")
    proc = subprocess.Popen([DATAGEN, *SMALL, "-workers", "2", out], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    # Until a worker has written a game.
    deadline = time.time() + 60
    while time.time() < deadline and not any(
            os.path.exists(out + ".part%d" % w) and os.path.getsize(out + ".part%d" % w) for w in (0, 1)):
        time.sleep(0.05)
    proc.send_signal(sig)
    err = proc.communicate(timeout=60)[1].decode("latin-1")
    assert proc.returncode == 0, err
    assert not [m for m in REPORT_MARKS if m in err], err
    assert len(records(out)) > 0
    assert sorletdata.valid_mask(records(out)).all()
    assert not leftover_parts(out)


def test_parts_of_a_killed_run_are_merged_first(tmp_path):
    out = str(tmp_path / "merged.bin")
    old = sorletdata.board_record(*sorletdata.fen_board("4k3/8/8/8/8/8/8/4K2R w"), score=77).tobytes()
    # Two whole records and the start of a third.
    with open(out + ".part5", "wb") as f:
        f.write(old * 2 + old[:20])
    code, err = generate(out, "-games", "1")
    assert code == 0, err
    assert "recovered 2 records" in err
    data = open(out, "rb").read()
    assert data[:64] == old * 2 and len(data) > 64 and len(data) % 32 == 0
    assert not leftover_parts(out)


def test_the_evaluation_plays_the_games(tmp_path):
    """The network by default (the embedded one, or -net's), the
    hand-written evaluation with -eval hand: each plays games of its own."""
    assert len(NET) == 1, NET
    tree = open(NET[0], "rb").read()
    # A valid net of other weights: every output bias raised.
    body = tree[nnuefile.HEADER.size:-32] + b"".join(
        (int.from_bytes(tree[i:i + 4], "little", signed=True) + 4080).to_bytes(4, "little", signed=True)
        for i in range(len(tree) - 32, len(tree), 4))
    other = str(tmp_path / "other.nnue")
    open(other, "wb").write(tree[:40] + nnuefile.fnv1a64(body).to_bytes(8, "little") + body)
    data, said = {}, {}
    for name, args in (("net", []), ("hand", ["-eval", "hand"]), ("file", ["-net", NET[0]]),
                       ("other", ["-eval", "net", "-net", other])):
        out = str(tmp_path / (name + ".bin"))
        code, err = generate(out, "-games", "2", *args)
        assert code == 0, err
        data[name] = open(out, "rb").read()
        said[name] = [l for l in err.splitlines() if l.startswith("evaluation: ")]
    assert data["net"] == data["file"] and data["net"] != data["hand"] and data["net"] != data["other"]
    assert said["hand"] == ["evaluation: the hand-written one"]
    assert len(said["net"]) == 1 and said["net"][0].startswith("evaluation: the network embedded, hash ")
    assert said["file"] == ["evaluation: the network %s, hash %s" % (NET[0], said["net"][0].split()[-1])]
    assert said["other"][0].startswith("evaluation: the network " + other) and said["other"] != said["file"]


@pytest.mark.parametrize("args, code", [
    (["-nodes", "x"], 2), (["-nodes", "-5"], 2), (["-workers", "0"], 2), (["-random", "4-2"], 2),
    (["-random", "3"], 2), (["-eval", "neural"], 2), (["-nodes", "0"], 2), (["-hours", "soon"], 2),
    (["-frobnicate", "1"], 2), (["-book", "/nonexistent/book.epd"], 1), (["-games"], 2),
    (["-eval", "hand", "-net", "x.nnue"], 2), (["-net", "/nonexistent/net.nnue"], 1),
])
def test_bad_options_are_refused(tmp_path, args, code):
    out = str(tmp_path / "refused.bin")
    proc = subprocess.run([DATAGEN, "-book", BOOK, *args, out], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    assert proc.returncode == code, proc.stderr
    assert proc.stderr
    assert not os.path.exists(out)
