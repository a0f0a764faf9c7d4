"""The command interpreter through a pipe: a table of input lines and the
exact text they produce, then bad input, long lines and files."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
START_BOARD = ("\n r n b q k b n r\n p p p p p p p p\n - - - - - - - -\n - - - - - - - -\n"
               " - - - - - - - -\n - - - - - - - -\n P P P P P P P P\n R N B Q K B N R\n")
START_LIST = ("h2h4 g2g4 f2f4 e2e4 d2d4 c2c4 b2b4 a2a4 h2h3 g2g3 f2f3 e2e3 d2d3 c2c3 "
              "b2b3 a2a3 g1h3 g1f3 b1c3 b1a3  -- total 20 moves\n")
UCI = ("id name Sorlet 5.5 QX\nid author Orlund\n"
       "option name Hash type spin default 32 min 1 max 32768\n"
       "option name MultiPV type spin default 1 min 1 max 128\n"
       "option name Style type combo default classic var classic var modern\n"
       "option name Move Overhead type spin default 10 min 0 max 5000\n"
       "option name Clear Hash type button\n"
       "option name Ponder type check default false\n"
       "option name UCI_Chess960 type check default false\nuciok\n")
FEATURE = ('\nfeature myname="Sorlet 5.5 QX" setboard=1 analyze=1 colors=0 san=0 ping=1'
           ' name=1 sigint=0 memory=1 variants="normal,fischerandom" option="Style -combo classic /// modern"'
           ' option="Move Overhead -spin 10 0 5000" option="Clear Hash -button" done=1\n\n')
FOOLS_MATE = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
AFTER_E4_D5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2"
AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"
LONG = "x" * 5000
# Knight moves out and back: the start position again after every fourth move.
SHUFFLE = " ".join(["g1f3 g8f6 f3g1 f6g8"] * 1000)


def session_output(lines):
    """What the engine writes for the lines, without its start-up text."""
    _, banner = engine.run_pipe(["quit"])
    code, out = engine.run_pipe(list(lines) + ["quit"])
    check(code == 0, "exit status %s for %r" % (code, lines[:3]))
    check(out.startswith(banner), "start-up text differs: %r" % out[:200])
    return out[len(banner):]


# (input lines, exact output)
CASES = [
    # Lines that are neither moves nor commands.
    ([""], "Unknown command: \n"),
    (["   "], "Unknown command:    \n"),
    ([" quit"], "Unknown command:  quit\n"),
    (["Quit"], "Unknown command: Quit\n"),
    (["e2e4 "], "Unknown command: e2e4 \n"),
    (["e3e4"], "Unknown command: e3e4\n"),
    (["e2e4Q"], "Unknown command: e2e4Q\n"),
    # A piped engine speaks UCI from the start: a stop or a ponderhit that
    # crossed the end of a search is taken silently, isready answered.
    (["stop", "ponderhit", "isready"], "readyok\n"),
    (["sto", "stopx", "ponder", "ponderhitx"],
     "Unknown command: sto\nUnknown command: stopx\nUnknown command: ponder\n"
     "Unknown command: ponderhitx\n"),
    (["exit"], "Unknown command: exit\n"),
    (["otim 100", "fen"], "Unknown command: otim 100\n" + START + "\n"),
    # A new UCI game clears the tables quietly.
    (["ucinewgame"], ""),
    (["\x01\x7f\xff junk"], "Unknown command: \x01\x7f\xff junk\n"),
    (["ab\x00cd", "fen"], "Unknown command: ab\n" + START + "\n"),
    ([LONG], "Unknown command: " + LONG + "\n"),
    # Typed moves: played only when generated and legal.
    (["e2e5", "fen"], "Incorrect move\n" + START + "\n"),
    (["e7e5", "fen"], "Incorrect move\n" + START + "\n"),
    (["e1e2", "fen"], "Incorrect move\n" + START + "\n"),
    (["force", "e2e4", "fen"], AFTER_E4 + "\n"),
    (["force", "setboard 4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1f2", "e1d2", "e1e2", "fen"],
     "Incorrect move\nIncorrect move\n4k3/8/8/8/8/8/4K3/8 b - - 0 1\n"),
    (["force", "setboard k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", "e7e8Q", "e7e8q", "fen"],
     "Incorrect move\nUnknown command: e7e8Q\nk3Q3/8/8/8/8/8/8/4K3 b - - 0 1\n"),
    (["force", "setboard 2k5/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8r", "fen"],
     "2k1R3/8/8/8/8/8/8/4K3 b - - 0 1\n"),
    # Console diagnostics.
    (["board"], START_BOARD + "\n"),
    (["force", "e2e4", "e7e5", "b"],
     "\n r n b q k b n r\n p p p p - p p p\n - - - - - - - -\n - - - - p - - -\n"
     " - - - - P - - -\n - - - - - - - -\n P P P P - P P P\n R N B Q K B N R\n"
     "\n e2e4 e7e5 \n \n"),
    (["list"], START_LIST),
    (["setboard " + FOOLS_MATE, "l"], " -- total 0 moves\n"),
    (["setboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "list"], " -- total 0 moves\n"),
    (["force", "g1f3", "g8f6", "f3g1", "f6g8", "rep", "e2e4", "rep"],
     "total = 2\ntotal = 1\n"),
    (["rep"], "total = 1\n"),
    (["attacks"], "\n" + "".join(
        w + "   " + b + "\n" for w, b in [
            (" - - - - - - - -", " - 1 1 1 1 1 1 -"),
            (" - - - - - - - -", " 1 1 1 4 4 1 1 1"),
            (" - - - - - - - -", " 2 2 3 2 2 3 2 2"),
            (" - - - - - - - -", " - - - - - - - -"),
            (" - - - - - - - -", " - - - - - - - -"),
            (" 2 2 3 2 2 3 2 2", " - - - - - - - -"),
            (" 1 1 1 4 4 1 1 1", " - - - - - - - -"),
            (" - 1 1 1 1 1 1 -", " - - - - - - - -")]) + "\n"),
    (["t"], "\n - - - - - - - -\n - - - 1 1 - - -\n - - 1 1 1 1 - -\n - 1 1 1 1 1 1 -\n"
            " - - 1 1 1 1 - -\n - - - - - - - -\n - - - - - - - -\n - - - - - - - -\n\n"
            "\n - - - - - - - -\n - - - - - - - -\n - - - - - - - -\n - - 1 1 1 1 - -\n"
            " - 1 1 1 1 1 1 -\n - - 1 1 1 1 - -\n - - - 1 1 - - -\n - - - - - - - -\n\n"),
    (["mirror", "fen", "mi", "fen"],
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\n" + START + "\n"),
    # Take-backs; nothing to take back changes nothing.
    (["undo", "remove", "fen"], START + "\n"),
    (["force", "e2e4", "e7e5", "u", "fen", "force", "e7e5", "rem", "fen"],
     AFTER_E4 + "\n" + START + "\n"),
    (["force", "e2e4", "new", "fen", "force", "e2e4", "result 1-0 {x}", "fen"],
     START + "\n" + START + "\n"),
    # Protocol identification and answers.
    (["xboard", "protover 2", "accepted setboard"], FEATURE),
    (["uci"], UCI),
    (["isready"], "readyok\n"),
    (["ping 12"], "pong 12\n"),
    (["ping"], "pong\n"),
    (["ping   7 x"], "pong   7 x\n"),
    (["?", "computer", "easy", "hard", "level 40 5 0", "name Someone", "post", "random",
      "st 0.5", "time 6000", "fen"], START + "\n"),
    # setboard: the text after the keyword; nothing after it changes nothing.
    (["setboard 8/8/8/8/8/8/8/K6k b - - 3 40", "fen"], "8/8/8/8/8/8/8/K6k b - - 3 40\n"),
    (["setboard", "fen", "setboard ", "fen"], START + "\n" + START + "\n"),
    # UCI position.
    (["position startpos moves e2e4 e7e5", "fen"], AFTER_E4_E5 + "\n"),
    (["position startpos", "fen"], START + "\n"),
    (["force", "e2e4", "position startpos moves", "fen"], START + "\n"),
    (["position fen " + FOOLS_MATE, "fen"], FOOLS_MATE + "\n"),
    (["position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1 moves e1g1 e8d7", "fen"],
     "8/3k4/8/8/8/8/8/5RK1 w - - 2 2\n"),
    (["position  fen  8/8/8/8/8/8/8/K6k w - - 0 1  moves  a1b1", "fen"],
     "8/8/8/8/8/8/8/1K5k b - - 1 1\n"),
    # The move list starts after the first "moves" in the line, whole word or not.
    (["position fen 8/8/8/8/8/8/8/K6k w - - 0 1 premoves a1b1", "fen"],
     "8/8/8/8/8/8/8/1K5k b - - 1 1\n"),
    (["force", "e2e4", "position", "fen", "position foo", "fen"],
     AFTER_E4 + "\n" + AFTER_E4 + "\n"),
    (["position startpos moves " + SHUFFLE, "fen"],
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4000 2001\n"),
]

# Move words of a "position" line that are not legal moves of the position
# reached: the list ends there with a note, the moves before it stay played.
BAD_MOVE_WORDS = [
    ("e2e4 xyz e7e5", "xyz", AFTER_E4),
    ("e2e4 e2e4 e7e5", "e2e4", AFTER_E4),           # empty from-square
    ("e2e4 e7e5 e8e7 b1c3", "e8e7", AFTER_E4_E5),   # not generated
    ("e2e4 e1e2", "e1e2", AFTER_E4),                # a piece of the side not to move
    ("e2e4 d7d5 d1d2 g1f3", "d1d2", AFTER_E4_D5),     # own piece on the target
    ("e2e4 e7e5 e5e4", "e5e4", AFTER_E4_E5),
    ("e2e4 e7e5 e4e5q", "e4e5q", AFTER_E4_E5),
    ("e2e4 e7e5 e2e4e5 g1f3", "e2e4e5", AFTER_E4_E5),
    ("e2e4 \x01\xff", "\x01\xff", AFTER_E4),
]


def test_table():
    for lines, expected in CASES:
        out = session_output(lines)
        expected = expected.encode().decode("latin-1")  # the engine echoes bytes
        check(out == expected, "for %r:\n got %r\nwant %r" % (
            [l[:60] for l in lines], out[:600], expected[:600]))


def test_bad_move_words_end_the_list():
    for moves, bad, fen in BAD_MOVE_WORDS:
        out = session_output(["position startpos moves " + moves, "fen"])
        lines = out.split("\n")
        check(len(lines) == 3 and lines[2] == "", "for %r got %r" % (moves, out))
        check(lines[0].startswith("info string ") and bad.encode().decode("latin-1") in lines[0],
              "for %r the note is %r" % (moves, lines[0]))
        check(lines[1] == fen, "for %r the position is %r" % (moves, lines[1]))
    # A move into check is refused the same way, and nothing is played.
    fen = "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"
    out = session_output(["position fen %s moves e1f2 e2f2" % fen, "fen"])
    lines = out.split("\n")
    check(len(lines) == 3 and lines[0].startswith("info string ") and "e1f2" in lines[0]
          and lines[1] == fen, out)


def test_long_game_keeps_its_history():
    # 4000 half-moves: the board lists them all, the count of the position
    # reaches back to the start, and take-backs go on past the first 533.
    out = session_output(["position startpos moves " + SHUFFLE, "board", "rep", "undo", "fen"]
                         + ["undo"] * 3599 + ["rep", "fen"])
    history = out.split("\n\n ")[1].split("\n")[0].split()
    check(len(history) == 4000, "history of %d moves" % len(history))
    check(history[-4:] == ["g1f3", "g8f6", "f3g1", "f6g8"], history[-4:])
    check("total = 1001\n" in out, out[-300:])
    check("\nrnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 3999 2000\n" in out, out[-300:])
    check(out.endswith("total = 101\nrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 400 201\n"),
          out[-200:])


def perft_depth_one(out):
    lines = out.split("\n")
    moves = [l for l in lines if " - " in l]
    return len(moves) == 20 and all(l.endswith(" - 1") for l in moves) and "\nNodes: 20\n" in out


def test_perft_depth_words():
    # Perft reads (and drops) waiting lines, so the pipe is kept open until it ends.
    for line in ["perft", "perft 0", "perft -99999999999", "perft abc", "pe 1"]:
        s = engine.Session()
        try:
            s.expect("Sorlet 5.5 QX")
            s.drain(0.2)
            s.send(line)
            out = s.expect("Knps:")
            out += s.expect("\n\n")
            check(perft_depth_one(out), "for %r got %r" % (line, out))
            s.send("quit")
            check(s.close() == 0, "exit status")
        finally:
            s.kill()


def test_bad_input():
    with engine.temp_dir() as tmp:
        fens = os.path.join(tmp, "three.fen")
        with open(fens, "wb") as f:
            f.write(b"8/8/8/8/8/8/8/K6k w - - 0 1\n"
                    b"8/8/8/8/8/8/8/K6k b - - 0 7\r\n"
                    b"4k3/8/8/8/8/8/8/4K3 w - - 0 1")   # last line without a line end
        missing = os.path.join(tmp, "missing.fen")
        # (input lines, exact output or a test of it)
        cases = [
            (["load"], ""),
            (["load " + missing, "fen"], "Can't open file: %s\n%s\n" % (missing, START)),
            (["load " + tmp, "fen"], "Can't open file: %s\n%s\n" % (tmp, START)),
            (["load " + "y" * 5000], "Can't open file: %s\n" % ("y" * 5000)),
            (["load /dev/zero", "mt /dev/zero", "epdtest /dev/zero"],
             "Can't open file: /dev/zero\nCan't open file: /dev/zero\n"
             "Unable to open file: /dev/zero\n"),
            (["load %s 3" % fens, "fen"], "4k3/8/8/8/8/8/8/4K3 w - - 0 1\n" * 2),
            (["load %s 2" % fens, "fen"], "8/8/8/8/8/8/8/K6k b - - 0 7\n" * 2),
            (["lo %s" % fens, "fen"], "8/8/8/8/8/8/8/K6k w - - 0 1\n" * 2),
            (["load %s  3" % fens, "fen"], "4k3/8/8/8/8/8/8/4K3 w - - 0 1\n" * 2),
        ] + [
            (["load %s %s" % (fens, n), "fen"], "Incorrect line number\n" + START + "\n")
            for n in ["0", "4", "-1", "x", "99999999999", "-99999999999", "4294967298"]
        ] + [
            # Overflowing and unreadable numbers: no change, no message, no crash.
            (["st 99999999999999999999", "st -5", "st abc", "st", "st 1e999", "st nan",
              "time 99999999999", "time -99999999999", "time", "time x", "time 214748365",
              "isready"], "readyok\n"),
            # Each refused option line says why in one line.
            (["setoption", "setoption name", "setoption name MultiPV",
              "setoption name MultiPV value", "setoption name MultiPV value 99999999999",
              "setoption name MultiPV value -3", "setoption name Hash value 99999999999",
              "setoption name Hash value -1", "setoption name Foo value 3",
              "setoption name multipv value 3", "isready"],
             "info string Usage: setoption name NAME [value VALUE]\n" * 2
             + "info string Bad value '' for MultiPV: MultiPV takes a number from 1 to 128\n" * 2
             + "info string Bad value '99999999999' for MultiPV: MultiPV takes a number from 1 to 128\n"
             + "info string Bad value '-3' for MultiPV: MultiPV takes a number from 1 to 128\n"
             + "info string Bad value '99999999999' for Hash: Hash takes a number from 1 to 32768\n"
             + "info string Bad value '-1' for Hash: Hash takes a number from 1 to 32768\n"
             + "info string Unknown option: Foo\nreadyok\n"),
            # Set-up commands with nothing or junk behind them.
            (["position", "position fen", "position startpos moves", "position moves e2e4",
              "fen"], START + "\n"),
            (["position fen garbage moves e2e4", "isready"],
             lambda out: out.startswith("info string ") and out.endswith("\nreadyok\n")
             and out.count("\n") == 2),
            (["position startpos moves " + "e" * 5000, "fen"],
             lambda out: out.startswith("info string ") and out.endswith("\n" + START + "\n")),
            (["setboard garbage", "list", "board", "attacks", "rep", "mirror", "undo",
              "t", "isready"], lambda out: out.endswith("readyok\n")),
            (["setboard " + "z" * 5000, "fen", "isready"],
             lambda out: out.endswith("readyok\n")),
            (["epdtest", "epdtest " + missing, "epdtest " + tmp, "fen"],
             "usage: epdtest <file.epd> <seconds>\nUnable to open file: %s\n"
             "Unable to open file: %s\n%s\n" % (missing, tmp, START)),
            (["mt", "mt " + missing, "mt " + tmp, "fen"],
             "Can't open file: %s\nCan't open file: %s\n%s\n" % (missing, tmp, START)),
            (["ping " + "9" * 5000], "pong " + "9" * 5000 + "\n"),
            (["\xff" * 5000], "Unknown command: " + "\xff" * 5000 + "\n"),
        ]
        for lines, expected in cases:
            out = session_output(lines)
            if callable(expected):
                good = expected(out)
            else:
                expected = expected.encode().decode("latin-1")
                good = out == expected
            check(good, "for %r:\n got %r\nwant %r" % (
                [l[:60] for l in lines], out[:600], expected if isinstance(expected, str) else "?"))


def started_session():
    s = engine.Session()
    s.expect("Sorlet 5.5 QX")
    s.drain(0.2)
    return s


def test_search_rows():
    s = started_session()
    try:
        s.send("eval")
        check(s.expect("\n").strip() == "eval = 0", "eval of the start position")
        # "infinite" and "movetime" budget one search only: with "st 0" in
        # force the search would answer at once, and afterwards it does again.
        for go in ["go infinite", "go movetime 100000"]:
            s.send("st 0")
            s.send("position startpos")
            s.send(go)
            early = s.drain(1.0)
            check("bestmove" not in early, "%s answered before stop: %r" % (go, early[-200:]))
            s.send("stop")
            s.expect("bestmove ")
            s.send("position startpos")
            s.send("go")
            s.expect("bestmove ", timeout=20)
        # A typed move is answered unless in force mode; "go" leaves force mode.
        s.send("xboard")
        s.send("st 0")
        s.send("new")
        s.send("force")
        s.send("e2e4")
        s.send("go")
        first = s.expect("\nmove ")
        check(first.count("\nmove ") == 1, "force mode answered a move: %r" % first[-300:])
        reply = s.expect("\n")
        s.send("d2d4")
        s.expect("\nmove ")
        s.expect("\n")
        s.send("board")
        board = s.expect("\n \n")
        history = board.split("\n\n ")[-1].split()
        check(len(history) == 4 and history[:2] == ["e2e4", reply.strip()] and history[2] == "d2d4",
              "history %r" % history)
        s.send("quit")
        check(s.close() == 0, "exit status")
    finally:
        s.kill()


if __name__ == "__main__":
    engine.main([test_table, test_bad_move_words_end_the_list, test_long_game_history_is_trimmed,
                 test_perft_depth_words, test_bad_input, test_search_rows])
