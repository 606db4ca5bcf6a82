#!/usr/bin/env python3
"""Lays out start-up timelines: reads what the executable printed with HALVO_PRINT_START_TIMES
set (lines "start-mark NAME MS", e.g. the stderr of bench_signed_in_home), one run per "main"
mark, and prints the median run (by its "home-shown", else its last mark) in ms from main.

    HALVO_PRINT_START_TIMES=1 build/release/bench/bench_signed_in_home \
        --benchmark_filter=ColdStart 2>&1 | scripts/start-timeline.py
"""
import sys


def main():
    runs, cur = [], None
    for line in sys.stdin:
        if not line.startswith("start-mark "):
            continue
        parts = line.split()
        name, at = " ".join(parts[1:-1]), float(parts[-1])
        if name == "main":
            cur = []
            runs.append(cur)
        if cur is not None:
            cur.append((at, name))
    if not runs:
        sys.exit("no start marks read")

    def end(run):
        shown = [at for at, name in run if name == "home-shown"]
        return (shown[0] if shown else run[-1][0]) - run[0][0]

    runs.sort(key=end)
    print("ends (ms from main):", " ".join(f"{end(r):.1f}" for r in runs))
    median = sorted(runs[len(runs) // 2])
    start = prev = median[0][0]
    for at, name in median:
        print(f"{at - start:8.1f} (+{at - prev:5.1f})  {name}")
        prev = at


if __name__ == "__main__":
    main()
