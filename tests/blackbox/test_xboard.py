"""The xboard dialect through a pipe: the handshake text, a game played move
by move with every answer checked for legality, and the commands that arrive
while the engine thinks (ping, new, result, "?")."""
import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402
from move_oracle import Oracle  # noqa: E402

FEATURE = ('\nfeature myname="Sorlet 5.5 QX" setboard=1 analyze=1 colors=0 san=0 ping=1'
           ' name=1 sigint=0 memory=1 variants="normal,fischerandom" option="Style -combo classic /// modern"'
           ' option="Move Overhead -spin 10 0 5000" option="Clear Hash -button" done=1\n\n')
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def xboard_session():
    s = engine.Session()
    s.expect("Sorlet 5.5 QX")
    s.send("xboard")
    s.expect(FEATURE)
    return s


def fen_of(s):
    s.send("fen")
    s.send("ping 900")
    out = s.expect("pong 900\n")
    return out.strip().split("\n")[-2].strip()


def test_handshake_is_exact():
    # What xboard sends before a game, and lines of the protocol the engine
    # does not take: each unknown one is named back whole.
    lines = ["xboard", "protover 2", "accepted setboard", "accepted done", "rejected sigint",
             "new", "random", "level 40 5 0", "post", "hard", "easy", "computer",
             "name Fairy-Max 5.0b", "ping 12", "otim 6000", "nopost", "sd 9", "white",
             "hint", "ping  7", "quit"]
    _, banner = engine.run_pipe(["quit"])
    code, out = engine.run_pipe(lines)
    check(code == 0, "quit must exit 0, got %r" % code)
    # xboard's routine lines (rejected, otim, ...) are taken silently.
    want = (banner + FEATURE + "pong 12\n"
            "Unknown command: nopost\nUnknown command: sd 9\n"
            "Unknown command: white\nUnknown command: hint\npong  7\n")
    check(out == want, "got %r\nwant %r" % (out, want))


def test_game_against_a_move_oracle():
    # The engine takes White; the other side is played by random legal moves,
    # with the clock lines xboard sends before every move.
    oracle = Oracle()
    s = xboard_session()
    rng = random.Random(5)
    try:
        s.send("new")
        s.send("st 0.1")
        s.send("force")
        s.send("go")
        moves = []
        for turn in range(12):
            s.expect("\nmove ", timeout=20)
            mv = s.expect("\n\n", timeout=5).split("\n")[0]
            legal = oracle.legal_moves(moves=moves)
            check(mv in legal, "engine move %r at move %d is not legal after %r" %
                  (mv, turn + 1, moves))
            moves.append(mv)
            replies = sorted(oracle.legal_moves(moves=moves))
            if not replies or turn == 11:
                break
            reply = rng.choice(replies)
            moves.append(reply)
            s.send("time 1000")
            s.send("otim 1000")
            s.send(reply)
        fen = fen_of(s)
        check(fen.split()[1] == "b", "engine's last move not played on its board: %r" % fen)
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()
        oracle.close()


def test_commands_while_thinking():
    s = xboard_session()
    try:
        # ping waits for the move, "?" makes the engine move now: the pong
        # comes right after the move.
        s.send("st 60")
        s.send("go")
        s.expect(START + "\n", timeout=10)
        s.send("ping 31")
        time.sleep(0.3)
        check("pong" not in s.drain(0.2), "pong before the move")
        t = time.time()
        s.send("?")
        out = s.expect("pong 31\n", timeout=10)
        check(re.search(r"\nmove [a-h][1-8][a-h][1-8]\n\npong 31\n$", out) is not None,
              "pong not right after the move: %r" % out[-200:])
        check(time.time() - t < 20, "'?' took %.1f s" % (time.time() - t))

        # "new" and "result" stop the search and then take effect: start
        # position, force mode off (so a move is answered), no move announced.
        for stopper in ["new", "result 1-0 {White mates}"]:
            s.send("new")
            s.send("force")
            s.send("e2e4")
            s.send("st 60")
            s.send("go")
            s.expect("b KQkq e3 0 1\n", timeout=10)
            s.send(stopper)
            s.send("fen")
            s.send("ping 32")
            out = s.expect("pong 32\n", timeout=10)
            check("move " not in out, "%r during thinking announced a move: %r" % (stopper, out))
            check(out.rstrip("\n").split("\n")[-2] == START,
                  "%r did not reset the board: %r" % (stopper, out))
            s.send("st 0.1")
            s.send("e2e4")
            s.expect("\nmove ", timeout=20)
            s.expect("\n\n", timeout=5)
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()


def test_setup_commands():
    s = xboard_session()
    try:
        fen = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5 20"
        s.send("setboard " + fen)
        check(fen_of(s) == fen, "setboard")
        s.send("new")
        s.send("force")
        for mv in ["e2e4", "e7e5", "g1f3"]:
            s.send(mv)
        s.send("remove")
        check(fen_of(s).startswith("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b"), "remove")
        s.send("undo")
        check(fen_of(s) == START, "undo")
        # Analysis: a move sent meanwhile is played and the analysis goes on
        # from it; exit ends it silently.
        s.send("analyze")
        s.expect(START + "\n", timeout=10)
        time.sleep(0.3)
        s.send("e2e4")
        s.expect("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n", timeout=10)
        s.send("exit")
        out = fen_of(s)
        check(out.startswith("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b"),
              "analysis did not play the move: %r" % out)
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()


if __name__ == "__main__":
    engine.main([test_handshake_is_exact, test_game_against_a_move_oracle,
                 test_commands_while_thinking, test_setup_commands])
