"""The interpreter at a terminal: the prompt shows whose move it is, and
the protocol commands silence it."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engine  # noqa: E402
from engine import check  # noqa: E402

COLOUR = re.compile(rb"\x1b\[[0-9;]*m")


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


if __name__ == "__main__":
    engine.main([test_prompt_follows_the_game, test_no_prompt_after_a_protocol_command])
