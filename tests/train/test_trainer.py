"""tools/train/train.py on a small file of the generator's records: the
same seed gives the same net, a resumed run the net of an unbroken one, the
weights stay where their integers fit, and the integer evaluation of the
net file follows the float model it was made from."""
import os
import struct
import subprocess
import sys

import pytest

np = pytest.importorskip("numpy", reason="the trainer needs python3-numpy")
torch = pytest.importorskip("torch", reason="the trainer needs python3-torch (Debian's PyTorch)")

HERE = os.path.dirname(os.path.abspath(__file__))
TRAIN = os.path.join(HERE, "..", "..", "tools", "train")
sys.path.insert(0, TRAIN)
import model  # noqa: E402
import nnuefile  # noqa: E402
import sorletdata  # noqa: E402

DATAGEN = os.environ.get("SORLET_DATAGEN", "sorlet_datagen")
DATA = os.environ.get("SORLET_DATA", os.path.join(HERE, "..", "data"))
QUICK = ["--epochs", "2", "--batch", "512", "--threads", "2", "--report", "0", "--hidden", "64"]


@pytest.fixture(scope="module")
def records(tmp_path_factory):
    # Games of the hand-written evaluation: a fixed fixture, not moved by each new net.
    out = str(tmp_path_factory.mktemp("train") / "games.bin")
    proc = subprocess.run([DATAGEN, "-eval", "hand", "-nodes", "800", "-games", "40", "-workers", "2", "-report", "0",
                           "-book", os.path.join(DATA, "datagen-book.epd"), out],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    assert proc.returncode == 0, proc.stderr
    assert os.path.getsize(out) >= 32 * 1000
    return out


def train(records, out, *args):
    proc = subprocess.run([sys.executable, os.path.join(TRAIN, "train.py"), *QUICK, *args,
                           "--out", str(out), records], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=600)
    assert proc.returncode == 0, proc.stderr.decode()
    return proc.stdout.decode()


def test_the_same_seed_gives_the_same_net(records, tmp_path):
    a, b, c = (tmp_path / n for n in ("a.nnue", "b.nnue", "c.nnue"))
    log = train(records, a)
    train(records, b)
    train(records, c, "--seed", "2")
    assert a.read_bytes() == b.read_bytes()
    assert a.read_bytes() != c.read_bytes()
    assert "epoch 2  train" in log and "held-out" in log


def test_a_resumed_run_is_the_unbroken_run(records, tmp_path):
    whole, part = tmp_path / "whole.nnue", tmp_path / "part.nnue"
    train(records, whole)
    train(records, part, "--epochs", "1")
    log = train(records, part, "--resume", str(tmp_path / "part.pt"))
    assert "resumed" in log and "epoch 1 " not in log
    assert whole.read_bytes() == part.read_bytes()


def test_training_learns(records, tmp_path):
    log = train(records, tmp_path / "n.nnue", "--epochs", "4", "--lr", "0.01")
    epochs = [l.split() for l in log.splitlines() if l.startswith("epoch ")]
    held = [float(e[e.index("held-out") + 1]) for e in epochs]
    trained = {int(e[1]): float(e[3]) for e in epochs if e[2] == "train"}
    assert trained[4] < trained[1] * 0.5, log
    # A file this small is soon learnt by heart; its held-out games gain less.
    assert min(held[1:]) < held[0] * 0.9, log


def test_hand_written_gradients():
    torch.manual_seed(3)
    # Inside SCReLU's bend and beyond both ends, away from the kinks.
    z = torch.rand(12, 5, dtype=torch.float64) * 1.6 - 0.3
    z[(z.abs() < 0.05) | ((z - 1).abs() < 0.05)] = 0.5
    z.requires_grad_()
    bias = (torch.rand(5, dtype=torch.float64) * 0.01).requires_grad_()
    assert torch.autograd.gradcheck(model.SCReLU.apply, (z, bias))
    a = torch.rand(2 * 7, 3, dtype=torch.float64, requires_grad=True)
    w = torch.randn(8, 6, dtype=torch.float64, requires_grad=True)
    c = torch.randn(8, dtype=torch.float64, requires_grad=True)
    # Buckets 0, 2 and 7 hold the batch's seven positions; the others none.
    slices = [(0, 2), (2, 2), (2, 5), (5, 5), (5, 5), (5, 5), (5, 5), (5, 7)]
    assert torch.autograd.gradcheck(lambda a, w, c: model.Output.apply(a, w, c, slices), (a, w, c))
    # And the output itself: the sample's own bucket, "us" then "them".
    out = model.Output.apply(a, w, c, slices)
    bucket = [0, 0, 2, 2, 2, 7, 7]
    for i, b in enumerate(bucket):
        want = a[i] @ w[b, :3] + a[7 + i] @ w[b, 3:] + c[b]
        assert torch.isclose(out[i], want)


def test_the_file_states_the_net(records, tmp_path):
    out = tmp_path / "n.nnue"
    train(records, out, "--hidden", "32", "--epochs", "1")
    data = out.read_bytes()
    head = struct.unpack_from("<8s8IQ", data)
    assert head[:9] == (b"SORLNNUE", 1, 768, 32, 8, 1, 255, 64, 400)
    assert len(data) == nnuefile.file_size(32)
    assert head[9] == nnuefile.fnv1a64(data[48:])
    assert nnuefile.read_net(str(out))[1] is None


def test_weights_stay_in_range(records, tmp_path):
    # A step this large drives the weights to their bounds.
    out = tmp_path / "wild.nnue"
    train(records, out, "--lr", "0.5")
    saved = torch.load(str(tmp_path / "wild.pt"))["model"]
    assert saved["ft_w"].abs().max() <= nnuefile.FT_CLIP and saved["ft_b"].abs().max() <= nnuefile.FT_CLIP
    assert saved["out_w"].abs().max() <= nnuefile.OUT_CLIP
    net, why = nnuefile.read_net(str(out))
    assert why is None
    assert np.abs(net["out_w"]).max() <= 127
    # The largest accumulator any 32 pieces can make stays inside int16.
    worst = np.abs(net["ft_b"].astype(int)) + np.sort(np.abs(net["ft_w"].astype(int)), axis=0)[-32:].sum(0)
    assert worst.max() <= 32767


def test_the_integers_follow_the_float_model(records, tmp_path):
    out = tmp_path / "n.nnue"
    train(records, out, "--epochs", "3", "--hidden", "256")
    net, _ = nnuefile.read_net(str(out))
    saved = torch.load(str(tmp_path / "n.pt"))
    trained = model.Net(saved["hidden"])
    trained.load_state_dict(saved["model"])
    rec, inputs = model.batch(np.array(sorletdata.open_records(records)[::7][:300]))
    with torch.no_grad():
        floats = trained(*inputs).double().numpy()
        same_weights = model.Net.of_quantised(net)(*inputs).double().numpy()
    ints = np.array([nnuefile.evaluate(net, sorletdata.record_board(r), int(r["stm"])) for r in rec])
    assert np.abs(floats).mean() > 50, "a net that says nothing proves nothing"
    # The integer arithmetic: only its truncations (each under a centipawn).
    exact = np.abs(ints - same_weights)
    assert exact.max() < 1.5, exact.max()
    # The rounding of the weights: noise of some centipawns, no more.
    assert np.abs(ints - floats).mean() < 25
