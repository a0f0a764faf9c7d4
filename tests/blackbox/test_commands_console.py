"""The interpreter at a terminal: the prompt with whose move it is, bright
white pieces, the same text as through a pipe once colours are gone, and
the hash-size lines in the forms that show them."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

COLOUR = re.compile(rb"\x1b\[[0-9;]*m")
BRIGHT = b"\x1b[1m"


def console(lines):
    code, out = engine.run_pty(lines + ["quit"], settle=0.15)
    check(code == 0, "exit status %s after %r" % (code, lines))
    return out.replace(b"\r\n", b"\n")


def test_prompt_follows_the_game():
    out = COLOUR.sub(b"", console(["force", "e2e4", "e7e5", "undo",
                                   "setboard 8/8/8/8/8/8/8/K6k b - - 0 10", "new"]))
    prompts = re.findall(rb"(White|Black)\((\d+)\): ", out)
    check(prompts == [(b"White", b"1"), (b"White", b"1"), (b"Black", b"1"), (b"White", b"2"),
                      (b"Black", b"1"), (b"Black", b"10"), (b"White", b"1")],
          "prompts %r" % prompts)


def test_no_prompt_after_a_protocol_command():
    for command in ["xboard", "uci"]:
        out = COLOUR.sub(b"", console([command, "fen", "force", "e2e4"]))
        check(out.count(b"White(1): ") == 1 and b"Black(" not in out,
              "%s: %r" % (command, out[-300:]))


def test_uci_lines_only_in_uci_mode():
    # Idle "stop" and "ponderhit" are UCI's: unknown at the console and
    # after "xboard", taken silently once "uci" has been typed.
    for mode, unknown in [([], True), (["xboard"], True), (["uci"], False)]:
        out = COLOUR.sub(b"", console(mode + ["stop", "ponderhit", "isready"]))
        for word in (b"stop", b"ponderhit"):
            check((b"Unknown command: " + word + b"\n" in out) == unknown,
                  "%r, %r: %r" % (mode, word, out[-300:]))
        check(out.count(b"readyok\n") == 1, "%r: isready %r" % (mode, out[-300:]))


def test_board_colours_add_nothing_to_the_text():
    lines = ["force", "e2e4", "e7e5", "board"]
    out = console(lines)
    board = out[out.index(b"board\n") + len(b"board\n"):]
    board = board[:board.index(b"Black(") if b"Black(" in board else len(board)]
    board = board[:board.index(b"White(")]
    # Every white piece letter is bright, every black one and every empty square is not.
    for m in re.finditer(rb"(\x1b\[1m)? ([PNBRQKpnbrqk-])(\x1b\[0m)?", board):
        bright = m.group(1) is not None
        check(bright == m.group(2).isupper(), "square %r in %r" % (m.group(0), board))
        check(bright == (m.group(3) is not None), "colour not reset after %r" % m.group(0))
    plain = COLOUR.sub(b"", board)
    check(b"\x1b" not in plain, "stray escape bytes: %r" % plain)
    _, piped = engine.run_pipe(lines + ["quit"])
    check(plain.decode() in piped, "terminal board %r not in the piped output" % plain)
    check(plain.count(b"\n") == 12 and plain.endswith(b"\n e2e4 e7e5 \n \n"), repr(plain))


def test_hash_option_prints_the_size_lines_where_start_up_does():
    one_mb = "main hash:    41506 nodes = 0.95 MB\npawn hash:      312 nodes = 0.05 MB\n"
    # The console and the xboard form show them, the UCI form does not; a
    # size outside the range is refused.
    lines = ["setoption name Hash value 1", "uci", "setoption name Hash value 2", "xboard",
             "setoption name Hash value 0", "setoption name Hash value 1"]
    text = COLOUR.sub(b"", console(lines)).decode()
    # At a terminal start-up shows the lines of its 32 MB first.
    check(text.count(one_mb) == 2 and text.count("main hash:") == 3, "terminal: %r" % text[-600:])
    code, piped = engine.run_pipe(lines)
    check(code == 0 and piped.count(one_mb) == 1 and piped.count("main hash:") == 1,
          "pipe: %r" % piped)
    check(piped.index("feature ") < piped.index(one_mb), "lines before xboard: %r" % piped)
    check("Error (Hash takes a number from 1 to 32768): setoption name Hash value 0\n" in piped,
          "no refusal after xboard: %r" % piped)


if __name__ == "__main__":
    engine.main([test_prompt_follows_the_game, test_no_prompt_after_a_protocol_command,
                 test_uci_lines_only_in_uci_mode, test_board_colours_add_nothing_to_the_text,
                 test_hash_option_prints_the_size_lines_where_start_up_does])
