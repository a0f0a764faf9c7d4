"""Play at a limited strength (UCI_LimitStrength, UCI_Elo): legal moves in
good time under a movetime, a clock and pondering; at a low level now and
then a move other than the full-strength choice, whose ponder move follows
it; at mid and high levels never a move from a table of blunders (a mate in
one missed, the queen given away); the same answers from the same input."""
import re
import time

from engine import Session, check, main
from move_oracle import Oracle

# Middlegames and endgames with several playable moves each.
POSITIONS = [
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 0 14",
    "r4rk1/1b2qp2/4p1pQ/p2p4/3P4/1pP2P1P/1PR2NP1/1R4K1 w - - 0 24",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2Q1RK1 b - - 0 9",
    "2r2rk1/1p2bppp/p1n1pn2/q7/3P4/P1N1BN2/1P2BPPP/2RQ1RK1 w - - 0 15",
    "8/5pk1/6p1/3R4/5P2/r5PP/5K2/8 b - - 0 40",
    "6k1/pp3ppp/4p3/3n4/3P4/2N2P2/PP4PP/6K1 w - - 0 30",
    "r3k2r/pbpnqppp/1p1ppn2/8/2PP4/2NBPN2/PP3PPP/R2Q1RK1 w kq - 0 10",
]

# A mate in one that every level plays, though other moves keep a won game
# (in the last, a dozen mate in two and two stalemate).
MATES_IN_ONE = [
    ("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8"),
    ("r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7"),
    ("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", "b1b8"),
]
# The queen attacked, and the moves that leave it or put it where it is
# taken at once (Stockfish 15.1 at depth 14: each at least four pawns below
# the best; several queen moves are within a pawn of it). A queen move into
# a pin, a tactic of three plies, is not listed: a level may miss it.
QUEEN_HANGS = [
    ("r1bqkbnr/pppp1ppp/2n5/8/3QP3/8/PPP2PPP/RNB1KBNR w KQkq - 1 4",
     "c2c3 g1e2 c1e3 g1f3 c1g5 f1d3 d4g7 b1c3 d4a7 c1d2 b1a3 h2h3 c2c4 h2h4 d4d6 d4e5 a2a3 a2a4 "
     "b1d2 d4d7 e4e5 f1a6 f1b5 f1e2 d4b6 f1c4 d4c5 f2f3 e1d1 d4b4 f2f4 d4f6 g2g3 c1f4 g1h3 b2b4 "
     "b2b3 e1d2 g2g4 e1e2 c1h6"),
    ("rnb1kbnr/ppp1pppp/8/3q4/8/2N5/PPPP1PPP/R1BQKBNR b KQkq - 1 3",
     "e7e6 c7c6 g8f6 c8e6 c8g4 d5e4 d5g2 d5a2 e7e5 d5d3 d5d2 b8a6 d5c4 d5h5 d5b5 d5f3 d5b3 e8d8 "
     "c8d7 e8d7 b8c6 a7a5 f7f6 a7a6 g7g6 h7h6 h7h5 b8d7 c8f5 g8h6 f7f5 g7g5 c7c5 b7b6 b7b5 c8h3"),
]
# Levels with a small margin, and how many searches at each: enough for
# several turns for a mistake at the level's rate.
MIDDLE_AND_HIGH = {1800: 30, 2100: 30, 2700: 20}
CLOCK = "go wtime 60000 btime 60000"


def answers(lines, elo, timeout=60, shown=None):
    """Runs the lines after the option is set at elo; "GO ..." waits for the
    answer. Returns the (bestmove, ponder) pairs in order; shown, a list,
    gets the first move of each answer's last pv line."""
    s = Session()
    try:
        s.send("uci")
        s.send("setoption name Style value modern")
        s.send("setoption name UCI_LimitStrength value true")
        s.send("setoption name UCI_Elo value %d" % elo)
        got = []
        for line in lines:
            s.send(line)
            if line.startswith("go"):
                out = s.expect("bestmove ", timeout=timeout) + s.expect("\n")
                m = re.search(r"bestmove (\S+)(?: ponder (\S+))?\n", out)
                got.append((m.group(1), m.group(2)))
                if shown is not None:
                    pvs = re.findall(r" pv (\S+)", out)
                    shown.append(pvs[-1] if pvs else None)
        s.send("quit")
        check(s.close() == 0, "exit status")
        return got
    finally:
        s.kill()


def legal(oracle, fen, move, reply=None):
    if move not in oracle.legal_moves(fen):
        return False
    return reply is None or reply in oracle.legal_moves(fen, [move])


