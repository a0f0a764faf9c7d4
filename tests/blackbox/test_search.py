"""The search as an interface sees it: answers to "go" in both forms, the
commands read while thinking or analysing, the time budget, and the UCI
answer when there is nothing to play."""
import re
import time

from engine import Session, check, main, run_pipe

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
MATED_FEN = "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"
STALEMATE_FEN = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"
MOVE_RE = re.compile(r"^move ([a-h][1-8][a-h][1-8][qrbn]?)$", re.M)
BESTMOVE_RE = re.compile(r"^bestmove (\S+)(?: ponder \S+)?$", re.M)


def xboard_session(seconds):
    s = Session()
    s.send("xboard")
    s.expect("done=1")
    s.send("st %s" % seconds)
    return s


def fen_after(moves):
    """The engine's own FEN after playing moves from the start: a move the
    engine does not accept leaves the start position."""
    _, out = run_pipe(["position startpos moves " + moves, "fen", "quit"], timeout=20)
    return out.strip().splitlines()[-1]


def test_xboard_go_answers_with_a_legal_move():
    s = xboard_session(0.3)
    try:
        s.send("go")
        out = s.expect("move ", timeout=20) + s.expect("\n", timeout=5)
        m = MOVE_RE.search(out)
        check(m is not None, "no move line in %r" % out[-300:])
        check(START_FEN not in fen_after(m.group(1)), "move %s is not legal" % m.group(1))
    finally:
        s.kill()


def test_uci_go_gives_exactly_one_bestmove():
    s = Session()
    try:
        s.send("uci")
        s.expect("uciok")
        s.send("position startpos moves e2e4")
        s.send("go wtime 4000 btime 4000")
        out = s.expect("bestmove", timeout=20) + s.expect("\n", timeout=5)
        out += s.drain(1.0)
        found = BESTMOVE_RE.findall(out)
        check(len(found) == 1, "bestmove lines: %r" % found)
        check("info multipv 1 depth 1 score" in out, "no report in %r" % out[:300])
        check(START_FEN not in fen_after("e2e4 " + found[0]), "bestmove %s is not legal" % found[0])
    finally:
        s.kill()


def test_stop_ends_go_infinite_and_isready_is_answered_while_searching():
    s = Session()
    try:
        s.send("uci")
        s.expect("uciok")
        s.send("position startpos")
        s.send("go infinite")
        time.sleep(0.5)
        s.send("isready")
        before = s.expect("readyok", timeout=3)
        check("bestmove" not in before, "search ended before isready")
        s.send("ping 7")
        s.expect("pong 7", timeout=3)
        t = time.time()
        # One write: the line after "stop" is left for the command loop.
        s.proc.stdin.write(b"stop\nfen\n")
        s.proc.stdin.flush()
        out = s.expect("bestmove", timeout=5)
        check(time.time() - t < 3, "stop took too long")
        out += s.expect("KQkq", timeout=5)  # the fen line, after the answer
        check(len(BESTMOVE_RE.findall(out + s.drain(0.3))) == 1, "several bestmoves")
    finally:
        s.kill()


def test_question_mark_moves_at_once():
    s = xboard_session(60)
    try:
        s.send("go")
        time.sleep(0.5)
        t = time.time()
        s.send("?")
        s.expect("move ", timeout=5)
        check(time.time() - t < 3, "? did not move at once")
    finally:
        s.kill()


def test_new_and_result_abort_without_a_move_then_start_a_game():
    for word in ("new", "result 1-0 {resign}"):
        s = xboard_session(60)
        try:
            s.send("setboard 4k3/8/8/8/8/8/4P3/R3K3 w Q - 0 1")
            s.send("force")
            s.send("go")
            time.sleep(0.5)
            s.send(word)
            s.send("fen")
            out = s.expect(START_FEN + "\n", timeout=5)
            check(not MOVE_RE.search(out), "%s: a move was announced: %r" % (word, out[-300:]))
            # force mode was cleared: a move entered is answered
            s.send("st 0.2")
            s.send("e2e4")
            s.expect("move ", timeout=10)
        finally:
            s.kill()


def test_quit_during_search_exits_zero_quickly():
    s = Session()
    try:
        s.send("uci")
        s.expect("uciok")
        s.send("go infinite")
        time.sleep(0.5)
        t = time.time()
        s.send("quit")
        code = s.proc.wait(timeout=5)
        check(code == 0, "exit status %s" % code)
        check(time.time() - t < 3, "quit took too long")
        check(b"bestmove" not in s.seen + s.proc.stdout.read(), "a move was announced")
    finally:
        s.kill()


