#!/usr/bin/env python3
"""Plays Sorlet against fairymax or phalanx under the real xboard program.

  match.py --protocol xboard ENGINE   xboard talks to Sorlet directly
  match.py --protocol uci ENGINE      xboard -> polyglot -> Sorlet (UCI)

With --variant fischerandom xboard deals a Chess960 start for every game;
--opponent sorlet plays the engine against a second copy of itself (under
the xboard protocol), as Fairy-Max and Phalanx do not play that variant.

xboard runs headless (-noGUI) on a private Xvfb display, so several matches
can run at once, each with its own output directory. Every process started
here lives in a process group of its own and is killed by group when the
match ends or its time bound runs out. Prints wins/draws/losses for Sorlet,
its clock use per game, the PGN path and any abnormal game ending, and writes
summary.json beside the PGN (scripts/match_report.py tabulates several);
exits 0 only when all games were played to a regular end with no fault on
Sorlet's side.
"""
import argparse
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCRIPTS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, SCRIPTS)
import match_clock  # noqa: E402

GAME_PATH = "/usr/games"
ENGINE_NAME = "Sorlet"

# Name in the PGN, program to look for, command line under xboard. fairymax
# goes through a filter (see fairymax_filter.py); phalanx runs without
# learning so that parallel matches share no file and games stay independent.
OPPONENTS = {
    "fairymax": ("Fairy-Max", "fairymax", os.path.join(SCRIPTS, "fairymax_filter.py")),
    "phalanx": ("Phalanx", "phalanx", "phalanx -l-"),
    # The engine under test itself; its command is filled in from ENGINE.
    "sorlet": ("Sorlet-2", None, None),
}

# Words in xboard's game-end comment that mean the game did not end on the board.
FAULT_WORDS = ("time", "flag", "illegal", "exit", "crash", "unexpected",
               "false", "stall", "disconnect", "forfeit", "abort")


def Tool(name, path):
    return shutil.which(name, path=path)


def MissingTools(protocol, opponent, path):
    program = OPPONENTS[opponent][1]
    needed = [("xboard", "xboard"), ("Xvfb", "xvfb")]
    if program:
        needed.append((program, program))
    if protocol == "uci":
        needed.append(("polyglot", "polyglot"))
    return [pkg for prog, pkg in needed if Tool(prog, path) is None]


def StartXvfb(workdir, env):
    """Starts a private X server; returns (process, display name)."""
    rfd, wfd = os.pipe()
    log = open(os.path.join(workdir, "xvfb.log"), "w")
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-nolisten", "tcp",
                             "-screen", "0", "640x480x24"],
                            pass_fds=(wfd,), stdout=log, stderr=log, env=env,
                            start_new_session=True)
    os.close(wfd)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([rfd], [], [], 0.5)
        if ready:
            chunk = os.read(rfd, 64)
            if not chunk:
                break
            number += chunk
    os.close(rfd)
    if not number.strip().isdigit():
        KillGroup(proc)
        return None, None
    return proc, ":" + number.strip().decode()


def KillGroup(proc):
    """Ends a process group this script started, first politely."""
    if proc is None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            return
        try:
            proc.wait(timeout=3)
            return
        except subprocess.TimeoutExpired:
            pass


def ParsePgn(path):
    """Returns one record per game: white, black, result, closing comment."""
    games = []
    if not os.path.exists(path):
        return games
    text = open(path, errors="replace").read()
    for chunk in re.split(r"\n(?=\[Event )", text):
        if "[Event " not in chunk:
            continue
        tags = dict(re.findall(r'^\[(\w+) "(.*)"\]\s*$', chunk, re.M))
        body = re.sub(r"^\[.*\]\s*$", "", chunk, flags=re.M)
        comments = re.findall(r"\{([^}]*)\}", body)
        tail = body.strip().split()[-1] if body.strip() else ""
        moves = re.sub(r"\{[^}]*\}", " ", body)
        moves = re.findall(r"\d+\.", moves)
        games.append({"body": body,
                      "white": tags.get("White", "?"),
                      "black": tags.get("Black", "?"),
                      "result": tags.get("Result", tail or "*"),
                      "ending": comments[-1].strip() if comments else "",
                      "moves": len(moves)})
    return games


