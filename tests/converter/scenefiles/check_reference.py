#!/usr/bin/env python3
"""vacuize's --help and its man page tell the same: every command's options,
with their placeholders and descriptions, word for word.
   check_reference.py VACUIZE MAN_PAGE"""
import re
import subprocess
import sys

vacuize, man_page = sys.argv[1], sys.argv[2]


def help_options(command):
    text = subprocess.run([vacuize, command, "--help"], capture_output=True, text=True, check=True).stdout
    wide = [line for line in text.splitlines() if len(line) > 80]
    if wide:
        sys.exit(f"FAIL {command} --help has lines wider than 80 columns: {wide}")
    options, current = {}, None
    section = text.split("\nOptions:\n", 1)[1].split("\n\n", 1)[0]
    for line in section.splitlines():
        if line.startswith("  -"):
            left, _, description = line[2:].partition("  ")
            current = left.strip()
            options[current] = description.strip()
        elif current is not None:
            options[current] = (options[current] + " " + line.strip()).strip()
    return options


def man_options():
    sections, current, lines = {}, None, open(man_page).read().splitlines()
    for at, line in enumerate(lines):
        heading = re.match(r'\.SH "vacuize (\w+)"', line)
        if heading:
            current = heading.group(1)
            sections[current] = {}
        if line == ".TP" and current:
            name = lines[at + 1].replace("\\fB", "").replace("\\fI", "").replace("\\fR", "").replace("\\-", "-")
            sections[current][name] = lines[at + 2].replace("\\-", "-").replace("\\e", "\\")
    return sections


man = man_options()
failed = False
for command in ("convert", "list"):
    shown = help_options(command)
    if shown != man.get(command):
        failed = True
        print(f"FAIL {command}: --help and the man page differ")
        for name in sorted(set(shown) | set(man.get(command, {}))):
            if shown.get(name) != man.get(command, {}).get(name):
                print(f"  {name}: help {shown.get(name)!r}, man page {man.get(command, {}).get(name)!r}")
    elif len(shown) < 3:
        failed = True
        print(f"FAIL {command}: --help shows too few options to compare: {shown}")
    else:
        print(f"PASS {command}: {len(shown)} options the same in --help and the man page")
sys.exit(1 if failed else 0)
