"""What every part of the harness shares: the failure a scenario reports, the log, waiting, and
running a tool."""

import subprocess
import time

START = time.monotonic()


class Failure(Exception):
    """A check that did not hold; the scenario ends with FAIL and this message."""


def log(text):
    print(f"[{time.monotonic() - START:6.2f}s] {text}", flush=True)


def wait_for(what, probe, timeout=15.0, interval=0.05):
    """Polls probe() until it returns something true; returns that. probe may return
    (ok, seen): then seen is returned once ok, and on timeout the failure names what was waited
    for and the last thing seen."""
    deadline = time.monotonic() + timeout
    seen = None
    while True:
        try:
            result = probe()
        except Failure:
            raise
        except Exception as error:  # an object that went away while it was being read
            result, seen = None, f"error: {error}"
        if isinstance(result, tuple):
            ok, seen = result
            if ok:
                return seen
        elif result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g}s waiting for {what}; last seen: {seen!r}")
        time.sleep(interval)


def run(*args, what=None, timeout=30, check=True, **kwargs):
    """Runs a tool and returns its finished process; fails with its error output when it exits
    non-zero and check is set."""
    result = subprocess.run([str(a) for a in args], capture_output=True, timeout=timeout,
                            **kwargs)
    if check and result.returncode != 0:
        error = result.stderr.decode(errors="replace") if isinstance(result.stderr, bytes) \
            else result.stderr
        raise Failure(f"{what or ' '.join(map(str, args))} failed: {error.strip()}")
    return result


def output(*args, **kwargs):
    """A tool's standard output as text."""
    return run(*args, text=True, **kwargs).stdout
