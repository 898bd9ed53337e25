"""One session: a work folder, the display, the accessibility bus, the program and every other
process the scenario starts, each with its log; stopping them all at the end."""

import os
import subprocess
import tempfile
import time

from .core import Failure, log


def descendants(pid):
    found = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True,
                           text=True).stdout.split()
    return [int(child) for child in found] + [
        grandchild for child in found for grandchild in descendants(int(child))]


def end_process(pid):
    """Gives a process a moment to end on its own, then ends it."""
    for signal in (None, 15, 9):
        if signal:
            try:
                os.kill(pid, signal)
            except ProcessLookupError:
                return
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if not os.path.exists(f"/proc/{pid}") or process_state(pid) == "Z":
                return
            time.sleep(0.05)


def process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


class Session:
    def __init__(self, workdir):
        self.workdir = workdir
        self.processes = []  # (name, process), in the order started
        self.program = None

    def log_path(self, name):
        return os.path.join(self.workdir, f"{name}.log")

    def spawn(self, name, args, env=None, **kwargs):
        """Starts a process with its output in the session's log `name`; it is stopped, with
        every process it started, when the session ends."""
        log_file = open(self.log_path(name), "w")
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log_file,
                                   stderr=subprocess.STDOUT, env=env, **kwargs)
        self.processes.append((name, process))
        return process

    def log_tail(self, name, size=4000):
        path = self.log_path(name)
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as f:
            return f.read()[-size:]

    def start_program(self, program, platform, extra_env=None):
        env = dict(os.environ)
        env.pop("AT_SPI_BUS_ADDRESS", None)  # Qt 6.4 would then never register on the bus
        env.update(QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        else:  # the program chooses, as in a learner's desktop session
            env.pop("QT_QPA_PLATFORM", None)
        env.update(extra_env or {})
        self.program = self.spawn("program", [program], env=env)
        log(f"started {program} (pid {self.program.pid})")
        return self.program

    def expect_program_end(self, what, status=0, timeout=15):
        try:
            ended = self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end after {what}")
        if ended != status:
            raise Failure(f"the program ended with status {ended} after {what}")

    def stop(self):
        """Stops every process started, the last first, and whatever each started in turn."""
        for name, process in reversed(self.processes):
            started = descendants(process.pid)
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
            for pid in started:
                end_process(pid)

    def print_logs(self):
        for name, _ in self.processes:
            text = self.log_tail(name)
            if text.strip():
                print(f"--- {name} ---\n{text}--- end ---", flush=True)


def run_session(body):
    """Runs body(session) in a temporary work folder and reports PASS or FAIL with the reason;
    returns the exit status. On a failure the logs of every process started are shown."""
    from .core import START
    with tempfile.TemporaryDirectory(prefix="wq-e2e-") as workdir:
        session = Session(workdir)
        try:
            body(session)
        except Failure as failure:
            session.stop()
            session.print_logs()
            print(f"FAIL: {failure}", flush=True)
            return 1
        except BaseException:
            session.stop()
            session.print_logs()
            raise
        session.stop()
    print(f"PASS in {time.monotonic() - START:.1f}s", flush=True)
    return 0
