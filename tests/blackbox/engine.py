"""Small harness for driving the real engine binary in black-box tests.

Every run has a timeout. `run_pipe` feeds lines through a pipe and returns
what the engine printed; `Session` keeps a pipe open for interactive
exchanges; `run_pty` runs the engine on a pseudo-terminal.

The engine's standard error is kept in a file per run. A failing test shows
it, and a test whose engine wrote a sanitizer or assertion report fails.
"""
import os
import pty
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

# The program under test: SORLET (as CTest runs the tests under pytest), or
# the first argument when a script is run on its own.
ENGINE = os.environ.get("SORLET") or (sys.argv[1] if len(sys.argv) > 1 else "sorlet")
DATA = os.environ.get("SORLET_DATA", os.path.join(os.path.dirname(__file__), "..", "data"))

# Texts that only a sanitizer or a failed assertion writes.
REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                "Assertion `", "AddressSanitizer:DEADLYSIGNAL", "WARNING: ThreadSanitizer",
                "ThreadSanitizer:DEADLYSIGNAL")

# Standard-error files of the engines started by the running test.
_stderr_files = []


# The answers to "uci" and "xboard", exactly: the option table's rows in order.
UCI_ANSWER = ("id name Sorlet 5.5 QX\nid author Orlund\n"
       "option name Hash type spin default 32 min 1 max 32768\n"
       "option name MultiPV type spin default 1 min 1 max 128\n"
       "option name Style type combo default classic var classic var modern\n"
       "option name Use NNUE type check default true\n"
       "option name EvalFile type string default <default>\n"
       # Up to the machine's cores, at least 64.
       "option name Threads type spin default 1 min 1 max %d\n" % max(64, os.cpu_count() or 1) +
       "option name Move Overhead type spin default 10 min 0 max 5000\n"
       "option name Clear Hash type button\n"
       "option name Ponder type check default false\n"
       "option name UCI_Chess960 type check default false\n"
       "option name UCI_LimitStrength type check default false\n"
       "option name UCI_Elo type spin default 1350 min 1350 max 2850\nuciok\n")
XBOARD_FEATURE = ('\nfeature myname="Sorlet 5.5 QX" setboard=1 analyze=1 colors=0 san=0 ping=1'
           ' name=1 sigint=0 memory=1 smp=1 variants="normal,fischerandom" option="Style -combo *classic /// modern"'
           ' option="Use NNUE -check 1" option="EvalFile -file <default>" option="Move Overhead -spin 10 0 5000" option="Clear Hash -button"'
           ' option="UCI_LimitStrength -check 0" option="UCI_Elo -spin 1350 1350 2850" done=1\n\n')


def _new_stderr():
    f = tempfile.TemporaryFile()
    _stderr_files.append(f)
    return f


def engine_stderr():
    """Everything the running test's engines wrote to standard error."""
    parts = []
    for f in _stderr_files:
        try:
            f.seek(0)
            parts.append(f.read().decode("latin-1"))
        except (OSError, ValueError):
            pass
    return "".join(parts)


def _with_stderr(message):
    err = engine_stderr()
    return message + ("\n--- engine stderr ---\n" + err[-4000:] if err else "")


