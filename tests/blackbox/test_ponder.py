"""Pondering in both protocols. UCI: "go ponder" has no clock until
"ponderhit" (then its budget counts from there) or "stop" (then the answer
for the position it was given); "bestmove X ponder Y" names the expected
reply. xboard ("hard"): after its move the engine ponders on the expected
reply; that reply makes the search its own think, any other line ends it
without a word."""
import re
import time

import engine
from engine import Session, check, main
from move_oracle import Oracle

BEST = re.compile(r"^bestmove (\S+)(?: ponder (\S+))?$", re.M)


def uci_session():
    s = Session()
    s.send("uci")
    s.expect("uciok")
    s.send("setoption name Ponder value true")
    return s


def test_uci_ponderhit_counts_the_budget_from_there():
    oracle = Oracle()
    s = uci_session()
    try:
        s.send("position startpos moves e2e4")
        s.send("go ponder wtime 2000 btime 2000")
        check("bestmove" not in s.drain(2.5), "answered while pondering")
        start = time.monotonic()
        s.send("ponderhit")
        out = s.expect("bestmove", timeout=10)
        out += s.expect("\n", timeout=5)
        took = time.monotonic() - start
        # The budget of a 2 s clock is well under it; generous for a loaded machine.
        check(took < 1.5, "ponderhit took %.2fs" % took)
        m = BEST.search(out)
        check(m and m.group(1) in oracle.legal_moves(moves=["e2e4"]), "bestmove: %r" % out[-200:])
        check(m.group(2) and m.group(2) in oracle.legal_moves(moves=["e2e4", m.group(1)]),
              "ponder move: %r" % out[-200:])
    finally:
        s.kill()
        oracle.close()


def test_uci_stop_and_quit_during_ponder():
    oracle = Oracle()
    s = uci_session()
    try:
        s.send("position startpos moves d2d4 d7d5")
        s.send("go ponder wtime 100 btime 100")
        check("bestmove" not in s.drain(1.0), "a 100 ms clock ran while pondering")
        s.send("stop")
        out = s.expect("bestmove", timeout=5) + s.expect("\n", timeout=5)
        m = BEST.search(out)
        check(m and m.group(1) in oracle.legal_moves(moves=["d2d4", "d7d5"]), "after stop: %r" % out)
        # A ponder search that ends by itself keeps its answer for the hit.
        s.send("position startpos")
        s.send("go ponder depth 2")
        check("bestmove" not in s.drain(1.0), "answered before the hit")
        s.send("ponderhit")
        check(BEST.search(s.expect("bestmove", timeout=5) + s.expect("\n", timeout=5)), "no answer")
        # quit ends a ponder search at once, without an answer.
        s.send("go ponder wtime 100000 btime 100000")
        time.sleep(0.5)
        s.send("quit")
        start = time.monotonic()
        check(s.close(timeout=5) == 0, "exit status")
        check(time.monotonic() - start < 2, "quit was slow")
        check("bestmove" not in s.buffer.decode("latin-1"), "answered on quit")
    finally:
        s.kill()
        oracle.close()


def fen_after(moves):
    code, out = engine.run_pipe(["position startpos moves " + " ".join(moves), "fen"])
    return out.strip().split("\n")[-1]


def expected_reply(game, echo, oracle):
    """The reply whose position the engine echoed before pondering."""
    target = echo.split()[:4]
    for m in oracle.legal_moves(moves=game):
        if fen_after(game + [m]).split()[:4] == target:
            return m
    return None


def xboard_session():
    s = Session()
    s.send("xboard")
    s.send("protover 2")
    s.send("hard")
    s.send("post")
    s.send("level 0 1 0")
    s.send("new")
    return s


def engine_move(s, timeout=20):
    out = s.expect("\nmove ", timeout=timeout)
    return s.expect("\n", timeout=5).strip(), out


def test_xboard_ponders_on_the_expected_reply():
    oracle = Oracle()
    s = xboard_session()
    try:
        game = ["e2e4"]
        s.send("e2e4")
        hits = misses = 0
        for turn in range(6):
            mv, _ = engine_move(s)
            check(mv in oracle.legal_moves(moves=game), "move %r after %r" % (mv, game))
            game.append(mv)
            # The ponder search echoes the position of the reply it expects.
            echo = s.drain(0.7)
            lines = [l for l in echo.split("\n") if l.count("/") == 7 and len(l.split()) == 6]
            reply = expected_reply(game, lines[-1], oracle) if lines else None
            ours = oracle.legal_moves(moves=game)
            if reply and turn % 2 == 0:
                hits += 1
            else:
                reply = [m for m in ours if m != reply][0]
                misses += 1
            s.send("time 6000")
            s.send("otim 6000")
            s.send(reply)
            game.append(reply)
        mv, _ = engine_move(s)
        check(mv in oracle.legal_moves(moves=game), "last move %r" % mv)
        game.append(mv)
        check(hits >= 2 and misses >= 2, "hits %d, misses %d" % (hits, misses))
        # The engine's board is the game's: force stops the ponder search, silently.
        time.sleep(0.5)
        s.send("force")
        s.send("ping 9")
        out = s.expect("pong 9", timeout=5)
        check("move " not in out, "moved after force: %r" % out[-300:])
        s.send("fen")
        s.send("ping 10")
        fens = [l for l in s.expect("pong 10", timeout=5).split("\n") if l.count("/") == 7]
        check(fens and fens[0].split()[:4] == fen_after(game).split()[:4],
              "board %r, game %r" % (fens, game))
    finally:
        s.kill()
        oracle.close()


def test_xboard_easy_and_quit_end_pondering():
    s = xboard_session()
    try:
        s.send("e2e4")
        engine_move(s)
        time.sleep(0.5)
        s.send("easy")
        s.send("ping 3")
        out = s.expect("pong 3", timeout=5)
        check("move " not in out, "moved on easy")
        check(s.drain(1.0).strip() == "", "still thinking after easy")
        s.send("hard")
        s.send("d2d4")
        engine_move(s)
        time.sleep(0.5)
        s.send("quit")
        check(s.close(timeout=5) == 0, "exit status")
        check("move " not in s.buffer.decode("latin-1"), "moved on quit")
    finally:
        s.kill()


if __name__ == "__main__":
    main([test_uci_ponderhit_counts_the_budget_from_there, test_uci_stop_and_quit_during_ponder,
          test_xboard_ponders_on_the_expected_reply, test_xboard_easy_and_quit_end_pondering])
