"""Start-up, console versus pipe, the log transcript, input lines and perft."""
import os
import re
import signal
import subprocess
import time

from engine import ENGINE, Session, check, main, run_pipe, run_pty, temp_dir

BANNER = "\nSorlet 5.5 QX (31-Dec-2007)\n\n"
# A root move's line of a perft run.
ROOT_LINE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]? - \d+$", re.M)
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def test_pipe_start_up_is_quiet_and_plain():
    code, out = run_pipe([])
    check(code == 0, "end of input must end the engine with 0, got %r" % code)
    check(out.startswith(BANNER), "banner missing: %r" % out[:80])
    check("\x1b" not in out, "escape codes in a pipe: %r" % out)
    check("White(" not in out and "hash" not in out, "prompt or hash lines in a pipe: %r" % out)
    check(out.endswith(BANNER + "\n") or out == BANNER + "\n", "unexpected output: %r" % out)


def test_terminal_start_up_prompts_in_colour():
    code, out = run_pty(["quit"])
    text = out.decode("latin-1").replace("\r\n", "\n")
    check(code == 0, "quit must exit 0, got %r" % code)
    check("\x1b[1m" in text, "no bright colour on the terminal: %r" % text[:120])
    plain = re.sub("\x1b\\[[0-9;]*m", "", text)
    check(plain.startswith(BANNER), "banner missing: %r" % plain[:80])
    check("White(1): " in plain, "no prompt on the terminal: %r" % plain)


def test_log_is_a_transcript():
    with temp_dir() as d:
        code, out = run_pipe(["bogus\r", "also bogus"], args=["-log", "-log"], cwd=d)
        check(code == 0, "exit code %r" % code)
        with open(os.path.join(d, "sorlet.log"), "rb") as f:
            log = f.read().decode("latin-1")
        check(log.startswith(BANNER), "log lacks the banner: %r" % log[:80])
        check("bogus\r\nUnknown command: bogus\n" in log, "raw input then answer expected: %r" % log)
        check("also bogus\nUnknown command: also bogus\n" in log, "second line: %r" % log)
        check("\x1b" not in log, "escape codes in the log")
        check("Unknown command: bogus\n" in out and "\r" not in out, "CR not stripped: %r" % out)
        # A second run appends.
        run_pipe([], args=["-log"], cwd=d)
        with open(os.path.join(d, "sorlet.log"), "rb") as f:
            check(f.read().decode("latin-1").count("Sorlet 5.5 QX") == 2, "log not appended")


def test_long_lines_are_taken_whole():
    word = "x" * 5000
    code, out = run_pipe([word, "quit"])
    check(("Unknown command: %s\n" % word) in out, "a long line was split")
    check(out.count("Unknown command") == 1, "tail of a long line ran as a command")
    huge = "y" * (1 << 21)
    code, out = run_pipe([huge, "z"], timeout=60)
    check(code == 0, "exit code %r" % code)
    check("yyyy" not in out, "an oversized line ran as a command")
    check(out.count("ignored") == 1 and "Unknown command: z\n" in out, "oversized line: %r" % out[-300:])


def test_perft_reports_and_stops_on_exit():
    code, out = run_pipe(["perft 2"], keep_open=1.0)
    lines = [l for l in out.splitlines() if " - " in l]
    check(len(lines) == 20 and all(l.endswith(" - 20") for l in lines), "perft 2 lines: %r" % lines)
    check(lines[0] == "h2h4 - 20", "first root move: %r" % lines[0])
    check("\nNodes: 400\n" in out and "Time:  " in out and "Knps:  " in out, "summary: %r" % out)
    check("SOMETHING WRONG" not in out, "counter self-test failed")
    # "ex" in the same write as "perft 6" sits in the stream buffer and is
    # read at the first poll inside the first root move's count: that move
    # is still counted to its end, nothing after it, no summary; the line
    # after "ex" runs next.
    s = Session()
    try:
        s.expect("Sorlet 5.5 QX")
        s.proc.stdin.write(b"perft 6\nex\nfen\n")
        s.proc.stdin.flush()
        out = s.expect(START + "\n", timeout=120)
    finally:
        s.kill()
    lines = ROOT_LINE.findall(out)
    check(lines == ["h2h4 - 5385554"], "exit during perft 6: %r" % lines)
    check("Nodes:" not in out, "summary after exit: %r" % out)


def test_quit_ends_a_deep_perft_at_once():
    # Deep inside the first root move's count, at a terminal and on a pipe.
    s = Session()
    try:
        s.send("perft 8")
        out = s.drain(1.0)
        sent = time.time()
        s.send("quit")
        try:
            code = s.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            code = None
        took = time.time() - sent
    finally:
        s.kill()
    check(code == 0 and took < 2.0, "quit during perft 8: exit %r after %.2f s" % (code, took))
    check(not ROOT_LINE.search(out), "the first root move was already done: %r" % out)
    start = time.time()
    code, tty = run_pty(["perft 8", "quit"], settle=1.0, timeout=30)
    took = time.time() - start
    # Two of those seconds are the pauses before "perft 8" and before "quit".
    check(code == 0 and took < 2.0 + 2.0, "quit at a terminal: exit %r after %.2f s" % (code, took))
    check(not ROOT_LINE.search(tty.decode("latin-1")),
          "the first root move was already done: %r" % tty[-300:])


def test_interrupt_signal_is_ignored_on_a_pipe():
    # xboard sends SIGINT to its engines; the engine must carry on.
    s = Session()
    # Once one command has been answered, start-up is over.
    s.send("perft 1")
    s.expect("Nodes: 20\n")
    os.kill(s.proc.pid, signal.SIGINT)
    s.send("perft 1")
    s.expect("Nodes: 20\n")
    check(s.close() == 0, "engine did not end cleanly after SIGINT")


if __name__ == "__main__":
    main([test_pipe_start_up_is_quiet_and_plain, test_terminal_start_up_prompts_in_colour,
          test_log_is_a_transcript, test_long_lines_are_taken_whole, test_perft_reports_and_stops_on_exit,
          test_quit_ends_a_deep_perft_at_once,
          test_interrupt_signal_is_ignored_on_a_pipe])
