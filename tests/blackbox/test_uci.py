"""The UCI dialect through a pipe: the identification text, position set-up,
search answers and budgets, and a scripted UCI client that plays a whole
game against the engine itself, checking every bestmove for legality and
every move's time against the clock."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402
from move_oracle import Oracle  # noqa: E402

UCI = ("id name Sorlet 5.5 QX\nid author Orlund\n"
       "option name Hash type spin default 32 min 1 max 32768\n"
       "option name MultiPV type spin default 1 min 1 max 128\n"
       "option name Style type combo default classic var classic var modern\n"
       "option name Move Overhead type spin default 10 min 0 max 5000\n"
       "option name Clear Hash type button\n"
       "option name Ponder type check default false\n"
       "option name UCI_Chess960 type check default false\nuciok\n")
INFO = re.compile(r"^info multipv (\d+) depth (\d+) score (cp -?\d+|mate -?\d+) "
                  r"nodes \d+ time \d+ pv( [a-h][1-8][a-h][1-8][qrbn]?)+ $")


def uci_session():
    s = engine.Session()
    s.expect("Sorlet 5.5 QX")
    s.send("uci")
    s.expect(UCI)
    return s


def bestmove(s, timeout=20):
    """Waits for the answer; returns (move, the text before it)."""
    out = s.expect("bestmove ", timeout=timeout)
    mv = s.expect("\n", timeout=5).split()[0]
    return mv, out


def test_identification_is_exact():
    lines = ["uci", "isready", "ucinewgame", "debug on", "register later", "ponderhit",
             "stop", "setoption name Foo value 3", "setoption name Hash value 16",
             "setoption name MultiPV value 2", "isready", "quit"]
    _, banner = engine.run_pipe(["quit"])
    code, out = engine.run_pipe(lines)
    check(code == 0, "quit must exit 0, got %r" % code)
    # "ponderhit" and "stop" with no search running are taken silently.
    want = (banner + UCI + "readyok\n" + "".join(
        "Unknown command: %s\n" % l for l in ["debug on", "register later"])
        + "info string Unknown option: Foo\nreadyok\n")
    check(out == want, "got %r\nwant %r" % (out, want))


def test_position_lines():
    cases = [
        ("position startpos moves e2e4 e7e5",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq"),
        ("position startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq"),
        ("position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 0 30", "4k3/8/8/8/8/8/8/R3K3 w Q"),
        ("position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 0 30 moves e1c1 e8e7",
         "8/4k3/8/8/8/8/8/2KR4 w -"),
        ("position fen 4k3/4P3/8/8/8/8/8/4K3 b - - 0 1 moves e8f7 e7e8q",
         "4Q3/5k2/8/8/8/8/8/4K3 b -"),
    ]
    for line, want in cases:
        s = uci_session()
        try:
            s.send(line)
            s.send("fen")
            s.send("isready")
            out = s.expect("readyok\n")
            fen = out.strip().split("\n")[-2]
            check(fen.startswith(want + " "), "%r gives %r, want %r" % (line, fen, want))
            s.send("quit")
            check(s.close() == 0, "exit status")
        finally:
            s.kill()


def test_search_answers_and_budgets():
    oracle = Oracle()
    s = uci_session()
    try:
        # A clock of 3 s gives a short budget; the answer is legal and the
        # reports have the UCI form.
        s.send("position startpos moves e2e4")
        s.send("go wtime 3000 btime 3000 winc 0 binc 0")
        mv, out = bestmove(s)
        check(mv in oracle.legal_moves(moves=["e2e4"]), "bestmove %r not legal" % mv)
        infos = [l for l in out.split("\n") if l.startswith("info multipv")]
        check(infos and all(INFO.match(l) for l in infos), "info lines: %r" % out[-600:])

        # "go infinite" runs until "stop"; isready is answered meanwhile.
        s.send("position startpos")
        s.send("go infinite")
        time.sleep(1.5)
        s.send("isready")
        out = s.expect("readyok\n", timeout=5)
        check("bestmove" not in out, "infinite search ended by itself: %r" % out[-300:])
        s.send("stop")
        mv, _ = bestmove(s, timeout=10)
        check(mv in oracle.legal_moves(), "bestmove %r after stop" % mv)

        # The infinite budget ends with its search: a plain "go" is back on
        # the 3 s clock's budget and answers soon.
        t = time.time()
        s.send("go")
        mv, _ = bestmove(s, timeout=30)
        check(time.time() - t < 20, "plain go after an infinite search took %.1f s" %
              (time.time() - t))

        # movetime is a fixed budget for its search, even after a huge clock.
        s.send("go wtime 900000000 btime 900000000")
        s.send("stop")
        bestmove(s, timeout=10)
        t = time.time()
        s.send("go movetime 300")
        mv, _ = bestmove(s, timeout=30)
        check(time.time() - t < 20, "go movetime 300 took %.1f s" % (time.time() - t))

        # MultiPV 3 reports three lines per depth, best first.
        s.send("setoption name MultiPV value 3")
        s.send("position startpos")
        s.send("go movetime 500")
        mv, out = bestmove(s)
        last = [l for l in out.split("\n") if INFO.match(l)][-3:]
        check([INFO.match(l).group(1) for l in last] == ["1", "2", "3"], "multipv: %r" % last)
        cps = [int(INFO.match(l).group(3).split()[1]) for l in last
               if INFO.match(l).group(3).startswith("cp")]
        check(cps == sorted(cps, reverse=True), "multipv lines not best first: %r" % last)
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()
        oracle.close()


def test_client_plays_a_game():
    # A UCI client as an interface drives it: both sides played by the engine,
    # each move from "position startpos moves ..." with both clocks counting.
    oracle = Oracle()
    s = uci_session()
    clock = [4000, 4000]
    moves = []
    try:
        s.send("setoption name Hash value 8")
        s.send("isready")
        s.expect("readyok\n")
        while len(moves) < 60:
            legal = oracle.legal_moves(moves=moves)
            if not legal:
                break
            side = len(moves) % 2
            s.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
            t = time.time()
            s.send("go wtime %d btime %d winc 100 binc 100" % tuple(clock))
            mv, _ = bestmove(s)
            used = int((time.time() - t) * 1000)
            check(mv in legal, "bestmove %r at ply %d is not legal after %r" %
                  (mv, len(moves), moves))
            clock[side] -= used
            check(clock[side] > 0, "lost on time at ply %d (used %d ms)" % (len(moves), used))
            clock[side] += 100
            moves.append(mv)
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()
        oracle.close()


if __name__ == "__main__":
    engine.main([test_identification_is_exact, test_position_lines,
                 test_search_answers_and_budgets, test_client_plays_a_game])
