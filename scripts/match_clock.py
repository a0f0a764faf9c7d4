"""Sorlet's clock in the games of a match.

xboard sends the first engine "time C" (centiseconds left on its own clock)
before each of its moves, and its debug transcript records every such line;
the time of Sorlet's last move of a game comes from the PGN's extended info
("{score/depth seconds}"). From these and the time control this module works
out, per game, how long Sorlet thought per move, what was left on its clock
when the game ended, and which share of the time it was given it used.
"""
import re

TIME_LINE = re.compile(r"\d+ >first : time (-?\d+)\s*$")
GAME_END = re.compile(r"GameEnds\(\d+, (.*), \d+\)$")
SAN = re.compile(r"^(?:[KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](?:=?[QRBN])?|O-O(?:-O)?)[+#]?[!?]*$")


def ClockSequences(debug_path):
    """The "time" values sent to the first engine, one list per finished game."""
    games, current = [], []
    for line in open(debug_path, errors="replace"):
        m = TIME_LINE.match(line)
        if m:
            current.append(int(m.group(1)))
            continue
        end = GAME_END.match(line.strip())
        # xboard may log one ending more than once; a game has at least one move.
        if end and end.group(1) != "(null)" and current:
            games.append(current)
            current = []
    return games


def CommentSeconds(comment):
    """Seconds of thought in an extended-info comment, or None."""
    m = re.search(r"/\d+\s+(?:(\d+):)?(\d+(?:\.\d+)?)\s*$", comment)
    if not m:
        return None
    return int(m.group(1) or 0) * 60 + float(m.group(2))


def MoveTimes(body, white):
    """Seconds (or None) per move of one side, from a PGN game's move text."""
    tokens = re.findall(r"\{[^}]*\}|[^\s{}]+", body)
    times = []
    ply = 0
    last_ours = False
    for tok in tokens:
        if tok.startswith("{"):
            if last_ours and times[-1] is None:
                times[-1] = CommentSeconds(tok[1:-1])
            last_ours = False
            continue
        if re.match(r"^\d+\.+$", tok):
            continue
        move = re.sub(r"^\d+\.+", "", tok)
        if not SAN.match(move):
            last_ours = False
            continue
        ours = (ply % 2 == 0) == white
        if ours:
            times.append(None)
        last_ours = ours
        ply += 1
    return times


def GameClock(clocks, times, base, inc, mps):
    """Clock figures of one game, all in seconds; None when the data disagree.

    clocks: centiseconds before each of Sorlet's moves; times: the PGN's
    seconds per move (only the last one is needed); base: seconds per
    session; inc: increment in seconds; mps: moves per session (0 = one
    session with increment)."""
    k = len(times)
    # One "time" line per move, and one more when Sorlet's flag fell.
    if k == 0 or len(clocks) not in (k, k + 1):
        return None

    def Added(i):  # seconds added after Sorlet's move i (1-based)
        if mps > 0:
            return base if i % mps == 0 else 0
        return inc

    used = []
    for i in range(1, k):
        used.append(clocks[i - 1] / 100 + Added(i) - clocks[i] / 100)
    last = times[-1] if times[-1] is not None else 0.0
    used.append(last)
    if min(used) < -0.05:
        return None
    left = clocks[k - 1] / 100 - last + Added(k)
    total = sum(used)
    result = {"moves": k, "avg": total / k, "left": left, "used": total}
    if mps > 0:
        sessions = k // mps
        if sessions > 0:
            result["share"] = sum(used[:sessions * mps]) / (sessions * base)
            result["sessions"] = sessions
            # Clock just before each control was reached: how close it came.
            result["at_control"] = min(clocks[s * mps - 1] / 100 - used[s * mps - 1]
                                       for s in range(1, sessions + 1))
        else:
            result["share"] = total / base
            result["sessions"] = 0
    else:
        result["share"] = total / (base + inc * k)
    return result


def Describe(clock):
    """One line of clock figures for a game."""
    if clock is None:
        return "clock: no data"
    text = (f"clock: {clock['avg']:.2f} s/move, {clock['left']:.1f} s left, "
            f"used {100 * clock['share']:.0f} %")
    if "sessions" in clock:
        if clock["sessions"]:
            text += (f" of {clock['sessions']} session(s), "
                     f"{clock['at_control']:.1f} s left at the tightest control")
        else:
            text += " of the first session (not completed)"
    return text
