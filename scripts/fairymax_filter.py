#!/usr/bin/env python3
"""Runs fairymax for xboard, passing every line through except "computer".

Debian's fairymax often crashes right after xboard's "computer" command; the
command only tells an engine that its opponent is a program, so dropping it
changes nothing about the game. Extra arguments go to fairymax.
"""
import os
import signal
import subprocess
import sys

# xboard interrupts engines with SIGINT; fairymax ignores it, so must we.
signal.signal(signal.SIGINT, signal.SIG_IGN)

child = subprocess.Popen(["fairymax"] + sys.argv[1:], stdin=subprocess.PIPE,
                         text=True, bufsize=1)


def Terminate(*_):
    child.kill()
    os._exit(0)


signal.signal(signal.SIGTERM, Terminate)

for line in sys.stdin:
    if line.strip() == "computer":
        continue
    try:
        child.stdin.write(line)
        child.stdin.flush()
    except BrokenPipeError:
        break
try:
    child.stdin.close()
except BrokenPipeError:
    pass
try:
    child.wait(timeout=3)
except subprocess.TimeoutExpired:
    child.kill()