def run_pipe(lines, args=(), timeout=30, cwd=None, keep_open=0.0, raw=None):
    """Feeds the lines (each ended with a newline) and closes the pipe, or
    waits keep_open seconds first. Returns (exit code, stdout text)."""
    data = raw if raw is not None else "".join(l + "\n" for l in lines).encode()
    proc = subprocess.Popen([ENGINE, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=_new_stderr(), cwd=cwd, start_new_session=True)
    try:
        proc.stdin.write(data)
        proc.stdin.flush()
        if keep_open:
            time.sleep(keep_open)
        proc.stdin.close()
        out = proc.stdout.read()
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        raise AssertionError(_with_stderr("engine did not finish within %ss" % timeout))
    except BrokenPipeError:
        out = proc.stdout.read()
        proc.wait(timeout=timeout)
    return proc.returncode, out.decode("latin-1")


class Session:
    """An engine on a pipe that stays open; read answers with expect()."""

    def __init__(self, args=(), cwd=None):
        self.proc = subprocess.Popen([ENGINE, *args], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=_new_stderr(),
                                     cwd=cwd, start_new_session=True)
        self.buffer = b""
        self.seen = b""

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    def _read(self, timeout):
        ready, _, _ = select.select([self.proc.stdout], [], [], timeout)
        if not ready:
            return False
        chunk = os.read(self.proc.stdout.fileno(), 65536)
        if not chunk:
            return None
        self.buffer += chunk
        self.seen += chunk
        return True

    def expect(self, text, timeout=10):
        """Waits until text appears; returns everything up to and including it."""
        needle = text.encode()
        deadline = time.time() + timeout
        while needle not in self.buffer:
            left = deadline - time.time()
            if left <= 0 or self._read(left) is None:
                raise AssertionError(_with_stderr("did not see %r; got %r" % (text, self.buffer[-2000:])))
        i = self.buffer.index(needle) + len(needle)
        before, self.buffer = self.buffer[:i], self.buffer[i:]
        return before.decode("latin-1")

    def drain(self, seconds):
        """Reads for the given time; returns what arrived."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self._read(max(0.0, deadline - time.time())) is None:
                break
        out, self.buffer = self.buffer, b""
        return out.decode("latin-1")

    def close(self, timeout=10):
        """Closes input and waits for the exit; returns the exit code."""
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        try:
            rest = self.proc.stdout.read()
            self.seen += rest
            self.buffer += rest
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            raise AssertionError(_with_stderr("engine did not exit within %ss" % timeout))

    def kill(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()


def run_pty(lines, args=(), timeout=30, cwd=None, settle=0.3):
    """Runs the engine on a pseudo-terminal (stdin and stdout), typing each
    line after a short pause. Returns (exit code, bytes seen on the terminal)."""
    pid, fd = pty.fork()
    if pid == 0:
        if cwd:
            os.chdir(cwd)
        os.execv(ENGINE, [ENGINE, *args])
    out = b""
    deadline = time.time() + timeout

    def pump(seconds):
        nonlocal out
        end = min(deadline, time.time() + seconds)
        while time.time() < end:
            r, _, _ = select.select([fd], [], [], max(0.0, end - time.time()))
            if not r:
                continue
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return False
            if not chunk:
                return False
            out += chunk
        return True

    pump(settle)
    for line in lines:
        os.write(fd, (line + "\n").encode())
        if not pump(settle):
            break
    # Read until the terminal closes, then wait for the exit itself: the
    # terminal can close a moment before the process is reaped.
    while time.time() < deadline and pump(0.2):
        pass
    while time.time() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            os.close(fd)
            # On a terminal standard error is mixed into the output.
            text = out.decode("latin-1")
            if any(mark in text for mark in REPORT_MARKS):
                raise AssertionError("engine wrote a report on the terminal:\n" + text[-4000:])
            return os.waitstatus_to_exitcode(status), out
        time.sleep(0.02)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    raise AssertionError("engine on the terminal did not exit within %ss; it wrote:\n%s"
                         % (timeout, out.decode("latin-1")[-4000:]))


def temp_dir():
    return tempfile.TemporaryDirectory()


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main(tests):
    """Runs test functions; prints one line each and exits non-zero on failure."""
    failed = 0
    for test in tests:
        del _stderr_files[:]
        try:
            test()
            err = engine_stderr()
            if any(mark in err for mark in REPORT_MARKS):
                raise AssertionError("engine wrote a report")
            print("PASS", test.__name__)
        except Exception as e:  # report and go on
            failed += 1
            message = str(e)
            if "--- engine stderr ---" not in message:
                message = _with_stderr(message)
            print("FAIL", test.__name__, "-", message)
        for f in _stderr_files:
            f.close()
    print("%d passed, %d failed" % (len(tests) - failed, failed))
    sys.exit(1 if failed else 0)


def transcript(script, args=(), timeout=60):
    """Plays a script on a pipe and then closes it. Items: a line to send, a
    number of seconds to wait, or ("wait", text) to wait until the engine has
    written text. Returns (exit code, everything the engine wrote)."""
    s = Session(args)
    try:
        deadline = time.time() + timeout
        for item in script:
            if isinstance(item, (int, float)):
                s.drain(item)
            elif isinstance(item, tuple):
                s.expect(item[1], timeout=max(1.0, deadline - time.time()))
            else:
                s.send(item)
        code = s.close(timeout=max(1.0, deadline - time.time()))
        return code, s.seen.decode("latin-1")
    finally:
        s.kill()


def in_order(out, patterns):
    """Finds each regular expression after the end of the previous one;
    returns the first one missing, or None."""
    at = 0
    for p in patterns:
        m = re.compile(p, re.M).search(out, at)
        if m is None:
            return p
        at = m.end()
    return None
