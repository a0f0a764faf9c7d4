#!/usr/bin/python3
"""Trains the network on the generator's records and writes the .nnue file.

    /usr/bin/python3 tools/train/train.py [options] DATA.bin [MORE.bin ...]

Fits sigmoid(eval / K) to lambda * sigmoid(score / K) + (1 - lambda) * result
(the result from the side to move's view) by mean squared error, with Adam.
After every epoch: the training and held-out losses, a float checkpoint
(to resume from) and the quantised net file. The same seed, data and
thread count give the same net file, byte for byte."""
import argparse
import concurrent.futures
import os
import sys
import time

import numpy as np

# Idle OpenMP threads sleep instead of spinning: on a shared machine spinning
# threads slowed an epoch several times over. Set it in the environment to choose.
os.environ.setdefault("OMP_WAIT_POLICY", "PASSIVE")
import torch  # noqa: E402  (after the setting, which OpenMP reads once)

import model  # noqa: E402
import nnuefile  # noqa: E402
import sorletdata  # noqa: E402

HELD_SALT = 0x5EED


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("data", nargs="+", help="record files, read as one")
    p.add_argument("--out", default="data/net.nnue", help="net file (default %(default)s)")
    p.add_argument("--checkpoint", help="float checkpoint, written every epoch (default OUT.pt)")
    p.add_argument("--resume", help="continue from this checkpoint, at the epoch after its last")
    p.add_argument("--epochs", type=int, default=12)
    p.add_argument("--batch", type=int, default=16384)
    p.add_argument("--lr", type=float, default=1e-3, help="Adam's step at the start")
    p.add_argument("--lr-step", type=int, default=4, help="epochs between drops (0: none)")
    p.add_argument("--lr-gamma", type=float, default=0.3, help="factor of each drop")
    p.add_argument("--lambda", dest="lam", type=float, default=0.5,
                   help="weight of the search score against the result in the target")
    p.add_argument("--k", type=float, default=200.0, help="sigmoid scale in centipawns")
    p.add_argument("--hidden", type=int, help="accumulator size per side (default 256, or the checkpoint's)")
    p.add_argument("--held", type=float, default=0.05, help="share of the data held out")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--threads", type=int, default=4)
    p.add_argument("--max-positions", type=int, default=0, help="use only the first N records")
    p.add_argument("--report", type=float, default=2.0, help="seconds between progress lines")
    args = p.parse_args(argv)
    if args.epochs < 1 or args.batch < 1 or (args.hidden or 1) < 1 or not 0 <= args.held < 1 \
            or not 0 <= args.lam <= 1 or args.k <= 0 or args.threads < 1 or args.lr <= 0:
        p.error("epochs, batch, hidden, threads, lr and k must be positive, held in [0, 1), lambda in [0, 1]")
    return args


class Data:
    """The records of several files as one sequence, without copying them."""

    def __init__(self, paths, limit):
        self.files = [sorletdata.open_records(path) for path in paths]
        sizes = [len(f) for f in self.files]
        self.starts = np.concatenate([[0], np.cumsum(sizes)]).astype(np.int64)
        self.count = int(self.starts[-1])
        if limit and limit < self.count:
            self.count = limit

    def gather(self, index):
        """The records at ascending global indices."""
        out = np.empty(len(index), dtype=sorletdata.RECORD)
        which = np.searchsorted(self.starts, index, side="right") - 1
        for k in np.unique(which):
            mask = which == k
            out[mask] = self.files[k][index[mask] - self.starts[k]]
        return out

    def invalid(self):
        """Indices of the records no position can have."""
        bad = []
        for at in range(0, self.count, 1 << 20):
            index = np.arange(at, min(at + (1 << 20), self.count))
            bad.append(index[~sorletdata.valid_mask(self.gather(index))])
        return np.concatenate(bad) if bad else np.zeros(0, dtype=np.int64)


