#!/usr/bin/python3
"""The program's CPU time under a Wayland compositor while armed on the idle trigger, against
the same program armed with a plain countdown (From Now), in one run under headless sway.

For each trigger, a few times in turn: the program starts with its window shown (sway has no
tray), is armed from the command line two hours ahead (so nothing comes due; no input comes,
so the idle task gets its one idle notice and then waits), and its CPU time over the
measuring window (60 s by default) is read from its threads' schedstat. Prints every figure,
the medians and the idle trigger's ratio to the countdown's.

sway refuses to run as root: as root, sway and the program run as the ordinary user the
Wayland test stage uses (qzwayland, made if missing), from a copy of the program.

Usage: bench/idle_wayland.py [--build DIR] [--runs N] [--seconds S]
"""
import argparse
import os
import pwd
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "bench"))
from run import cpu_seconds  # noqa: E402
from armed_triggers import holds_lock  # noqa: E402

USER = "qzwayland"
TRIGGERS = [
    ("from now", ["--in", "02:00"]),
    ("idle", ["--idle", "02:00"]),
]


class Runner:
    """Starts processes as the ordinary user (when run as root) and stops them by PID."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.procs = []
        self.user = None
        if os.geteuid() == 0:
            if subprocess.run(["id", "-u", USER], capture_output=True).returncode != 0:
                subprocess.run(["useradd", "-m", USER], check=True)
            self.user = pwd.getpwnam(USER)
            os.chown(scratch, self.user.pw_uid, self.user.pw_gid)

    def folder(self, name):
        path = os.path.join(self.scratch, name)
        os.mkdir(path, 0o700)
        if self.user:
            os.chown(path, self.user.pw_uid, self.user.pw_gid)
        return path

    def as_user(self, kw):
        if self.user:
            kw.update(user=self.user.pw_uid, group=self.user.pw_gid, extra_groups=[])
        return kw

    def run(self, argv, env, **kw):
        return subprocess.run(argv, env=env, **self.as_user(kw))

    def start(self, argv, env, **kw):
        p = subprocess.Popen(argv, env=env, **self.as_user(kw))
        self.procs.append(p)
        return p

    def stop(self, p):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def stop_all(self):
        for p in reversed(self.procs):
            self.stop(p)


def measure(runner, program, env, trigger, seconds):
    home = runner.folder(f"home-{time.monotonic_ns()}")
    # A runtime folder of its own: each start is a first copy, never a request to the last.
    runtime = os.path.join(home, "run")
    env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=runtime)
    runner.run(["mkdir", "-m", "700", runtime], env, check=True)
    process = runner.start([program], env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 20
        while not holds_lock(runtime, process.pid):
            if time.monotonic() > deadline or process.poll() is not None:
                raise RuntimeError("the program did not start")
            time.sleep(0.1)
        armed = runner.run([program, "--action", "lock", *trigger], env, capture_output=True,
                           text=True, timeout=30)
        if armed.returncode != 0:
            raise RuntimeError(f"{trigger}: not armed: {armed.stderr.strip()}")
        time.sleep(3)
        before = cpu_seconds(process.pid)
        time.sleep(seconds)
        return (cpu_seconds(process.pid) - before) * 1000
    finally:
        runner.stop(process)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="qz-bench-wayland.", dir="/tmp")
    os.chmod(scratch, 0o755)
    runner = Runner(scratch)
    program = os.path.join(scratch, "qzscheduler")
    shutil.copy(os.path.join(args.build, "src", "app", "qzscheduler"), program)
    results = {name: [] for name, _ in TRIGGERS}
    try:
        sway_run = runner.folder("sway-run")
        config = os.path.join(scratch, "sway.config")
        with open(config, "w") as f:
            f.write("xwayland disable\noutput HEADLESS-1 resolution 1024x768\n")
        base = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LANG": "C.UTF-8",
                "HOME": scratch, "XDG_RUNTIME_DIR": sway_run}
        runner.start(["sway", "-c", config],
                     dict(base, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                          WLR_RENDERER="pixman"),
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not [n for n in os.listdir(sway_run) if re.fullmatch(r"wayland-\d+", n)]:
            if time.monotonic() > deadline:
                raise RuntimeError("sway did not start")
            time.sleep(0.1)
        display = [n for n in os.listdir(sway_run) if re.fullmatch(r"wayland-\d+", n)][0]
        bus = runner.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], base,
                           stdout=subprocess.PIPE, text=True)
        env = dict(base, QT_QPA_PLATFORM="wayland",
                   WAYLAND_DISPLAY=os.path.join(sway_run, display),
                   DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().strip(),
                   # The power backend must never reach the real system bus from a benchmark.
                   DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(scratch, "no-system-bus"),
                   QZ_UPDATE_BASE_URL="http://127.0.0.1:9")
        for run in range(args.runs):
            for name, trigger in TRIGGERS:
                cpu = measure(runner, program, env, trigger, args.seconds)
                results[name].append(cpu)
                print(f"run {run + 1} {name:9} CPU {cpu:6.1f} ms per {args.seconds:.0f} s",
                      flush=True)
    finally:
        runner.stop_all()
        shutil.rmtree(scratch, ignore_errors=True)

    median = {name: statistics.median(rows) for name, rows in results.items()}
    per_minute = 60 / args.seconds
    base = max(median["from now"], 0.001)
    print("\nmedians per 60 s under sway, and the idle trigger's ratio to From Now")
    for name, _ in TRIGGERS:
        print(f"{name:9} {median[name] * per_minute:6.1f} ms = {median[name] / base:.2f}x")


if __name__ == "__main__":
    main()
