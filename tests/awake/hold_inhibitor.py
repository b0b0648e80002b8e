#!/usr/bin/python3
"""Takes one inhibitor lock from logind on the system bus (the tests' mocked one) and holds it
until its standard input closes: another program's lock, as a test needs one.

Usage: hold_inhibitor.py WHAT WHO WHY MODE
Prints "held" once the lock is held.
"""

import sys

import dbus


def main(argv):
    bus = dbus.SystemBus()
    manager = dbus.Interface(bus.get_object("org.freedesktop.login1", "/org/freedesktop/login1"),
                             "org.freedesktop.login1.Manager")
    lock = manager.Inhibit(*argv[:4]).take()
    print("held", flush=True)
    sys.stdin.read()
    return 0 if lock >= 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