def ScoreGame(game):
    """Result for Sorlet: 'W', 'D', 'L' or '*' (unfinished)."""
    result = game["result"]
    if result == "1/2-1/2":
        return "D"
    if result not in ("1-0", "0-1"):
        return "*"
    sorlet_white = game["white"] == ENGINE_NAME
    return "W" if (result == "1-0") == sorlet_white else "L"


def ScanDebug(path):
    """Engine-side troubles seen in xboard's transcript of the match."""
    notes = []
    unknown = {}
    ends = []
    if not os.path.exists(path):
        return notes, unknown, ends
    for line in open(path, errors="replace"):
        end = re.match(r"GameEnds\(\d+, (.*), \d+\)$", line.strip())
        if end and end.group(1) != "(null)":
            ends.append(end.group(1))
            continue
        m = re.match(r"\d+ <first : (.*)", line.rstrip("\n"))
        if not m:
            # The opponent's own lines ("<second: Illegal move: computer" from
            # phalanx, which takes that command for a move) are not Sorlet's.
            if "<second" in line:
                continue
            if "exited unexpectedly" in line or "Illegal move" in line:
                notes.append(line.strip())
            continue
        said = m.group(1)
        if said.startswith("Unknown command: "):
            word = said[len("Unknown command: "):].split(" ")[0]
            unknown[word] = unknown.get(word, 0) + 1
        elif said.startswith("Incorrect move") or said.startswith("Illegal move") \
                or said.startswith("Error") or re.match(r"(best)?move 0000", said):
            notes.append(line.strip())
    return notes, unknown, ends


def ScanPolyglot(path, unknown):
    """Engine-side troubles in polyglot's log of the UCI exchange."""
    notes = []
    if not os.path.exists(path):
        return notes
    for line in open(path, errors="replace"):
        said = line.rstrip("\n").split(" ", 1)[-1]
        if said.startswith("Engine->Adapter: Unknown command: "):
            word = said.split(": ", 2)[2].split(" ")[0]
            unknown[word] = unknown.get(word, 0) + 1
        elif re.search(r"illegal|error|bestmove 0000", said, re.I):
            notes.append(said)
    return notes


