"""Legal-move lists from an independent engine, for checking Sorlet's answers.

Stockfish ("go perft 1" lists every legal move) is used when it is installed;
otherwise a second Sorlet process answers through its "list" command, which
is weaker (the engine checks itself) but still catches a move that the
engine's own generator rejects.
"""
import os
import re
import shutil
import signal
import subprocess
import time

import engine

STOCKFISH = shutil.which("stockfish", path="/usr/games" + os.pathsep + os.environ.get("PATH", ""))
START = "startpos"


class Oracle:
    def __init__(self):
        self.kind = "stockfish" if STOCKFISH else "sorlet"
        cmd = [STOCKFISH] if STOCKFISH else [engine.ENGINE]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, start_new_session=True,
                                     text=True, bufsize=1)

    def _send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def _read_until(self, pattern, timeout=20):
        lines = []
        deadline = time.time() + timeout
        while time.time() < deadline:
            line = self.proc.stdout.readline()
            if not line:
                break
            lines.append(line.rstrip("\n"))
            if re.search(pattern, line):
                return lines
        raise AssertionError("move oracle (%s) gave no answer" % self.kind)

    def legal_moves(self, fen=START, moves=()):
        """The set of legal coordinate moves after the moves from the position."""
        base = "position startpos" if fen == START else "position fen " + fen
        if moves:
            base += " moves " + " ".join(moves)
        self._send(base)
        if self.kind == "stockfish":
            self._send("go perft 1")
            lines = self._read_until(r"^Nodes searched")
            return {l.split(":")[0] for l in lines if re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?: ", l)}
        self._send("list")
        lines = self._read_until(r"-- total \d+ moves")
        text = lines[-1].split("--")[0]
        return set(text.split())

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
