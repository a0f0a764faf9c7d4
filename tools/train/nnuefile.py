"""The .nnue net file (header, FNV-1a hash, int16/int32 weights) and the
integer evaluation the engine computes from it, exactly as
doc/nnue-training.md gives them. Needs numpy only: this is the check a
trained net is held to, independent of the trainer's float model."""
import struct
import sys

import numpy as np

import sorletdata

MAGIC = b"SORLNNUE"
VERSION = 1
INPUTS = sorletdata.INPUTS
BUCKETS = sorletdata.BUCKETS
ACTIVATION_SCRELU = 1
QA = 255
QB = 64
SCALE = 400
HEADER = struct.Struct("<8s8IQ")  # magic, version ... scale, hash
FNV_OFFSET = 14695981039346656037
FNV_PRIME = 1099511628211
# Float weights are held inside these during training so that their
# integers stay in range (the accumulator never leaves int16, and
# |out_w| <= 127 keeps a clamped activation times a weight in int16).
FT_CLIP = 1.98
OUT_CLIP = 127 / QB


def fnv1a64(data):
    """FNV-1a 64 over bytes, a byte at a time as the format defines it
    (a net of 400 KB takes a fraction of a second)."""
    h = FNV_OFFSET
    for b in memoryview(data).cast("B"):
        h = ((h ^ b) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return h


def quantise(ft_w, ft_b, out_w, out_b):
    """Integer arrays of float weights (numpy float arrays of shapes
    [768, H], [H], [B, 2H], [B])."""
    ft_w_q = np.clip(np.round(ft_w * QA), -32768, 32767).astype("<i2")
    ft_b_q = np.clip(np.round(ft_b * QA), -32768, 32767).astype("<i2")
    out_w_q = np.clip(np.round(out_w * QB), -127, 127).astype("<i2")
    out_b_q = np.clip(np.round(out_b * QA * QB), -2**31, 2**31 - 1).astype("<i4")
    return {"ft_w": ft_w_q, "ft_b": ft_b_q, "out_w": out_w_q, "out_b": out_b_q}


def weight_bytes(net):
    return b"".join(np.ascontiguousarray(net[k]).tobytes() for k in ("ft_w", "ft_b", "out_w", "out_b"))


def net_bytes(net):
    """The whole file: header, then the weights."""
    hidden = net["ft_b"].shape[0]
    body = weight_bytes(net)
    head = HEADER.pack(MAGIC, VERSION, INPUTS, hidden, BUCKETS, ACTIVATION_SCRELU, QA, QB, SCALE,
                       fnv1a64(body))
    return head + body


def write_net(path, net):
    data = net_bytes(net)
    with open(path, "wb") as f:
        f.write(data)
    return data


def file_size(hidden):
    return HEADER.size + (INPUTS * hidden + hidden + BUCKETS * 2 * hidden) * 2 + BUCKETS * 4


def parse_net(data):
    """(net, None) for the bytes of a valid file, else (None, the reason)."""
    if len(data) < HEADER.size:
        return None, "shorter than the header"
    magic, version, inputs, hidden, buckets, activation, qa, qb, scale, stored = HEADER.unpack_from(data)
    if magic != MAGIC:
        return None, "not a net file (wrong magic)"
    if version != VERSION:
        return None, "version %d, not %d" % (version, VERSION)
    want = (INPUTS, BUCKETS, ACTIVATION_SCRELU, QA, QB, SCALE)
    if (inputs, buckets, activation, qa, qb, scale) != want:
        return None, "architecture %s, not %s" % ((inputs, buckets, activation, qa, qb, scale), want)
    if hidden < 1 or len(data) != file_size(hidden):
        return None, "%d bytes, not the %d of hidden size %d" % (len(data), file_size(hidden), hidden)
    body = data[HEADER.size:]
    if fnv1a64(body) != stored:
        return None, "hash mismatch"
    at = 0
    net = {}
    for name, dtype, shape in (("ft_w", "<i2", (INPUTS, hidden)), ("ft_b", "<i2", (hidden,)),
                               ("out_w", "<i2", (BUCKETS, 2 * hidden)), ("out_b", "<i4", (BUCKETS,))):
        count = int(np.prod(shape))
        net[name] = np.frombuffer(body, dtype=dtype, count=count, offset=at).reshape(shape)
        at += count * np.dtype(dtype).itemsize
    return net, None


def read_net(path):
    with open(path, "rb") as f:
        return parse_net(f.read())


def wrap(value, bits):
    """value in two's complement of the given width."""
    m = 1 << bits
    v = int(value) % m
    return v - m if v >= m // 2 else v


def tdiv(a, b):
    """C++ integer division: the quotient truncated toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def accumulator(net, features):
    """ft_b + the columns of the features, in int16 arithmetic."""
    total = net["ft_b"].astype(np.int64) + net["ft_w"][np.asarray(features, dtype=np.int64)].astype(np.int64).sum(0)
    return ((total + 32768) % 65536) - 32768


def evaluate(net, board, stm):
    """The integer evaluation of a position ({square: code}, side to move),
    in centipawns from the side to move's view."""
    hidden = net["ft_b"].shape[0]
    sq = np.array(sorted(board), dtype=np.int64)
    codes = np.array([board[s] for s in sorted(board)], dtype=np.int64)
    colour, ptype = codes & 1, (codes >> 1) - 1
    us = accumulator(net, sorletdata.feature_index(stm, colour, ptype, sq))
    them = accumulator(net, sorletdata.feature_index(1 - stm, colour, ptype, sq))
    bucket = min(max((len(board) - 2) // 4, 0), BUCKETS - 1)
    w = net["out_w"][bucket].astype(np.int64)
    a_us = np.clip(us, 0, QA) ** 2
    a_them = np.clip(them, 0, QA) ** 2
    total = int((a_us * w[:hidden]).sum() + (a_them * w[hidden:]).sum())
    total = wrap(total, 32)
    return tdiv((tdiv(total, QA) + int(net["out_b"][bucket])) * SCALE, QA * QB)


def main(argv):
    """checks a net file and prints the integer evaluation of FENs given as
    arguments (or read from standard input, one a line)."""
    if len(argv) < 2:
        print("usage: nnuefile.py NET.nnue [FEN ...]", file=sys.stderr)
        return 2
    net, why = read_net(argv[1])
    if net is None:
        print("%s: refused: %s" % (argv[1], why), file=sys.stderr)
        return 1
    print("%s: hidden %d, hash %016x" % (argv[1], net["ft_b"].shape[0], fnv1a64(weight_bytes(net))))
    fens = argv[2:] or [line.strip() for line in sys.stdin if line.strip()]
    for fen in fens:
        board, stm = sorletdata.fen_board(fen)
        print("%6d  %s" % (evaluate(net, board, stm), fen))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
