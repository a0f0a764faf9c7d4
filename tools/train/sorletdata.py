"""The generator's training records (32 bytes each, no header) and the
network's input features built from them, as doc/nnue-training.md gives.

Needs numpy only."""
import os
import sys

import numpy as np

RECORD = np.dtype([
    ("occ", "<u8"),         # bit s: engine square s (A8 = 0 ... H1 = 63) is occupied
    ("pieces", "u1", 16),   # piece codes of the occupied squares, ascending, low nibble first
    ("score", "<i2"),       # centipawns, side to move's view
    ("result", "u1"),       # white's view: 0 black won, 1 draw, 2 white won
    ("stm", "u1"),          # 0 white, 1 black
    ("ply", "<u2"),
    ("reserved", "<u2"),
])
assert RECORD.itemsize == 32

INPUTS = 768
BUCKETS = 8
# Piece codes: pawn 2/3 ... king 12/13, the low bit the colour.
LETTERS = "..PpNnBbRrQqKk"


def open_records(path):
    """The records of a file as a read-only memory map; a tail shorter than
    a record (a run cut short) is left out with a warning."""
    size = os.path.getsize(path)
    count = size // RECORD.itemsize
    if size % RECORD.itemsize:
        print("%s: %d bytes past the last whole record left out" % (path, size % RECORD.itemsize),
              file=sys.stderr)
    if count == 0:
        return np.zeros(0, dtype=RECORD)
    return np.memmap(path, dtype=RECORD, mode="r", shape=(count,))


def nibbles(rec):
    """The 32 piece codes of each record, [N, 32]."""
    p = rec["pieces"]
    return np.stack([p & 15, p >> 4], axis=2).reshape(len(rec), 32)


def occupancy_bits(rec):
    """[N, 64] of 0/1: column s is square s."""
    return np.unpackbits(np.ascontiguousarray(rec["occ"]).view(np.uint8).reshape(-1, 8), axis=1,
                         bitorder="little")


def valid_mask(rec):
    """True for each record a position can have: at most 32 pieces, known
    codes on the occupied squares and none past them, one king a side, side
    to move and result in range."""
    bits = occupancy_bits(rec)
    count = bits.sum(1)
    codes = nibbles(rec).astype(np.int64)
    slot = np.arange(32)[None, :]
    used = slot < count[:, None]
    good_codes = np.where(used, (codes >= 2) & (codes <= 13), codes == 0).all(1)
    kings_w = ((codes == 12) & used).sum(1)
    kings_b = ((codes == 13) & used).sum(1)
    return ((count <= 32) & good_codes & (kings_w == 1) & (kings_b == 1) & (rec["stm"] <= 1)
            & (rec["result"] <= 2))


def feature_index(perspective, colour, ptype, sq):
    """index(P, c, t, sq) of the format; works elementwise on arrays."""
    own = np.where(colour == perspective, 0, 384)
    return own + ptype * 64 + np.where(perspective == 0, sq, sq ^ 56)


def batch_features(rec):
    """The sparse inputs of valid records: flat feature indices of the side
    to move ("us") and of the other side ("them"), both with the offsets of
    each record's first feature, and each record's output bucket."""
    bits = occupancy_bits(rec)
    rows, squares = np.nonzero(bits)  # row-major: each record's squares ascending
    count = bits.sum(1).astype(np.int64)
    starts = np.zeros(len(rec), dtype=np.int64)
    np.cumsum(count[:-1], out=starts[1:])
    slot = np.arange(len(rows)) - starts[rows]
    codes = nibbles(rec)[rows, slot].astype(np.int64)
    colour = codes & 1
    ptype = (codes >> 1) - 1
    squares = squares.astype(np.int64)
    white = feature_index(0, colour, ptype, squares)
    black = feature_index(1, colour, ptype, squares)
    black_to_move = rec["stm"][rows] == 1
    us = np.where(black_to_move, black, white)
    them = np.where(black_to_move, white, black)
    bucket = np.clip((count - 2) // 4, 0, BUCKETS - 1)
    return us, them, starts, bucket


def result_for_mover(rec):
    """The game's result from the side to move's view: 1, 0.5 or 0."""
    white = rec["result"].astype(np.float32) / 2
    return np.where(rec["stm"] == 0, white, 1 - white).astype(np.float32)


def record_board(r):
    """{square: piece code} of one record."""
    codes = nibbles(np.asarray(r).reshape(1))[0]
    occ = int(r["occ"])
    board, n = {}, 0
    for sq in range(64):
        if occ >> sq & 1:
            board[sq] = int(codes[n])
            n += 1
    return board


def board_fen(board, stm):
    """The placement and side of a FEN (no castling, no en passant)."""
    rows = []
    for row in range(8):
        text, empty = "", 0
        for col in range(8):
            code = board.get(row * 8 + col)
            if code is None:
                empty += 1
                continue
            if empty:
                text += str(empty)
            empty = 0
            text += LETTERS[code]
        rows.append(text + (str(empty) if empty else ""))
    return "/".join(rows) + (" w" if stm == 0 else " b") + " - - 0 1"


def record_fen(r):
    return board_fen(record_board(r), int(r["stm"]))


def fen_board(fen):
    """({square: code}, side to move) of a FEN's first two fields."""
    fields = fen.split()
    board, sq = {}, 0
    for ch in fields[0]:
        if ch == "/":
            continue
        if ch.isdigit():
            sq += int(ch)
            continue
        board[sq] = LETTERS.index(ch)
        sq += 1
    return board, 0 if len(fields) < 2 or fields[1] == "w" else 1


def board_record(board, stm, score=0, result=1, ply=0):
    """One record of a position, as the generator writes it."""
    r = np.zeros(1, dtype=RECORD)
    occ, n = 0, 0
    for sq in sorted(board):
        occ |= 1 << sq
        r["pieces"][0, n // 2] |= board[sq] << (n % 2 * 4)
        n += 1
    r["occ"] = occ
    r["score"], r["result"], r["stm"], r["ply"] = score, result, stm, ply
    return r


def main(argv):
    """Summary of a data file, and its first records as FENs."""
    if len(argv) < 2:
        print("usage: sorletdata.py DATA.bin [COUNT]", file=sys.stderr)
        return 2
    rec = open_records(argv[1])
    show = int(argv[2]) if len(argv) > 2 else 5
    valid = valid_mask(rec) if len(rec) else np.zeros(0, bool)
    print("%d records (%d invalid), %.1f MB" % (len(rec), len(rec) - int(valid.sum()),
                                                 len(rec) * 32 / 1e6))
    if len(rec):
        res = np.bincount(rec["result"], minlength=3)
        print("results (white's view): black %d, draw %d, white %d" % (res[0], res[1], res[2]))
        print("score: mean %.1f, |score| mean %.1f" % (rec["score"].mean(), np.abs(rec["score"].astype(int)).mean()))
    for r in rec[:show]:
        print("%s  score %d  result %d  ply %d" % (record_fen(r), r["score"], r["result"], r["ply"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
