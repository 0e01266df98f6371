#!/usr/bin/env python3
"""Prints the figures of a Google Benchmark JSON file, one line each: "name: value unit".

Convention for benchmarks in tests/bench (see Figures.h):
  - a figure is a user counter of the benchmark, named after the figure
    (state.counters["tick_10k_nodes"] = ...);
  - its unit is given in the benchmark's label as "name[unit]"; a benchmark with
    several figures puts several such words in its label, separated by spaces
    (state.SetLabel("tick_10k_nodes[ns/node] draws[1/s]")).
Counters that the label does not name are not figures and are not printed.
When the benchmarks ran with repetitions, the median is reported.
"""
import json
import re
import sys

FIGURE = re.compile(r"([A-Za-z0-9_.\-]+)\[([^\]]+)\]")


def figures(doc):
    """Yields (name, value, unit) in the order the benchmarks ran."""
    runs = doc.get("benchmarks", [])
    # With repetitions, keep only the median of each benchmark.
    has_median = {r.get("run_name") for r in runs if r.get("aggregate_name") == "median"}
    seen = set()
    for run in runs:
        if run.get("error_occurred"):
            print(f"{run.get('name')}: error: {run.get('error_message', '')}", file=sys.stderr)
            continue
        if run.get("run_name") in has_median and run.get("aggregate_name") != "median":
            continue
        for name, unit in FIGURE.findall(run.get("label", "")):
            if name in seen or name not in run:
                continue
            seen.add(name)
            yield name, run[name], unit


def main(argv):
    if len(argv) != 2:
        print("usage: report.py BENCH.json", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        doc = json.load(f)
    found = False
    for name, value, unit in figures(doc):
        found = True
        print(f"{name}: {value:.4g} {unit}")
    if not found:
        print("report.py: no figures in " + argv[1], file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