def ParseArgs():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("engine", help="path of the sorlet binary")
    ap.add_argument("--protocol", choices=("xboard", "uci"), required=True)
    ap.add_argument("--opponent", choices=sorted(OPPONENTS), default="fairymax")
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--variant", choices=("normal", "fischerandom"), default="normal",
                    help="fischerandom: a Chess960 start, shuffled by xboard, for every game")
    ap.add_argument("--tc", default="0:10",
                    help="xboard -tc, minutes:seconds per game or per session")
    ap.add_argument("--inc", type=float, default=None,
                    help="increment in seconds, fractions allowed under xboard; whole "
                         "seconds for UCI, as polyglot drops fractions (default 1, "
                         "none with --mps)")
    ap.add_argument("--mps", type=int, default=0,
                    help="moves per session (xboard -mps): --tc is added to both clocks "
                         "every MPS moves; no increment")
    ap.add_argument("--st", type=int, default=0,
                    help="fixed seconds per move instead of a game clock (xboard sends st; "
                         "polyglot turns it into go movetime)")
    ap.add_argument("--odds", type=int, default=1,
                    help="the opponent gets the time divided by this factor")
    ap.add_argument("--draw-after", type=int, default=0,
                    help="xboard adjudicates a draw after this many moves (0 = never)")
    ap.add_argument("--timeout", type=int, default=0,
                    help="bound of the whole match in seconds (0 = from the time control)")
    ap.add_argument("--ponder", action="store_true",
                    help="both engines ponder (xboard -ponder); otherwise neither does")
    ap.add_argument("--engine-args", default="",
                    help="more words for Sorlet's command line under xboard, e.g. "
                         "'-style modern'")
    ap.add_argument("--openings", help="EPD or FEN file: every opening is played twice, "
                    "once with each colour (xboard -lpf/-lpi -2)")
    ap.add_argument("--first-opening", type=int, default=1,
                    help="line of --openings the match begins with (so that parallel "
                         "matches play different openings)")
    ap.add_argument("--label", default="", help="name of this run in summary.json")
    ap.add_argument("--out", help="directory for PGN and logs (default: a new temp dir)")
    args = ap.parse_args()
    m = re.fullmatch(r"(\d+)(?::(\d+))?", args.tc)
    if not m:
        ap.error("--tc takes minutes or minutes:seconds")
    args.base = int(m.group(1)) * 60 + int(m.group(2) or 0)
    if args.mps < 0 or args.games < 1 or args.st < 0:
        ap.error("--mps, --st must not be negative, --games must be positive")
    if args.inc is None:
        args.inc = 0.0 if args.mps > 0 else 1.0
    if args.inc < 0:
        ap.error("--inc must not be negative")
    if args.engine_args and args.protocol == "uci":
        ap.error("--engine-args goes with --protocol xboard only")
    if args.mps > 0 and args.inc > 0:
        ap.error("xboard ignores --mps when an increment is given: choose one")
    # polyglot 2.0.4 reads the increment of "level" as whole seconds (1.7 -> 1000 ms,
    # 0.5 -> none), so a fraction would silently play another time control.
    if args.protocol == "uci" and args.inc != int(args.inc):
        ap.error("polyglot passes only whole seconds of increment to a UCI engine")
    return args


def WriteOpenings(source, first, count, target):
    """The FEN of COUNT openings from line FIRST of an EPD or FEN file, one
    per line with move counters, as xboard's position file wants them."""
    with open(source) as f:
        lines = [ln.split() for ln in f if ln.strip() and not ln.startswith("#")]
    chosen = [lines[(first - 1 + i) % len(lines)] for i in range(count)]
    with open(target, "w") as f:
        for words in chosen:
            fields = words[:6]
            if len(fields) < 6 or not fields[4].isdigit() or not fields[5].isdigit():
                fields = words[:4] + ["0", "1"]
            f.write(" ".join(fields) + "\n")


def TimeControlText(args):
    if args.st:
        return f"{args.st} s per move"
    if args.mps:
        return f"{args.mps} moves in {args.tc}"
    return f"tc {args.tc}+{args.inc:g}"