def split(count, invalid, fraction, seed):
    """Training and held-out indices. Whole blocks of consecutive records
    are held out: a game's positions lie together and share its result, so
    single positions held out would test the fit on games it has seen."""
    block = min(4096, max(1, count // 20))
    blocks = (count + block - 1) // block
    held_block = np.random.default_rng([seed, HELD_SALT]).random(blocks) < fraction
    if fraction > 0 and blocks > 1 and not held_block.any():
        held_block[blocks // 2] = True
    held = np.repeat(held_block, block)[:count]
    good = np.ones(count, dtype=bool)
    good[invalid] = False
    everything = np.arange(count, dtype=np.int64)
    return everything[good & ~held], everything[good & held]


def targets(rec, lam, k):
    score = torch.from_numpy(rec["score"].astype(np.float32))
    result = torch.from_numpy(sorletdata.result_for_mover(rec))
    return lam * torch.sigmoid(score / k) + (1 - lam) * result


def prepared(rec, lam, k):
    """A batch ready for loss_of: the model's inputs and the targets."""
    rec, inputs = model.batch(rec)
    return inputs, targets(rec, lam, k)


def loss_of(net, batch, k):
    inputs, target = batch
    return torch.mean((torch.sigmoid(net(*inputs) / k) - target) ** 2)


def batches(data, order, size, lam, k):
    """The batches of the positions at order, each built while the one
    before is trained on (numpy leaves the interpreter lock meanwhile)."""
    def build(at):
        # Ascending within a batch: the records are read in file order.
        part = np.sort(order[at:at + size])
        return len(part), prepared(data.gather(part), lam, k)

    with concurrent.futures.ThreadPoolExecutor(1) as pool:
        ahead = pool.submit(build, 0) if len(order) else None
        for at in range(0, len(order), size):
            current = ahead.result()
            ahead = pool.submit(build, at + size) if at + size < len(order) else None
            yield current


def mean_loss(net, data, index, batch, lam, k):
    """Mean loss over the positions at index, in batches, without gradients."""
    if len(index) == 0:
        return float("nan")
    total = 0.0
    with torch.no_grad():
        for count, b in batches(data, index, batch, lam, k):
            total += float(loss_of(net, b, k)) * count
    return total / len(index)


def best_k(data, index):
    """The K at which the search scores alone predict the results best: for
    choosing --k, printed, not used."""
    sample = data.gather(np.sort(index[:: max(1, len(index) // 200000)]))
    score = sample["score"].astype(np.float64)
    result = sorletdata.result_for_mover(sample).astype(np.float64)

    def err(k):
        return np.mean((1 / (1 + np.exp(-score / k)) - result) ** 2)

    lo, hi = 50.0, 3000.0
    for _ in range(60):
        a, b = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if err(a) < err(b):
            hi = b
        else:
            lo = a
    return (lo + hi) / 2


def clock(seconds):
    s = int(max(seconds, 0) + 0.5)
    return "%d:%02d:%02d" % (s // 3600, s // 60 % 60, s % 60)


def train_epoch(net, optimiser, data, index, args, epoch):
    """One pass over the training positions in the epoch's own fixed order;
    returns the mean loss."""
    order = index[np.random.default_rng([args.seed, epoch]).permutation(len(index))]
    tty = sys.stderr.isatty()
    start = last = time.time()
    total, seen = 0.0, 0
    for count, b in batches(data, order, args.batch, args.lam, args.k):
        loss = loss_of(net, b, args.k)
        optimiser.zero_grad()
        loss.backward()
        optimiser.step()
        net.clip()
        total += float(loss) * count
        seen += count
        now = time.time()
        if args.report > 0 and now - last >= args.report:
            last = now
            speed = seen / (now - start)
            print("%sepoch %d  %d/%d  %.0f pos/s  ETA %s  loss %.6f%s" % (
                "\r" if tty else "", epoch + 1, seen, len(order), speed,
                clock((len(order) - seen) / speed), total / seen, "   " if tty else "\n"),
                end="", file=sys.stderr, flush=True)
    if tty and args.report > 0:
        print("\r" + " " * 78 + "\r", end="", file=sys.stderr, flush=True)
    return total / max(seen, 1)


def main(argv):
    args = parse_args(argv)
    checkpoint = args.checkpoint or os.path.splitext(args.out)[0] + ".pt"
    torch.set_num_threads(args.threads)
    torch.use_deterministic_algorithms(True)
    torch.manual_seed(args.seed)

    for path in args.data:
        if not os.path.isfile(path):
            print("no data file %s" % path, file=sys.stderr)
            return 1
    saved = None
    if args.resume:
        try:
            saved = torch.load(args.resume)
            hidden = saved["hidden"]
        except (OSError, RuntimeError, KeyError, EOFError) as e:
            print("can't resume from %s: %s" % (args.resume, e), file=sys.stderr)
            return 1
        if args.hidden and args.hidden != hidden:
            print("%s has hidden size %d, not %d" % (args.resume, hidden, args.hidden), file=sys.stderr)
            return 1
        args.hidden = hidden
    args.hidden = args.hidden or 256

    data = Data(args.data, args.max_positions)
    invalid = data.invalid()
    train, held = split(data.count, invalid, args.held, args.seed)
    print("positions: %d for training, %d held out, %d invalid left out" % (len(train), len(held), len(invalid)))
    if len(train) == 0:
        print("no positions to train on", file=sys.stderr)
        return 1
    print("K that fits the scores to the results best: %.0f (in use: %.0f)" % (best_k(data, train), args.k))

    net = model.Net(args.hidden)
    optimiser = torch.optim.Adam(net.parameters(), lr=args.lr)
    first = 0
    if saved:
        net.load_state_dict(saved["model"])
        optimiser.load_state_dict(saved["optimiser"])
        first = saved["epoch"]
        print("resumed from %s after epoch %d" % (args.resume, first))
    print("hidden %d, batch %d, lr %g (x%g every %d epochs), lambda %g, K %g, seed %d, threads %d" % (
        args.hidden, args.batch, args.lr, args.lr_gamma, args.lr_step, args.lam, args.k, args.seed, args.threads))
    if first == 0:
        print("epoch 0  held-out %.6f  held-out vs results %.6f  (the untrained net)" % (
            mean_loss(net, data, held, args.batch, args.lam, args.k),
            mean_loss(net, data, held, args.batch, 0.0, args.k)))
    sys.stdout.flush()

    for epoch in range(first, args.epochs):
        lr = args.lr * (args.lr_gamma ** (epoch // args.lr_step) if args.lr_step > 0 else 1)
        for group in optimiser.param_groups:
            group["lr"] = lr
        start = time.time()
        train_loss = train_epoch(net, optimiser, data, train, args, epoch)
        seconds = time.time() - start
        held_loss = mean_loss(net, data, held, args.batch, args.lam, args.k)
        held_results = mean_loss(net, data, held, args.batch, 0.0, args.k)
        print("epoch %d  train %.6f  held-out %.6f  held-out vs results %.6f  lr %g  %.1f s (%.0f pos/s)" % (
            epoch + 1, train_loss, held_loss, held_results, lr, seconds, len(train) / seconds))
        sys.stdout.flush()
        torch.save({"model": net.state_dict(), "optimiser": optimiser.state_dict(), "epoch": epoch + 1,
                    "hidden": args.hidden}, checkpoint)
        nnuefile.write_net(args.out, net.quantised())
    data_bytes = nnuefile.write_net(args.out, net.quantised())
    print("wrote %s (%d bytes, hash %016x) and %s" % (
        args.out, len(data_bytes), nnuefile.fnv1a64(data_bytes[nnuefile.HEADER.size:]), checkpoint))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