def test_time_budget_is_honoured():
    for line, low, high in (("st 1", 0.5, 3.0), ("time 1000", 0.2, 2.0)):
        s = xboard_session(1)
        try:
            s.send(line)
            t = time.time()
            s.send("go")
            s.expect("move ", timeout=20)
            took = time.time() - t
            check(low <= took <= high, "%s: moved after %.2f s" % (line, took))
        finally:
            s.kill()


def test_uci_nothing_to_play_answers_0000():
    for fen in (MATED_FEN, STALEMATE_FEN):
        s = Session()
        try:
            s.send("uci")
            s.expect("uciok")
            s.send("position fen " + fen)
            s.send("go wtime 1000 btime 1000")
            out = s.expect("bestmove", timeout=20) + s.expect("\n", timeout=5)
            check(BESTMOVE_RE.findall(out) == ["0000"], "answer %r" % out[-200:])
            s.send("fen")
            s.expect(fen + "\n", timeout=5)  # unchanged
        finally:
            s.kill()
    # console form: no move line at all
    s = xboard_session(0.2)
    try:
        s.send("setboard " + MATED_FEN)
        s.send("go")
        s.send("ping 9")
        out = s.expect("pong 9", timeout=30)
        check(not MOVE_RE.search(out), "console announced %r" % out[-200:])
    finally:
        s.kill()


def test_multipv_outside_its_range_is_refused():
    for value, lines in (("3", 3), ("0", 1), ("-4", 1), ("100000", 1), ("128", 20)):
        s = Session()
        try:
            s.send("uci")
            s.expect("uciok")
            s.send("setoption name MultiPV value " + value)
            s.send("position startpos")
            s.send("go wtime 3000 btime 3000")
            out = s.expect("bestmove", timeout=30)
            numbers = [int(n) for n in re.findall(r"info multipv (\d+) depth 3 ", out)]
            check(numbers == list(range(1, lines + 1)), "MultiPV %s: lines %r" % (value, numbers))
        finally:
            s.kill()
    # changed during the search: still one line per depth at most the new count
    s = Session()
    try:
        s.send("uci")
        s.expect("uciok")
        s.send("position startpos")
        s.send("go infinite")
        time.sleep(0.3)
        s.send("setoption name MultiPV value 999")
        s.send("setoption name MultiPV value 2")
        time.sleep(0.5)
        s.send("stop")
        out = s.expect("bestmove", timeout=10)
        check("info string Bad value '999' for MultiPV" in out, "no refusal: %r" % out[-500:])
        check(max(int(n) for n in re.findall(r"info multipv (\d+)", out)) <= 2, "over 2 lines")
    finally:
        s.kill()


def test_analyze_runs_until_exit_and_drops_moves():
    s = xboard_session(0.1)
    try:
        s.send("analyze")
        time.sleep(1.2)  # far beyond the budget: the clock does not end analysis
        s.send("e2e4")
        s.send("board")
        s.send("exit")
        s.send("fen")
        out = s.expect(" 0 1", timeout=10)
        check(not MOVE_RE.search(out), "analysis played a move")
        check(out.strip().endswith(START_FEN), "position changed: %r" % out[-200:])
    finally:
        s.kill()


def test_stop_words_need_their_length_in_each_search():
    # Thinking: "stop" needs four letters, so "st" and "sto" are dropped.
    s = Session()
    try:
        s.send("uci")
        s.expect("uciok")
        s.send("go infinite")
        time.sleep(0.3)
        s.send("st")
        s.send("sto")
        s.send("isready")
        out = s.expect("readyok", timeout=5)
        check("bestmove" not in out + s.drain(0.3), "a short stop word ended the search")
        s.send("stop")
        s.expect("bestmove", timeout=5)
    finally:
        s.kill()
    # Analysing: two letters are enough, and nothing is played.
    s = xboard_session(60)
    try:
        s.send("analyze")
        time.sleep(0.3)
        s.send("st")
        s.send("fen")
        out = s.expect(START_FEN + "\n", timeout=5)
        check(not MOVE_RE.search(out), "analysis played a move")
    finally:
        s.kill()


if __name__ == "__main__":
    main([test_xboard_go_answers_with_a_legal_move, test_uci_go_gives_exactly_one_bestmove,
          test_stop_ends_go_infinite_and_isready_is_answered_while_searching,
          test_question_mark_moves_at_once, test_new_and_result_abort_without_a_move_then_start_a_game,
          test_quit_during_search_exits_zero_quickly, test_time_budget_is_honoured,
          test_uci_nothing_to_play_answers_0000, test_multipv_is_held_inside_its_range,
          test_analyze_runs_until_exit_and_drops_moves,
          test_stop_words_need_their_length_in_each_search])
