#!/usr/bin/python3
"""The command line against the real program under the mock buses: a table of cases run in
order against one running copy, each with its expected exit status and output.

Usage: with_mocks.py --logind --logind-param '{"CanHibernate": "na"}' --xvfb -- \\
       program_cli.py PROGRAM
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from datetime import date, datetime, timedelta

SLOW = float(os.environ.get("QZ_FAULTS_SLOWDOWN", "1"))
TOMORROW = (date.today() + timedelta(days=1)).isoformat()
IDLE, REFUSED, TOO_LATE, USAGE, NO_ANSWER = 3, 2, 4, 64, 69

# (arguments, exit status, pattern the output must match, where: out or err). Run in order:
# the first arm starts the running copy; the others reach it.
CASES = [
    (["--status"], IDLE, r"^idle$", "out"),  # no copy runs yet
    (["--cancel"], 0, r"^idle$", "out"),
    (["--action", "lock", "--in", "00:30"], 0, r"^$", "out"),
    (["--status"], 0, r"^armed lock \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d([+-]\d\d:\d\d|Z)$", "out"),
    (["--action", "restart", "--in", "00:10"], REFUSED, r"already armed", "err"),
    (["--cancel"], 0, r"^ok$", "out"),
    (["--status"], IDLE, r"^idle$", "out"),
    (["--action", "standby", "--at", f"{TOMORROW} 10:00"], 0, r"^$", "out"),
    (["--status"], 0, rf"^armed standby {TOMORROW}T10:00:00", "out"),
    (["--cancel"], 0, r"^ok$", "out"),
    (["--action", "shutdown", "--idle", "00:10"], 0, r"^$", "out"),
    (["--status"], 0, r"^armed shutdown ", "out"),
    (["--cancel"], 0, r"^ok$", "out"),
    (["--action", "signout", "--everyday", "23:15"], 0, r"^$", "out"),
    (["--status"], 0, r"^armed signout \S+T23:15:00", "out"),
    (["--cancel"], 0, r"^ok$", "out"),
    # Refused by the running copy, with the window's own reasons.
    (["--action", "lock", "--at", "2020-01-01 10:00"], REFUSED, r"cannot be smaller", "err"),
    (["--action", "lock", "--at", "2027-02-30 10:00"], REFUSED, r"does not exist", "err"),
    (["--action", "sleep", "--in", "00:10"], REFUSED,
     r"^Sleep is not possible on this computer now.*\sHibernation is not set up on this "
     r"computer\s\(CanHibernate: na\)$", "err"),
    (["--status"], IDLE, r"^idle$", "out"),
    # The work-done triggers: how far a quiet one is; their bad values refused with a reason.
    (["--action", "lock", "--cpu-below", "99", "--for", "00:02"], 0, r"^$", "out"),
    (["--status"], 0, r"^armed lock \S+, quiet for 00:00:0\d of 00:02:00(, now \d+ %)?$", "out"),
    (["--cancel"], 0, r"^ok$", "out"),
    (["--action", "lock", "--net-below", "50"], 0, r"^$", "out"),
    (["--status"], 0, r"^armed lock \S+, quiet for 00:00:0\d of 00:05:00", "out"),
    (["--cancel"], 0, r"^ok$", "out"),
    (["--action", "lock", "--cpu-below", "100"], REFUSED, r"out of range", "err"),
    (["--action", "lock", "--disk-below", "0"], REFUSED, r"out of range", "err"),
    (["--action", "lock", "--net-below", "5", "--for", "00:00"], REFUSED, r"longer than 00:00",
     "err"),
    (["--action", "lock", "--when-exits", ""], REFUSED, r"^Choose or type the program", "err"),
    (["--action", "lock", "--when-exits", "4194304"], REFUSED, r"process number", "err"),
    (["--action", "lock", "--when-exits", "no such program here"], REFUSED, r"has that name",
     "err"),
    (["--action", "lock", "--cpu-below", "10", "--for", "0:61"], USAGE, r"--for takes HH:MM",
     "err"),
    (["--action", "lock", "--cpu-below", "ten"], USAGE, r"--cpu-below takes PERCENT", "err"),
    (["--action", "lock", "--in", "00:10", "--for", "00:03"], USAGE, r"--for goes with", "err"),
    (["--status"], IDLE, r"^idle$", "out"),
    # Refused before anything is asked.
    (["--action", "lock", "--in", "7:5"], USAGE, r"--in takes HH:MM", "err"),
    (["--action", "lock", "--everyday", "24:00"], USAGE, r"--everyday takes HH:MM", "err"),
    (["--action", "lock", "--at", "2027-1-05 10:00"], USAGE,
     r"--at takes YYYY-MM-DD HH:MM, not '2027-1-05 10:00'", "err"),
    (["--action", "lock", "--at", "10:00"], USAGE, r"--at takes YYYY-MM-DD HH:MM", "err"),
    (["--action", "fly", "--in", "00:10"], USAGE, r"unknown action", "err"),
    (["--action", "lock"], USAGE, r"needs one of", "err"),
    (["--action", "lock", "--in", "00:10", "--everyday", "10:00"], USAGE, r"exactly one", "err"),
    (["--in", "00:10"], USAGE, r"needs --action", "err"),
    (["--no-keep-awake"], USAGE, r"--no-keep-awake needs --action", "err"),
    (["--cancel", "--status"], USAGE, r"one of", "err"),
    # Given twice is a mistake, not "the last one wins"; control characters never pass.
    (["--action", "lock", "--action", "shutdown", "--in", "00:10"], USAGE,
     r"--action is given more than once", "err"),
    (["--action", "lock", "--in", "00:10", "--in", "00:20"], USAGE, r"--in is given more", "err"),
    (["--action", "lock", "--in", "00:10\n"], USAGE, r"control characters", "err"),
    (["--action", "lock\x1b[2J", "--in", "00:10"], USAGE, r"control characters", "err"),
    (["--status"], IDLE, r"^idle$", "out"),
    (["--tray"], 0, r"^$", "out"),
]


class Failed(Exception):
    pass


def run(program, env, args, timeout=30):
    r = subprocess.run([program, *args], env=env, capture_output=True, text=True,
                       timeout=timeout * SLOW)
    return r.returncode, r.stdout.strip(), r.stderr.strip()


def expect(program, env, args, status, pattern, stream="out", timeout=30, cwd=None):
    r = subprocess.run([program, *args], env=env, capture_output=True, text=True,
                       timeout=timeout * SLOW, cwd=cwd)
    text = r.stdout.strip() if stream == "out" else r.stderr.strip()
    if r.returncode != status or not re.search(pattern, text, re.S):
        raise Failed(f"{args}: status {r.returncode} (expected {status}), "
                     f"stdout {r.stdout.strip()!r}, stderr {r.stderr.strip()!r}")


def copy_pid(lock):
    with open(lock) as f:
        return int(f.readline().strip() or 0)


def mock_method(env, name, signature_in, signature_out, code):
    """Replaces a method of the logind mock."""
    subprocess.run(["gdbus", "call", "--address", env["DBUS_SYSTEM_BUS_ADDRESS"],
                    "--dest", "org.freedesktop.login1", "--object-path",
                    "/org/freedesktop/login1", "--method",
                    "org.freedesktop.DBus.Mock.AddMethod", "org.freedesktop.login1.Manager",
                    name, signature_in, signature_out, code],
                   check=True, stdout=subprocess.DEVNULL)


HOLD_INHIBITOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "awake",
                              "hold_inhibitor.py")


def inhibitors(env):
    """logind's (the mock's) locks, as ListInhibitors prints them."""
    return subprocess.run(["gdbus", "call", "--address", env["DBUS_SYSTEM_BUS_ADDRESS"],
                           "--dest", "org.freedesktop.login1", "--object-path",
                           "/org/freedesktop/login1", "--method",
                           "org.freedesktop.login1.Manager.ListInhibitors"],
                          check=True, capture_output=True, text=True).stdout


def holds_own_lock(env):
    return re.search(r"\('sleep', 'QZ Duvodoro Ruruzovad', '[^']*', 'delay'", inhibitors(env))


def wait_for(condition, what, seconds=10):
    end = time.monotonic() + seconds * SLOW
    while not condition():
        if time.monotonic() > end:
            raise Failed(what)
        time.sleep(0.2)


def keeps_awake(program, env):
    """An armed shutdown holds a sleep delay lock until it is cancelled; --no-keep-awake holds
    none; another program's block lock is named by --status."""
    expect(program, env, ["--action", "shutdown", "--in", "00:30"], 0, r"^$")
    wait_for(lambda: holds_own_lock(env), f"no sleep delay lock while armed: {inhibitors(env)}")
    log = env.get("QZ_MOCK_LOGIND_LOG")
    if log:
        with open(log) as f:
            if not re.search(r'Inhibit "sleep" "QZ Duvodoro Ruruzovad"', f.read()):
                raise Failed("the mock's log has no Inhibit of sleep")
    helper = subprocess.Popen(["/usr/bin/python3", HOLD_INHIBITOR, "shutdown", "Backup",
                               "copying files", "block"], env=env, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    try:
        if helper.stdout.readline().strip() != "held":
            raise Failed("the helper holds no lock")
        # The status tells the latest answer and asks again: the next one names the lock.
        wait_for(lambda: "Blocked by Backup: copying files" in run(program, env, ["--status"])[1],
                 "--status does not name the block lock")
    finally:
        helper.stdin.close()
        helper.wait(timeout=10)
    expect(program, env, ["--cancel"], 0, r"^ok$")
    wait_for(lambda: not holds_own_lock(env), f"the lock outlived the task: {inhibitors(env)}")

    expect(program, env, ["--action", "shutdown", "--in", "00:30", "--no-keep-awake"], 0, r"^$")
    expect(program, env, ["--status"], 0, r"^armed shutdown ")
    time.sleep(1)
    if holds_own_lock(env):
        raise Failed("--no-keep-awake held the computer awake")
    expect(program, env, ["--cancel"], 0, r"^ok$")


def asks_for_password(program, env):
    """An action the system will ask a password for is armed all the same, with a word that
    it may not be carried out unattended."""
    mock_method(env, "CanPowerOff", "", "s", "ret = 'challenge'")
    try:
        expect(program, env, ["--action", "shutdown", "--in", "00:30"], 0,
               r"^The system will ask for a password for Shutdown when it is due", "err")
        expect(program, env, ["--status"], 0, r"^armed shutdown ")
        expect(program, env, ["--cancel"], 0, r"^ok$")
    finally:
        mock_method(env, "CanPowerOff", "", "s", "ret = 'yes'")


def program_ends(program, env, tmp):
    """A program named with blanks and more than 15 characters: the task waits for its
    processes, then counts down the last minute once the last one has ended."""
    copy = os.path.join(tmp, "long running job name.bin")
    shutil.copy("/bin/sleep", copy)
    jobs = [subprocess.Popen([copy, "600"]) for _ in range(2)]
    try:
        expect(program, env, ["--action", "lock", "--when-exits", "long running job name"],
               REFUSED, r"has that name.*long running job name\.bin", "err")
        expect(program, env, ["--action", "lock", "--when-exits", "long running job name.bin"],
               0, r"^$")
        expect(program, env, ["--status"], 0,
               r"^armed lock, waiting for long running job name\.bin, 2 processes$")
        for job in jobs:
            job.kill()
            job.wait()
        time.sleep(2.5)
        expect(program, env, ["--status"], 0, r"^armed lock \S+T\S+$")
        expect(program, env, ["--cancel"], 0, r"^ok$")
    finally:
        for job in jobs:
            job.kill()


def other_session(program, env):
    """The running copy belongs to its login session: another session's request does not
    reach it (and a status request starts nothing)."""
    expect(program, env, ["--action", "lock", "--in", "00:30"], 0, r"^$")
    expect(program, dict(env, XDG_SESSION_ID="c2"), ["--status"], IDLE, r"^idle$")
    expect(program, env, ["--status"], 0, r"^armed lock ")


def frozen_copy(program, env, lock):
    """A copy that does not answer: the request ends with 69 after its wait, and is not
    carried out when the copy comes back."""
    pid = copy_pid(lock)
    os.kill(pid, signal.SIGSTOP)
    try:
        expect(program, env, ["--action", "shutdown", "--in", "00:10"], NO_ANSWER,
               r"did not take the request", "err", timeout=40)
    finally:
        os.kill(pid, signal.SIGCONT)
    time.sleep(1)
    expect(program, env, ["--status"], 0, r"^armed lock ")
    expect(program, env, ["--cancel"], 0, r"^ok$")


def cancel_too_late(program, env):
    """--cancel once the action has been asked of the system (logind answering slowly):
    too late, and said so."""
    mock_method(env, "LockSession", "s", "", "time.sleep(6)")
    now = datetime.now()
    due = (now + timedelta(minutes=1 if now.second < 50 else 2)).replace(second=0,
                                                                          microsecond=0)
    expect(program, env, ["--action", "lock", "--at", due.strftime("%Y-%m-%d %H:%M")], 0, r"^$")
    time.sleep(max(0.0, (due - datetime.now()).total_seconds()) + 2)
    expect(program, env, ["--cancel"], TOO_LATE, r"too late", "err")
    time.sleep(8)  # the slow answer has come: the task has ended
    expect(program, env, ["--status"], IDLE, r"^idle$")


def place_removed(program, env, lock):
    """A clean-up of the runtime folder takes the running copy's socket, its lock, both, or the
    folder itself: the copy takes its place back, so that requests reach it again within a
    few seconds and no second copy starts."""
    expect(program, env, ["--action", "lock", "--in", "00:30"], 0, r"^$")
    pid = copy_pid(lock)
    folder = os.path.dirname(lock)
    socket_path = lock[:-len(".lock")] + ".socket"
    for removed in (["socket"], ["lock"], ["socket", "lock"], ["folder"]):
        for name in removed:
            if name == "folder":
                shutil.rmtree(folder)
            else:
                os.remove(socket_path if name == "socket" else lock)
        # Without its socket a request waits for the copy; without its lock it finds none.
        deadline = time.monotonic() + 15 * SLOW
        while True:
            code, out, err = run(program, env, ["--status"])
            if code == 0 and out.startswith("armed lock "):
                break
            if time.monotonic() > deadline:
                raise Failed(f"{removed} removed: --status gives {code}, {out!r}, {err!r}")
            time.sleep(0.5)
        # The armed copy answers, and holds the lock again.
        expect(program, env, ["--action", "restart", "--in", "00:10"], REFUSED,
               r"already armed", "err")
        if copy_pid(lock) != pid:
            raise Failed(f"{removed} removed: the lock names {copy_pid(lock)}, not {pid}")
    expect(program, env, ["--cancel"], 0, r"^ok$")


def no_runtime_folder(program, env, tmp, case):
    """Without a usable runtime folder the copy is still found from any working folder, in
    a folder of the user's own; one another user planted is never used."""
    root = os.path.join(tmp, case)
    private_tmp, cache, cwd_a, cwd_b = (os.path.join(root, d) for d in ("tmp", "cache", "a", "b"))
    for d in (private_tmp, cwd_a, cwd_b):
        os.makedirs(d, mode=0o700)
    alone = dict(env, TMPDIR=private_tmp, XDG_CACHE_HOME=cache, XDG_SESSION_ID=case)
    alone.pop("XDG_RUNTIME_DIR")
    folder = os.path.join(private_tmp, f"qzscheduler-{os.geteuid()}")
    if case == "too_long":  # no socket path fits
        alone["XDG_RUNTIME_DIR"] = os.path.join(root, "r" * 120)
        os.makedirs(alone["XDG_RUNTIME_DIR"], mode=0o700)
    if case == "planted":  # open to everyone: not the user's own
        os.makedirs(folder)
        os.chmod(folder, 0o777)
        folder = os.path.join(cache, "qzscheduler")
    lock = os.path.join(folder, f"qzscheduler-{case}.lock")
    try:
        expect(program, alone, ["--action", "lock", "--in", "00:30"], 0, r"^$", cwd=cwd_a)
        expect(program, alone, ["--status"], 0, r"^armed lock ", cwd=cwd_b)
        mode = os.stat(folder).st_mode & 0o777
        if mode != 0o700 or not os.path.exists(lock):
            raise Failed(f"{case}: lock {lock} in a folder of mode {mode:o}")
    finally:
        if os.path.exists(lock):
            os.kill(copy_pid(lock), signal.SIGTERM)


def main(program):
    tmp = tempfile.mkdtemp(prefix="qz-cli-")
    env = dict(os.environ)
    for d in ("home", "config", "run"):
        os.makedirs(os.path.join(tmp, d), mode=0o700)
    env.update(HOME=os.path.join(tmp, "home"), XDG_CONFIG_HOME=os.path.join(tmp, "config"),
               XDG_RUNTIME_DIR=os.path.join(tmp, "run"), QT_QPA_PLATFORM="xcb",
               QZ_UPDATE_BASE_URL="http://127.0.0.1:9", LANG="C.UTF-8", XDG_SESSION_ID="c1")
    lock = os.path.join(tmp, "run", "qzscheduler-c1.lock")
    try:
        # Help and version need no display and open no window.
        bare = {k: v for k, v in env.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        # --help names every exit status the command can end with.
        statuses = "".join(rf"(?=.*^\s+{n}\s)" for n in (0, REFUSED, IDLE, TOO_LATE, USAGE,
                                                          NO_ANSWER))
        for args, pattern in ((["--version"], r"^2\.0\.0\.4$"),
                              (["--help"], r"(?sm)--action" + statuses)):
            code, out, _ = run(program, bare, args, timeout=5)
            if code != 0 or not re.search(pattern, out, re.M):
                raise Failed(f"{args}: status {code}, output {out!r}")
        if os.path.exists(lock):
            raise Failed("--help or --version started the program")

        for args, status, pattern, stream in CASES:
            code, out, err = run(program, env, args)
            text = out if stream == "out" else err
            if code != status or not re.search(pattern, text, re.S):
                raise Failed(f"{args}: status {code} (expected {status}), "
                             f"stdout {out!r}, stderr {err!r}")
        keeps_awake(program, env)
        program_ends(program, env, tmp)
        asks_for_password(program, env)
        other_session(program, env)
        frozen_copy(program, env, lock)
        cancel_too_late(program, env)
        place_removed(program, env, lock)
        for case in ("unset", "too_long", "planted"):
            no_runtime_folder(program, env, tmp, case)
        return 0
    except (Failed, subprocess.TimeoutExpired) as e:
        print(f"FAIL: {e}")
        return 1
    finally:
        if os.path.exists(lock):
            with open(lock) as f:
                pid = int(f.readline().strip() or 0)
            if pid > 0:
                try:
                    os.kill(pid, signal.SIGTERM)
                    time.sleep(1)
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
