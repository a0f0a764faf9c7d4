"""The .nnue file and its integer evaluation in tools/train/nnuefile.py,
held to the format by hand-made nets whose evaluation is worked out here."""
import os
import struct
import sys

import pytest

np = pytest.importorskip("numpy", reason="the net file tools need python3-numpy")

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "train"))
import nnuefile  # noqa: E402
import sorletdata  # noqa: E402


def blank_net(hidden):
    return {"ft_w": np.zeros((768, hidden), "<i2"), "ft_b": np.zeros(hidden, "<i2"),
            "out_w": np.zeros((8, 2 * hidden), "<i2"), "out_b": np.zeros(8, "<i4")}


def small_net():
    """Hidden size 2. Black king e8, white king e1, white rook h1 have these
    features: white's view 708, 380, 255; black's view 380, 708, 583."""
    net = blank_net(2)
    net["ft_b"][:] = [10, 5]
    net["ft_w"][255] = [100, -50]
    net["ft_w"][583] = [7, 300]
    net["ft_w"][380] = [20, 0]
    net["out_w"][0] = [3, 99, -2, 1]
    net["out_b"][0] = -1000
    # The other buckets answer with a constant: 5 (bucket 7) and 1 (bucket 1)
    # times 400 centipawns.
    net["out_b"][7] = 5 * 255 * 64
    net["out_b"][1] = 255 * 64
    return net


def test_fnv1a_is_the_standard_hash():
    assert nnuefile.fnv1a64(b"") == 0xcbf29ce484222325
    assert nnuefile.fnv1a64(b"a") == 0xaf63dc4c8601ec8c
    assert nnuefile.fnv1a64(b"foobar") == 0x85944171f73967e8


@pytest.mark.parametrize("fen, expect", [
    # us (white's view) 130, -45; them 37, 305; activations 16900, 0 and
    # 1369, 65025; sum 112987; 112987 / 255 = 443; (443 - 1000) * 400 / 16320
    # = -13.65, truncated toward zero.
    ("4k3/8/8/8/8/8/8/4K2R w", -13),
    # The views swap: sum 6407782, / 255 = 25128; 24128 * 400 / 16320 = 591.37.
    ("4k3/8/8/8/8/8/8/4K2R b", 591),
    # Thirty-two pieces: bucket 7; six: bucket 1.
    ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 2000),
    ("4k3/8/8/8/8/8/PPP5/4K2R w", 400),
])
def test_integer_evaluation_by_hand(fen, expect):
    board, stm = sorletdata.fen_board(fen)
    assert nnuefile.evaluate(small_net(), board, stm) == expect


def test_feature_indices_follow_the_format():
    # A black pawn on a2 (square 48): white's view 384 + 0 + 48, black's 0 + 0 + 48 ^ 56.
    assert sorletdata.feature_index(0, 1, 0, 48) == 432
    assert sorletdata.feature_index(1, 1, 0, 48) == 8
    # A white queen on d1 (59).
    assert sorletdata.feature_index(0, 0, 4, 59) == 4 * 64 + 59
    assert sorletdata.feature_index(1, 0, 4, 59) == 384 + 4 * 64 + 3


def test_a_written_net_reads_back(tmp_path):
    net = small_net()
    path = str(tmp_path / "small.nnue")
    data = nnuefile.write_net(path, net)
    head = struct.unpack_from("<8s8IQ", data)
    assert head[:9] == (b"SORLNNUE", 1, 768, 2, 8, 1, 255, 64, 400)
    assert head[9] == nnuefile.fnv1a64(data[48:])
    assert len(data) == 48 + (768 * 2 + 2 + 8 * 4) * 2 + 8 * 4
    back, why = nnuefile.read_net(path)
    assert why is None
    for name in net:
        assert back[name].dtype == net[name].dtype and np.array_equal(back[name], net[name])
    # The default size: what the engine compiles.
    assert nnuefile.file_size(256) == 48 + 401952


def spoil(data, at, value):
    return data[:at] + value + data[at + len(value):]


@pytest.mark.parametrize("change, reason", [
    (lambda d: d[:40], "shorter than the header"),
    (lambda d: spoil(d, 0, b"SORLNNUX"), "magic"),
    (lambda d: spoil(d, 8, struct.pack("<I", 2)), "version"),
    (lambda d: spoil(d, 12, struct.pack("<I", 769)), "architecture"),
    (lambda d: spoil(d, 20, struct.pack("<I", 4)), "architecture"),
    (lambda d: spoil(d, 24, struct.pack("<I", 0)), "architecture"),
    (lambda d: spoil(d, 36, struct.pack("<I", 401)), "architecture"),
    (lambda d: spoil(d, 16, struct.pack("<I", 3)), "bytes"),
    (lambda d: d[:-1], "bytes"),
    (lambda d: d + b"\0", "bytes"),
    (lambda d: spoil(d, 100, bytes([d[100] ^ 1])), "hash"),
    (lambda d: spoil(d, 40, bytes([d[40] ^ 1])), "hash"),
])
def test_a_bad_file_is_refused(change, reason):
    data = nnuefile.net_bytes(small_net())
    net, why = nnuefile.parse_net(change(data))
    assert net is None and reason in why


def test_records_give_the_features_of_their_positions():
    fens = ["4k3/8/8/8/8/8/8/4K2R b", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
            "8/8/8/8/8/8/8/K6k w"]
    rec = np.concatenate([sorletdata.board_record(*sorletdata.fen_board(f)) for f in fens])
    us, them, offsets, bucket = sorletdata.batch_features(rec)
    assert list(offsets) == [0, 3, 35] and len(us) == len(them) == 37
    assert list(bucket) == [0, 7, 0]
    # Black to move: "us" is black's view.
    assert sorted(us[:3]) == [380, 583, 708] and sorted(them[:3]) == [255, 380, 708]
    for i, fen in enumerate(fens):
        board, stm = sorletdata.fen_board(fen)
        end = offsets[i + 1] if i + 1 < len(offsets) else len(us)
        want = sorted(int(sorletdata.feature_index(stm, c & 1, (c >> 1) - 1, sq)) for sq, c in board.items())
        assert sorted(us[offsets[i]:end]) == want
        assert sorletdata.record_fen(rec[i]).split()[:2] == (fen.split() + ["w"])[:2]
