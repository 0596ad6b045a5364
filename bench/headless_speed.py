#!/usr/bin/env python3
"""How fast the game runs with nobody watching, as whole processes: start-up, a headless race,
and `toyrace sim`, each figure next to its target. Given two builds, the runs of both alternate
(before, after, before, after ...) so that both see the same machine, and both are printed.

  python3 bench/headless_speed.py [--runs N] [--core C] BUILD [OTHER_BUILD]

  start-up       `toyrace --headless --seconds 0.001`: the process from its start to its end,
                 through the start-up scene (the title, nothing raced); target < 20 ms
  headless race  `toyrace --headless --autopilot --scene RaceTrack1_1 --seconds 60`: the
                 countdown, the race until every car is home, the result board; game seconds
                 per wall second of the whole process; target >= 600
  sim --jobs 1   `toyrace sim --races 8 --jobs 1` on RaceTrack1_1: the races' own clocks (from
                 GO to the last car home, the countdown not counted) per wall second; target >= 600
  peak memory    of the headless race process (its maximum resident set)

Each run is pinned to one core (taskset, the last core unless --core says); the figure is the
median of the runs, with the lowest and highest after it.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(cmd, core):
    """Runs cmd pinned to `core`; returns (wall seconds, stdout)."""
    t0 = time.perf_counter()
    p = subprocess.run(["taskset", "-c", str(core)] + cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - t0
    if p.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed with status {p.returncode}")
    return wall, p.stdout


def peak_mb(cmd, core):
    """Maximum resident set of one run, in MB (GNU time)."""
    with tempfile.NamedTemporaryFile("r") as f:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", f.name, "taskset", "-c", str(core)] + cmd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return int(f.read().split()[-1]) / 1024.0


def race_seconds(sim_json):
    return sum(json.loads(line)["clock"] for line in sim_json.decode().splitlines() if line.startswith('{"race"'))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("builds", nargs="+", help="one or two build folders (before, after)")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--core", type=int, default=os.cpu_count() - 1)
    a = ap.parse_args()
    profile = tempfile.mkdtemp(prefix="toyrace-speed-")
    games = [os.path.join(b, "app", "toyrace") for b in a.builds]
    for g in games:
        if not os.access(g, os.X_OK):
            sys.exit(f"no {g}: build it first")

    measures = [
        ("start-up", "ms", "< 20", lambda w, out: w * 1e3,
         lambda g: [g, "--headless", "--seconds", "0.001", "--profile", profile]),
        ("headless race", "x real time", ">= 600", lambda w, out: 60.0 / w,
         lambda g: [g, "--headless", "--autopilot", "--scene", "RaceTrack1_1", "--seconds", "60", "--profile", profile]),
        ("sim --jobs 1", "x real time", ">= 600", lambda w, out: race_seconds(out) / w,
         lambda g: [g, "sim", "--scene", "RaceTrack1_1", "--races", "8", "--seed", "1", "--json", "--jobs", "1"]),
    ]
    names = [os.path.normpath(b) for b in a.builds]
    print(f"{a.runs} runs of each, pinned to core {a.core}; median [lowest - highest]")
    for title, unit, target, figure, command in measures:
        values = [[] for _ in games]
        for g in games:  # one run each first: files in the page cache, the profile made
            run(command(g), a.core)
        for _ in range(a.runs):
            for i, g in enumerate(games):
                wall, out = run(command(g), a.core)
                values[i].append(figure(wall, out))
        for name, v in zip(names, values):
            print(f"  {title:14s} {statistics.median(v):8.1f} [{min(v):.1f} - {max(v):.1f}] {unit:12s} target {target:7s} {name}")
    for name, g in zip(names, games):
        cmd = measures[1][4](g)
        mb = statistics.median(peak_mb(cmd, a.core) for _ in range(3))
        print(f"  {'peak memory':14s} {mb:8.1f} MB, the headless race                        {name}")


if __name__ == "__main__":
    main()
