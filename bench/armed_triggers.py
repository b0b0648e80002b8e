#!/usr/bin/python3
"""The program's CPU time while armed with each work-done trigger, against the same program
armed with a plain countdown, in one run under Xvfb.

For each trigger, a few times in turn: the program starts in the tray, is armed from the
command line (a countdown two hours ahead; a program that keeps running; a processor, a
network or a disks threshold with a quiet time of two hours, so none comes due), and its CPU
time over the measuring window (60 s by default) is read from its threads' schedstat. Prints
every figure, the medians and each trigger's ratio to the countdown's (target <= 1.2x).

Usage: bench/armed_triggers.py [--build DIR] [--runs N] [--seconds S]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from program_probe import stop  # noqa: E402
from run import cpu_seconds, start_session_bus, start_xvfb  # noqa: E402

TRIGGERS = [
    ("countdown", ["--in", "02:00"]),
    ("program ends", ["--when-exits", "qz bench job.bin"]),
    ("processor", ["--cpu-below", "1", "--for", "02:00"]),
    ("network", ["--net-below", "1", "--for", "02:00"]),
    ("disks", ["--disk-below", "1", "--for", "02:00"]),
]


def holds_lock(runtime, pid):
    for name in os.listdir(runtime):
        if name.endswith(".lock"):
            with open(os.path.join(runtime, name)) as f:
                if f.readline().strip() == str(pid):
                    return True
    return False


def measure(program, env, trigger, seconds):
    home = tempfile.mkdtemp(prefix="qz-bench-home.")
    # A runtime folder of its own: each start is a first copy, never a request to the last.
    runtime = os.path.join(home, "run")
    os.mkdir(runtime, 0o700)
    env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=runtime)
    process = subprocess.Popen([program, "--tray"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        # Armed once the copy holds its place; sooner, the request would start another copy.
        deadline = time.monotonic() + 20
        while not holds_lock(runtime, process.pid):
            if time.monotonic() > deadline or process.poll() is not None:
                raise RuntimeError("the program did not start")
            time.sleep(0.1)
        armed = subprocess.run([program, "--action", "lock", *trigger], env=env,
                               capture_output=True, text=True, timeout=30)
        if armed.returncode != 0:
            raise RuntimeError(f"{trigger}: not armed: {armed.stderr.strip()}")
        time.sleep(3)
        before = cpu_seconds(process.pid)
        time.sleep(seconds)
        return (cpu_seconds(process.pid) - before) * 1000
    finally:
        stop(process, 5)
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    program = os.path.join(args.build, "src", "app", "qzscheduler")

    xvfb, display = start_xvfb()
    bus, bus_address = start_session_bus()
    runtime = tempfile.mkdtemp(prefix="qz-bench-run.")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               DBUS_SESSION_BUS_ADDRESS=bus_address, XDG_RUNTIME_DIR=runtime,
               QZ_UPDATE_BASE_URL="http://127.0.0.1:9")
    # The power backend must never reach the real system bus from a benchmark.
    env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + os.path.join(runtime, "no-system-bus")
    job_path = os.path.join(runtime, "qz bench job.bin")
    shutil.copy("/bin/sleep", job_path)
    job = subprocess.Popen([job_path, "3600"])
    results = {name: [] for name, _ in TRIGGERS}
    try:
        for run in range(args.runs):
            for name, trigger in TRIGGERS:
                cpu = measure(program, env, trigger, args.seconds)
                results[name].append(cpu)
                print(f"run {run + 1} {name:13} CPU {cpu:6.1f} ms per {args.seconds:.0f} s",
                      flush=True)
    finally:
        job.kill()
        for p in (bus, xvfb):
            p.terminate()
        shutil.rmtree(runtime, ignore_errors=True)

    median = {name: statistics.median(rows) for name, rows in results.items()}
    base = max(median["countdown"], 0.001)
    per_minute = 60 / args.seconds
    print("\nmedians per 60 s and ratios to the countdown (target <= 1.2x)")
    for name, _ in TRIGGERS:
        print(f"{name:13} {median[name] * per_minute:6.1f} ms = {median[name] / base:.2f}x")


if __name__ == "__main__":
    main()
