#!/usr/bin/env python3
"""Writes a book of Chess960 start positions as EPD (Shredder-FEN castling),
one per line, chosen by their standard numbers (0 to 959, 518 being the
standard start, which is left out).

    scripts/chess960_book.py [COUNT] > tests/data/chess960.epd
"""
import sys

# Where the two knights stand among the five squares left after the
# bishops and the queen, by the number's last digit.
KNIGHTS = [(0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4)]


def BackRank(n):
    """The white pieces of start number n, files a to h."""
    rank = [None] * 8
    n, b = divmod(n, 4)
    rank[2 * b + 1] = "B"
    n, b = divmod(n, 4)
    rank[2 * b] = "B"
    n, q = divmod(n, 6)
    free = [f for f in range(8) if rank[f] is None]
    rank[free[q]] = "Q"
    free = [f for f in range(8) if rank[f] is None]
    for i in KNIGHTS[n]:
        rank[free[i]] = "N"
    # The three squares left hold rook, king, rook.
    for f, piece in zip([f for f in range(8) if rank[f] is None], "RKR"):
        rank[f] = piece
    return "".join(rank)


def Epd(n):
    white = BackRank(n)
    rooks = [f for f in range(8) if white[f] == "R"]
    rights = "ABCDEFGH"[rooks[1]] + "ABCDEFGH"[rooks[0]]
    rights += rights.lower()
    return f"{white.lower()}/pppppppp/8/8/8/8/PPPPPPPP/{white} w {rights} - id \"SP{n}\";"


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 40
    assert BackRank(518) == "RNBQKBNR"
    chosen = []
    i = 0
    while len(chosen) < count:
        n = (i * 233 + 17) % 960
        i += 1
        if n != 518 and n not in chosen:
            chosen.append(n)
    for n in chosen:
        print(Epd(n))


if __name__ == "__main__":
    main()
