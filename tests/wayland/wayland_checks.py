#!/usr/bin/python3
"""The program as a native client of a real Wayland compositor: sway, headless, with the
program on Qt's Wayland platform, the logind and notification mocks on private buses.

Usage: with_mocks.py --logind --notifications --xvfb -- \\
       wayland_checks.py PROGRAM VIRTUAL_POINTER OUT_DIR

Run as an ordinary user (sway refuses root). Prints one line per check, "ok: NAME" or
"FAILED: NAME" with the details indented below it ("skipped NAME: REASON" where a check
cannot run), and saves the screenshots to OUT_DIR. Everything it starts, it stops by PID.
Exit 0 when nothing failed.
"""

import ctypes
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from datetime import datetime

TITLE = "QZ Duvodoro Ruruzovad"
APP_ID = "qzscheduler"
# The window's fixed client size at 96 dpi, as the X11 tests see it too.
SIZE = (547, 338)
OUTPUT = (1024, 768)
# Points of the title bar in window coordinates: an empty stretch of the caption (the drag
# handle) and the minimise button.
CAPTION = (300, 18)
MINIMISE = (470, 18)
# The settings button, and the Stay On Top switch in the settings panel it opens.
SETTINGS = (370, 18)
STAY_ON_TOP = (512, 111)
DRAG = (100, 60)
SLOW = float(os.environ.get("QZ_FAULTS_SLOWDOWN", "1"))
PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)

results = {"passed": 0, "failed": 0}


class Failed(Exception):
    pass


def report(name, error=None):
    if error is None:
        print(f"ok: {name}", flush=True)
        results["passed"] += 1
    else:
        print(f"FAILED: {name}", flush=True)
        for line in str(error).splitlines():
            print(f"    {line}", flush=True)
        results["failed"] += 1


def _die_with_parent():
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start(argv, env, log):
    with open(log, "ab") as f:
        return subprocess.Popen(argv, env=env, stdout=f, stderr=subprocess.STDOUT,
                                preexec_fn=_die_with_parent)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(condition, what, timeout, process=None):
    deadline = time.monotonic() + timeout * SLOW
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        if process is not None and process.poll() is not None:
            raise Failed(f"the program ended ({process.returncode}) waiting for {what}")
        time.sleep(0.1)
    raise Failed(f"timed out waiting for {what}")


def run(argv, env, timeout=30):
    return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=timeout * SLOW)


def text(path):
    with open(path, errors="replace") as f:
        return f.read()


def pixels(png, box):
    """The RGB bytes of a box (x, y, w, h) of a screenshot."""
    x, y, w, h = box
    out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8",
                          "rgb:-"], capture_output=True, check=True).stdout
    if len(out) != w * h * 3:
        raise Failed(f"{png}: the box {box} lies outside the picture")
    return out


class Sway:
    def __init__(self, tmp):
        self.runtime = os.path.join(tmp, "sway-run")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(tmp, "sway.config")
        with open(config, "w") as f:
            # No X server beside it: the program must be a native Wayland client.
            f.write(f"xwayland disable\noutput HEADLESS-1 resolution {OUTPUT[0]}x{OUTPUT[1]} "
                    "position 0 0\n")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WLR_BACKENDS="headless",
                   WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        self.log = os.path.join(tmp, "sway.log")
        self.process = start(["sway", "-c", config], env, self.log)

        def sockets():
            names = os.listdir(self.runtime)
            display = [n for n in names if re.fullmatch(r"wayland-\d+", n)]
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            return (display[0], ipc[0]) if display and ipc else None

        display, ipc = wait_for(sockets, "sway's sockets", 20, self.process)
        self.env = dict(env, WAYLAND_DISPLAY=display, SWAYSOCK=os.path.join(self.runtime, ipc))
        for k in ("WLR_BACKENDS", "WLR_LIBINPUT_NO_DEVICES", "WLR_RENDERER"):
            self.env.pop(k)

    def window(self):
        """The program's window node in sway's tree, or None."""
        r = run(["swaymsg", "-t", "get_tree"], self.env)
        if r.returncode != 0:
            return None
        found = []

        def walk(node):
            if node.get("name") == TITLE and node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(r.stdout))
        return found[0] if found else None


class Program:
    """A running copy with a home of its own."""

    def __init__(self, program, tmp, name, env):
        home = os.path.join(tmp, name)
        os.makedirs(os.path.join(home, "config"))
        self.program = program
        self.env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        QZ_UPDATE_BASE_URL="http://127.0.0.1:9", LANG="C.UTF-8",
                        # The session logind's mock is told to lock; it knows no other.
                        XDG_SESSION_ID="c1")
        self.env.pop("QT_QPA_PLATFORMTHEME", None)
        self.log = os.path.join(tmp, f"{name}.log")
        self.process = start([program], self.env, self.log)

    def command(self, *args):
        # A request to the running copy: its own traffic, if any, is of no interest.
        env = {k: v for k, v in self.env.items() if k != "WAYLAND_DEBUG"}
        r = run([self.program, *args], env)
        return r.returncode, r.stdout.strip(), r.stderr.strip()

    def due(self):
        """The armed task's due time from --status."""
        status, out, err = self.command("--status")
        m = re.match(r"^armed lock (\S+)", out)
        if status != 0 or not m:
            raise Failed(f"--status: {status} {out!r} {err!r}")
        return datetime.fromisoformat(m.group(1).replace("Z", "+00:00"))


