#!/usr/bin/python3
"""The manual page names the same exit statuses, with the same words, as the README's table.

Usage: exit_status_docs.py README.md packaging/qzscheduler.1.in"""

import re
import sys


def readme_statuses(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines.index("| exit status | meaning |")
    rows = []
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        status, meaning = (cell.strip() for cell in line.strip("|").split("|"))
        rows.append((status, meaning.replace("`", "")))
    return rows


def roff_text(line):
    """The words of one roff line: font macros joined as they print, escapes undone."""
    if line.startswith((".B ", ".BR ", ".I ", ".IR ", ".RB ", ".BI ")):
        line = "".join(line.split(" ", 1)[1].split(" "))
    return line.replace("\\-", "-").replace("\\(dq", '"')


def man_statuses(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    section = re.search(r"^\.SH EXIT STATUS\n(.*?)^\.SH ", text, re.S | re.M).group(1)
    rows = []
    for item in section.split(".TP\n")[1:]:
        lines = item.strip("\n").split("\n")
        status = roff_text(lines[0])
        meaning = " ".join(roff_text(line) for line in lines[1:])
        rows.append((status, meaning))
    return rows


def main(readme, man):
    want, have = readme_statuses(readme), man_statuses(man)
    if not want or have != want:
        print(f"FAIL: the manual page's exit statuses\n  {have}\ndiffer from the README's\n  {want}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
