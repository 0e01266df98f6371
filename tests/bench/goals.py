#!/usr/bin/env python3
"""Holds the figures scripts/bench printed to the goals of goals.txt.

usage: goals.py GOALS FIGURES
FIGURES has lines "name: value unit" as report.py and scripts/bench print them. Prints every goal
missed, one a line, and exits 1 when any is; with MM_BENCH_REPORT_ONLY=1 in the environment the
misses are printed the same but the exit is 0 (while the work towards a goal is under way).
"""
import fnmatch
import os
import re
import sys

GOAL = re.compile(r"^(\S+)\s*(<=|>=)\s*([-+0-9.eE]+)\s*$")
FIGURE = re.compile(r"^([A-Za-z0-9_.\-]+):\s*([-+0-9.eE]+)(?:\s+(.*))?$")


def read_goals(path):
    goals = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = GOAL.match(line)
            if not m:
                raise SystemExit(f"{path}:{number}: expected 'FIGURE <= LIMIT' or 'FIGURE >= LIMIT'")
            goals.append((m.group(1), m.group(2), float(m.group(3))))
    return goals


def read_figures(path):
    figures = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = FIGURE.match(line.strip())
            if m:
                figures[m.group(1)] = (float(m.group(2)), m.group(3) or "")
    return figures


def misses(goals, figures):
    """Yields one line for each figure that misses its goal, and for each goal not measured."""
    for pattern, op, limit in goals:
        names = [n for n in figures if fnmatch.fnmatchcase(n, pattern)]
        if not names:
            yield f"{pattern}: not measured (goal {op} {limit:g})"
        for name in names:
            value, unit = figures[name]
            met = value <= limit if op == "<=" else value >= limit
            if not met:
                yield f"{name}: {value:.4g} {unit}".rstrip() + f" (goal {op} {limit:g})"


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    missed = list(misses(read_goals(argv[1]), read_figures(argv[2])))
    if not missed:
        print("every goal met")
        return 0
    report_only = os.environ.get("MM_BENCH_REPORT_ONLY") == "1"
    out = sys.stdout if report_only else sys.stderr
    print(f"goals missed ({len(missed)}):", file=out)
    for line in missed:
        print("  " + line, file=out)
    if report_only:
        print("(MM_BENCH_REPORT_ONLY=1: reported, not failed)", file=out)
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