def x11_reference(program, tmp, out_dir):
    """The window on X11 (Xvfb), shot the same way: the picture to compare with."""
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
    runtime = os.path.join(tmp, "x11-run")
    os.mkdir(runtime, 0o700)
    env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
    copy = Program(program, tmp, "x11", env)
    try:
        def found():
            r = run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"], copy.env)
            return r.stdout.split()[0] if r.returncode == 0 and r.stdout.split() else None

        window = wait_for(found, "the X11 window", 20, copy.process)
        time.sleep(1.5)  # the first paint
        geometry = run(["xdotool", "getwindowgeometry", "--shell", window], copy.env).stdout
        g = dict(line.split("=", 1) for line in geometry.split())
        shot = os.path.join(out_dir, "wayland-x11-reference.png")
        run(["import", "-window", "root", shot], copy.env)
        return shot, (int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"]))
    finally:
        stop(copy.process)


def main():
    program, pointer, out_dir = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="qz-wayland-checks.")
    started = []
    try:
        try:
            reference = x11_reference(program, tmp, out_dir)
        except Failed as e:
            reference = None
            report("the X11 picture to compare with", e)

        sway = Sway(tmp)
        started.append(sway.process)
        env = dict(sway.env, QT_QPA_PLATFORM="wayland", XDG_RUNTIME_DIR=sway.runtime,
                   # The protocol traffic, to see what the program asks of the compositor.
                   WAYLAND_DEBUG="client")
        # An X display beside the compositor, as XWayland gives one in a Wayland session: the
        # program must still take its idle time from the compositor, which sees all input.
        if "DISPLAY" in os.environ:
            env["DISPLAY"] = os.environ["DISPLAY"]
        copy = Program(program, tmp, "wayland", env)
        started.append(copy.process)

        def traffic(pattern):
            return re.search(pattern, text(copy.log))

        # The window maps as the compositor's own client, at its fixed size.
        try:
            node = wait_for(sway.window, "the window in sway's tree", 20, copy.process)
            rect = node["rect"]
            if (node.get("app_id"), node.get("shell")) != (APP_ID, "xdg_shell"):
                raise Failed(f"app_id {node.get('app_id')!r}, shell {node.get('shell')!r}")
            if (rect["width"], rect["height"]) != SIZE:
                raise Failed(f"size {rect['width']}x{rect['height']}, not {SIZE[0]}x{SIZE[1]}")
            report(f"the window maps as a native Wayland client ({APP_ID}, "
                   f"{rect['width']}x{rect['height']} at {rect['x']},{rect['y']})")
        except Failed as e:
            report("the window maps as a native Wayland client", e)
            return
        box = (rect["x"], rect["y"], rect["width"], rect["height"])

        # The screenshot: drawn, and close to the same window on X11.
        try:
            time.sleep(1.5)  # the first paint
            shot = os.path.join(out_dir, "wayland-window.png")
            r = run(["grim", shot], sway.env)
            if r.returncode != 0:
                raise Failed(f"grim: {r.stderr.strip()}")
            ours = pixels(shot, box)
            colours = len({ours[i:i + 3] for i in range(0, len(ours), 3)})
            if colours < 50:
                raise Failed(f"the window shows {colours} colours: not drawn")
            word = f"{colours} colours"
            if reference:
                x11_shot, x11_box = reference
                if x11_box[2:] != box[2:]:
                    raise Failed(f"X11 window {x11_box[2]}x{x11_box[3]}, Wayland {box[2]}x{box[3]}")
                theirs = pixels(x11_shot, x11_box)
                diff = sum(abs(a - b) for a, b in zip(ours, theirs)) / len(ours)
                # Loosely: the same first screen, drawn by the same code; the text's
                # smoothing and the focus may differ.
                if diff > 12:
                    raise Failed(f"differs from the X11 window by {diff:.1f} per channel")
                word += f", {diff:.1f} per channel from the X11 window"
            report(f"screenshot {os.path.basename(shot)} ({word})")
        except (Failed, subprocess.CalledProcessError) as e:
            report("screenshot", e)

        # A drag on the title bar hands the move to the compositor.
        try:
            x, y = box[0] + CAPTION[0], box[1] + CAPTION[1]
            r = run([pointer, "wait", "300", "at", str(x), str(y), "wait", "300", "press",
                     "wait", "200", "by", str(DRAG[0]), str(DRAG[1]), "wait", "200", "release",
                     "wait", "300"], sway.env)
            if r.returncode != 0:
                raise Failed(r.stderr.strip())
            moved = sway.window()["rect"]
            if (moved["x"] - box[0], moved["y"] - box[1]) != DRAG:
                raise Failed(f"the window went from {box[:2]} to {moved['x']},{moved['y']}; "
                             f"the drag was {DRAG}")
            report(f"a drag on the title bar moves the window by {DRAG[0]},{DRAG[1]}")
            box = (moved["x"], moved["y"], box[2], box[3])
        except Failed as e:
            report("a drag on the title bar moves the window", e)

        # The minimise button asks the compositor; sway keeps the window shown.
        try:
            x, y = box[0] + MINIMISE[0], box[1] + MINIMISE[1]
            r = run([pointer, "wait", "300", "at", str(x), str(y), "wait", "200", "click",
                     "wait", "500"], sway.env)
            if r.returncode != 0:
                raise Failed(r.stderr.strip())
            wait_for(lambda: traffic(r"xdg_toplevel@\d+\.set_minimized\(\)"),
                     "xdg_toplevel.set_minimized", 5, copy.process)
            shown = sway.window()
            report("the minimise button asks the compositor to minimise "
                   f"(sway {'keeps the window shown' if shown else 'hides the window'})")
        except Failed as e:
            report("the minimise button asks the compositor to minimise", e)

        # Stay On Top: no Wayland compositor keeps a window above others, but the switch
        # turns, is saved, and the window stays as it is (not made anew, hidden or moved).
        try:
            ini = os.path.join(copy.env["XDG_CONFIG_HOME"], "QZ Software", "QZScheduler.ini")
            made = len(re.findall(r"\.get_toplevel\(", text(copy.log)))
            r = run([pointer, "wait", "300", "at", str(box[0] + SETTINGS[0]),
                     str(box[1] + SETTINGS[1]), "wait", "200", "click", "wait", "1000",
                     "at", str(box[0] + STAY_ON_TOP[0]), str(box[1] + STAY_ON_TOP[1]),
                     "wait", "200", "click", "wait", "500"], sway.env)
            if r.returncode != 0:
                raise Failed(r.stderr.strip())

            wait_for(lambda: os.path.exists(ini) and re.search(r"^swUstte=1$", text(ini), re.M),
                     "swUstte=1 in the settings", 5, copy.process)
            after = sway.window()
            remade = len(re.findall(r"\.get_toplevel\(", text(copy.log)))
            if not after or (after["rect"]["x"], after["rect"]["y"]) != box[:2] or remade != made:
                raise Failed(f"the window after the switch: {after and after['rect']}, "
                             f"{remade - made} new toplevels")
            report("the Stay On Top switch turns and is saved; the window stays as it was")
        except Failed as e:
            report("the Stay On Top switch turns and is saved; the window stays as it was", e)

        # The idle trigger: measurable here, counting, reset by input, then carried out.
        try:
            status, out, err = copy.command("--action", "lock", "--idle", "00:01")
            if status != 0:
                raise Failed(f"--action lock --idle 00:01: {status} {out!r} {err!r}")
            asked = wait_for(lambda: traffic(r"(ext_idle_notifier_v1@\d+\.get_idle_notification"
                                             r"|org_kde_kwin_idle@\d+\.get_idle_timeout)"
                                             r"\([^)]*\)"),
                             "the idle notification's request", 5, copy.process)
            report(f"an idle task is armed: measurable through {asked.group(1).split('@')[0]}")
        except Failed as e:
            report("an idle task is armed: measurable", e)
            return
        try:
            time.sleep(2.5)  # past the first notice, a second after arming
            first = copy.due()
            time.sleep(3)
            second = copy.due()
            # Counting: the due time stays; a count stuck at 0 would move it 3 s later.
            if abs((second - first).total_seconds()) > 1:
                raise Failed(f"due {first} then {second}, 3 s later")
            report(f"the idle count grows with the clock (due {second.time()} stays)")
        except Failed as e:
            report("the idle count grows with the clock", e)
            second = None
        try:
            time.sleep(2)
            r = run(["wtype", "-k", "Shift_L"], sway.env)
            if r.returncode != 0:
                raise Failed(f"wtype: {r.stderr.strip()}")
            before = second or copy.due()
            wait_for(lambda: (copy.due() - before).total_seconds() >= 2,
                     "the due time to move later", 5, copy.process)
            report(f"a key from a virtual keyboard restarts the count (due {copy.due().time()})")
        except Failed as e:
            report("a key from a virtual keyboard restarts the count", e)
        try:
            log = os.environ["QZ_MOCK_LOGIND_LOG"]
            begun = time.monotonic()

            call = wait_for(lambda: re.search(r"^\S+ LockSessions?\b.*$", text(log), re.M),
                            "logind's LockSession", 75, copy.process)
            report(f"after a minute without input the task locks: {call.group(0).split(' ', 1)[1]} "
                   f"({time.monotonic() - begun:.0f} s after the key)")
        except Failed as e:
            report("after a minute without input the task locks", e)
    finally:
        for process in reversed(started):
            stop(process)
        for name in ("wayland.log", "sway.log"):
            path = os.path.join(tmp, name)
            if results["failed"] and os.path.exists(path):
                shutil.copy(path, os.path.join(out_dir, f"wayland-stage-{name}"))
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # noqa: BLE001 - any surprise is a failed check, not a lost stage
        report("the checks ran to their end", f"{type(e).__name__}: {e}")
    sys.exit(1 if results["failed"] else 0)