def test_legal_moves_in_good_time():
    oracle = Oracle()
    try:
        for elo in (1350, 2850):
            for go, bound in (("go movetime 200", 3.0), ("go wtime 1000 btime 1000", 3.0),
                              ("go wtime 10 btime 10", 1.0),
                              ("go wtime 60000 btime 60000 winc 100 binc 100", 10.0)):
                for fen in POSITIONS[:3]:
                    s = Session()
                    try:
                        for line in ("uci", "setoption name Style value modern",
                                     "setoption name UCI_LimitStrength value true",
                                     "setoption name UCI_Elo value %d" % elo, "position fen " + fen,
                                     "isready"):
                            s.send(line)
                        s.expect("readyok")
                        start = time.monotonic()
                        s.send(go)
                        out = s.expect("bestmove ", timeout=30) + s.expect("\n")
                        took = time.monotonic() - start
                    finally:
                        s.kill()
                    move = re.search(r"bestmove (\S+)", out).group(1)
                    check(legal(oracle, fen, move), "%d %s %s: %s" % (elo, go, fen, move))
                    # The clock's budget, with room for a loaded machine.
                    check(took < bound, "%d %s: %.2f s" % (elo, go, took))
        # A ponder search ends by itself at the level's nodes and answers at the hit.
        s = Session()
        try:
            for line in ("uci", "setoption name UCI_LimitStrength value true",
                         "position fen " + POSITIONS[0], "go ponder wtime 5000 btime 5000"):
                s.send(line)
            time.sleep(0.5)
            check("bestmove" not in s.drain(0.1), "answered before the hit")
            s.send("ponderhit")
            out = s.expect("bestmove ", timeout=10) + s.expect("\n")
        finally:
            s.kill()
        move = re.search(r"bestmove (\S+)", out).group(1)
        check(legal(oracle, POSITIONS[0], move), "after ponderhit: %s" % move)
    finally:
        oracle.close()


def test_a_game_on_a_tiny_clock_is_never_lost_on_time():
    # The engine plays both sides, a GUI's clock taking off what each answer
    # took: at the low level the nodes end the search, at the top the clock.
    oracle = Oracle()
    try:
        for elo in (1350, 2850):
            s = Session()
            try:
                for line in ("uci", "setoption name UCI_LimitStrength value true",
                             "setoption name UCI_Elo value %d" % elo, "isready"):
                    s.send(line)
                s.expect("readyok")
                clock, moves = [1500.0, 1500.0], []
                for ply in range(40):
                    if not oracle.legal_moves(POSITIONS[0], moves):
                        break
                    s.send("position fen %s moves %s" % (POSITIONS[0], " ".join(moves)))
                    start = time.monotonic()
                    s.send("go wtime %d btime %d" % (clock[0], clock[1]))
                    out = s.expect("bestmove ", timeout=30) + s.expect("\n")
                    clock[ply % 2] -= 1000 * (time.monotonic() - start)
                    move = re.search(r"bestmove (\S+)", out).group(1)
                    check(move in oracle.legal_moves(POSITIONS[0], moves),
                          "%d, ply %d: %s after %r" % (elo, ply, move, moves))
                    check(min(clock) > 0, "%d, ply %d: lost on time, clocks %r" % (elo, ply, clock))
                    moves.append(move)
                check(len(moves) >= 20, "%d: %r" % (elo, moves))
            finally:
                s.kill()
    finally:
        oracle.close()


def test_a_low_level_now_and_then_plays_another_move():
    full = []
    s = Session()
    try:
        s.send("uci")
        s.send("setoption name Style value modern")
        for fen in POSITIONS:
            s.send("position fen " + fen)
            s.send("go nodes 300000")
            full.append(re.search(r"bestmove (\S+)", s.expect("bestmove ", 60) + s.expect("\n")).group(1))
    finally:
        s.kill()
    lines = []
    for fen in POSITIONS:
        lines += ["position fen " + fen, CLOCK]
    shown = []
    low = answers(lines, 1350, shown=shown)
    oracle = Oracle()
    try:
        for fen, (move, reply), pv in zip(POSITIONS, low, shown):
            check(legal(oracle, fen, move, reply), "%s: %s ponder %s" % (fen, move, reply))
            # The last line shown is the one of the move played.
            check(pv == move, "%s: bestmove %s after the line of %s" % (fen, move, pv))
    finally:
        oracle.close()
    others = sum(1 for f, (m, _) in zip(full, low) if f != m)
    check(0 < others, "always the full-strength move: %r" % full)


def test_no_blunder_from_the_table_at_mid_and_high_levels():
    oracle = Oracle()
    try:
        # A missed mate: any move but the mate.
        cases = [(fen, oracle.legal_moves(fen) - {mate}, dict(MIDDLE_AND_HIGH, **{"1350": 12}),
                  "a mate in one missed") for fen, mate in MATES_IN_ONE]
    finally:
        oracle.close()
    cases += [(fen, set(bad.split()), MIDDLE_AND_HIGH, "the queen given away")
              for fen, bad in QUEEN_HANGS]
    for fen, bad, levels, why in cases:
        for elo, count in levels.items():
            # Each search is one more move played at the level: a new seed.
            played = [m for m, _ in answers(["position fen " + fen, CLOCK] * count, int(elo))]
            check(len(played) == count and not bad & set(played),
                  "%s, %s: %s, played %r" % (elo, fen, why, played))


def test_the_same_input_gives_the_same_moves():
    lines = []
    for fen in POSITIONS:
        lines += ["position fen " + fen, CLOCK]
    first = answers(lines, 1500)
    check(len(first) == len(POSITIONS), "answers: %r" % first)
    check(answers(lines, 1500) == first, "a second run differs")


if __name__ == "__main__":
    main([test_legal_moves_in_good_time, test_a_game_on_a_tiny_clock_is_never_lost_on_time,
          test_a_low_level_now_and_then_plays_another_move,
          test_no_blunder_from_the_table_at_mid_and_high_levels, test_the_same_input_gives_the_same_moves])