def Main():
    args = ParseArgs()
    opp_name, opp_program, opp_command = OPPONENTS[args.opponent]

    engine = os.path.abspath(args.engine)
    if args.opponent == "sorlet":
        opp_command = engine
    if not os.access(engine, os.X_OK):
        print(f"match: engine not executable: {engine}")
        return 2
    path = GAME_PATH + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")
    missing = MissingTools(args.protocol, args.opponent, path)
    if missing:
        print("match: missing programs; install the Debian packages: " + " ".join(missing))
        return 2

    out = os.path.abspath(args.out) if args.out else tempfile.mkdtemp(prefix="sorlet-match-")
    home = os.path.join(out, "home")
    enginedir = os.path.join(out, "engine")
    oppdir = os.path.join(out, "opponent")
    for d in (out, home, enginedir, oppdir):
        os.makedirs(d, exist_ok=True)
    pgn = os.path.join(out, "games.pgn")
    debug = os.path.join(out, "xboard.debug")
    summary_path = os.path.join(out, "summary.json")
    for stale in (pgn, debug, summary_path):
        if os.path.exists(stale):
            os.remove(stale)

    env = dict(os.environ, PATH=path, HOME=home)
    env.pop("XAUTHORITY", None)
    xvfb, display = StartXvfb(out, env)
    if xvfb is None:
        print("match: Xvfb did not start (see " + os.path.join(out, "xvfb.log") + ")")
        return 2
    env["DISPLAY"] = display

    if args.protocol == "xboard":
        first = f"{engine} -log {args.engine_args}".strip()
    else:
        polylog = os.path.join(out, "polyglot.log")
        first = f"polyglot -noini -log true -lf {polylog} -ec {engine} -ed {enginedir}"
    # -xponder: no opponent thinks on Sorlet's time; -ponder sends "hard" to
    # both engines (polyglot passes it on as UCI's Ponder).
    cmd = ["xboard", "-noGUI", "-xexit", "-saveSettingsOnExit", "false",
           "-soundProgram", "", "-autoCallFlag", "true",
           "-ponder" if args.ponder else "-xponder",
           "-mg", str(args.games),
           "-fcp", first, "-fd", enginedir, "-fn", ENGINE_NAME,
           "-scp", opp_command, "-sd", oppdir, "-sn", opp_name,
           "-sgf", pgn, "-pgnExtendedInfo", "true",
           "-debug", "-nameOfDebugFile", debug]
    if args.variant != "normal":
        cmd += ["-variant", args.variant]
    if args.openings:
        positions = os.path.join(out, "openings.fen")
        WriteOpenings(args.openings, args.first_opening, (args.games + 1) // 2, positions)
        cmd += ["-lpf", positions, "-lpi", "-2"]
    if args.st > 0:
        cmd += ["-st", f"{args.st // 60}:{args.st % 60:02d}"]
    elif args.mps > 0:
        cmd += ["-tc", args.tc, "-mps", str(args.mps)]
    else:
        cmd += ["-tc", args.tc, "-inc", f"{args.inc:g}"]
    if args.odds > 1:
        cmd += ["-secondTimeOdds", str(args.odds)]
    if args.draw_after > 0:
        cmd += ["-adjudicateDrawMoves", str(args.draw_after)]

    # A game lasts at most both clocks plus the increments of a long game
    # (150 moves; with sessions, every session's time).
    base, inc = args.base, args.inc
    if args.st > 0:
        base, inc = 0, args.st
    sessions = 1 + (150 // args.mps if args.mps else 0)
    bound = args.timeout or int(args.games * (2 * base * sessions + 2 * 150 * inc + 30) + 60)

    print(f"match: {args.games} {args.variant} games {ENGINE_NAME} ({args.protocol}) vs {opp_name}, "
          f"{TimeControlText(args)}, bound {bound} s, output in {out}", flush=True)
    started = time.monotonic()
    timed_out = False
    proc = None

    def Stop(*_):
        raise KeyboardInterrupt

    # Ended from outside: still end what was started here.
    signal.signal(signal.SIGTERM, Stop)
    try:
        with open(os.path.join(out, "xboard.out"), "w") as xout:
            proc = subprocess.Popen(cmd, cwd=out, env=env, stdin=subprocess.DEVNULL,
                                    stdout=xout, stderr=subprocess.STDOUT,
                                    start_new_session=True)
            try:
                proc.wait(timeout=bound)
            except subprocess.TimeoutExpired:
                timed_out = True
    except KeyboardInterrupt:
        print("match: interrupted")
        return 3
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        KillGroup(proc)
        KillGroup(xvfb)
    elapsed = time.monotonic() - started

    games = ParsePgn(pgn)
    clocks = match_clock.ClockSequences(debug) if os.path.exists(debug) else []
    if len(clocks) != len(games):
        # Game i of the transcript is game i of the PGN only when both hold all.
        print(f"note: {len(clocks)} clock records for {len(games)} games; no clock figures")
        clocks = []
    tally = {"W": 0, "D": 0, "L": 0, "*": 0}
    faults = []
    time_losses, opp_time_losses = 0, 0
    records = []
    for i, game in enumerate(games, 1):
        score = ScoreGame(game)
        tally[score] += 1
        ending = game["ending"]
        print(f"game {i:2d}: {game['white']} - {game['black']} {game['result']} "
              f"({game['moves']} moves) {{{ending}}}")
        clock = None
        if clocks and args.st == 0:
            times = match_clock.MoveTimes(game["body"], game["white"] == ENGINE_NAME)
            clock = match_clock.GameClock(clocks[i - 1], times, args.base, args.inc, args.mps)
            print("  " + match_clock.Describe(clock))
        on_time = re.search(r"\btime\b|flag", ending, re.I) is not None
        if on_time and score == "L":
            time_losses += 1
        elif on_time and score == "W":
            opp_time_losses += 1
        abnormal = score == "*" or any(w in ending.lower() for w in FAULT_WORDS)
        if abnormal and score != "W":
            faults.append(f"game {i}: {game['result']} {{{ending}}}")
        elif abnormal:
            print(f"  note: opponent's fault ends game {i}")
        records.append({"result": game["result"], "score": score, "moves": game["moves"],
                        "ending": ending, "clock": clock})
    notes, unknown, ends = ScanDebug(debug)
    if args.protocol == "uci":
        notes += ScanPolyglot(os.path.join(out, "polyglot.log"), unknown)
    if unknown:
        print("lines Sorlet did not know: " +
              ", ".join(f"{w} x{n}" for w, n in sorted(unknown.items())))
    for note in notes:
        faults.append("transcript: " + note)
    with open(os.path.join(out, "xboard.out"), errors="replace") as f:
        for line in f:
            if re.search(r"error|exited|illegal|crash", line, re.I) and "ALSA" not in line \
                    and "aplay" not in line and "X server" not in line:
                if "second" in line:
                    print("note: the opponent's side: " + line.strip())
                else:
                    faults.append("xboard said: " + line.strip())
    if timed_out:
        faults.append(f"match did not finish within {bound} s")
    if len(games) < args.games:
        faults.append(f"only {len(games)} of {args.games} games were saved; xboard's game "
                      "ends: " + "; ".join(dict.fromkeys(ends)))

    summary = {"label": args.label, "engine": engine, "protocol": args.protocol,
               "variant": args.variant,
               "opponent": opp_name, "tc": TimeControlText(args), "base": args.base,
               "inc": args.inc, "mps": args.mps, "games_wanted": args.games,
               "tally": tally, "time_losses": time_losses,
               "opponent_time_losses": opp_time_losses, "faults": faults,
               "elapsed": round(elapsed), "games": records}
    with open(summary_path, "w") as f:
        json.dump(summary, f, indent=1)

    print(f"result: wins {tally['W']} draws {tally['D']} losses {tally['L']}"
          f" (unfinished {tally['*']}) in {elapsed:.0f} s")
    print(f"time losses: Sorlet {time_losses}, {opp_name} {opp_time_losses}")
    measured = [r["clock"] for r in records if r["clock"]]
    if measured:
        long_games = [c["share"] for c in measured if c["moves"] > 40]
        print(f"clock: {sum(c['avg'] for c in measured) / len(measured):.2f} s/move, "
              f"{sum(c['left'] for c in measured) / len(measured):.1f} s left at the end "
              f"(means over {len(measured)} games); "
              + (f"used {100 * sum(long_games) / len(long_games):.0f} % "
                 f"(lowest {100 * min(long_games):.0f} %) in the {len(long_games)} games "
                 "past move 40" if long_games else "no game past move 40"))
    print(f"PGN: {pgn}")
    print(f"logs: {debug}" + (f", {os.path.join(out, 'polyglot.log')}"
                             if args.protocol == "uci" else
                             f", {os.path.join(enginedir, 'sorlet.log')}"))
    for fault in faults:
        print("problem: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(Main())
