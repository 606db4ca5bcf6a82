#!/usr/bin/env python3
"""Compile .cpp files one by one, as the non-unity release build does.

The test build glues each target's sources into large unity units, so a source that
forgets an include still builds there when a neighbour in the same unit pulled the header
in; `make run` then fails. This takes each given source (default: the .cpp files that
differ from main, committed or not), finds the unity unit that holds it in a configured
unity build folder, and runs that unit's compile command on the source alone with
-fsyntax-only. Headers changed beside them are checked through the sources that include
them.

    python3 scripts/check_includes.py [--build build/ci-unity] [--base main] [file.cpp ...]
"""
import argparse
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def changed_sources(base):
    out = subprocess.run(["git", "diff", "--name-only", base, "--", "*.cpp"],
                         capture_output=True, text=True, check=True).stdout
    out += subprocess.run(["git", "ls-files", "--others", "--exclude-standard", "--", "*.cpp"],
                          capture_output=True, text=True, check=True).stdout
    return sorted({p for p in out.split() if os.path.exists(p)})


def unit_commands(build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    owner = {}
    for e in entries:
        unit = e["file"]
        if "/Unity/" not in unit:
            owner[os.path.realpath(unit)] = e
            continue
        try:
            with open(unit) as u:
                for line in u:
                    if line.startswith("#include"):
                        owner[os.path.realpath(line.split('"')[1])] = e
        except OSError:
            pass
    return owner


def check(entry, source):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-MD", "-MMD") or a == entry["file"] or a.endswith(entry["file"]):
            continue
        kept.append(a)
    cmd = kept + ["-fsyntax-only", os.path.realpath(source)]
    r = subprocess.run(cmd, cwd=entry["directory"], capture_output=True, text=True)
    return source, r.returncode, r.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build/ci-unity")
    ap.add_argument("--base", default="main")
    ap.add_argument("-j", type=int, default=2)
    ap.add_argument("files", nargs="*")
    opt = ap.parse_args()
    files = opt.files or changed_sources(opt.base)
    owner = unit_commands(opt.build)
    jobs, missing = [], []
    for f in files:
        e = owner.get(os.path.realpath(f))
        (jobs.append((e, f)) if e else missing.append(f))
    for f in missing:
        print(f"not in any unit of {opt.build} (configure again?): {f}")
    failed = 0
    with ThreadPoolExecutor(max_workers=opt.j) as pool:
        for source, rc, err in pool.map(lambda j: check(*j), jobs):
            if rc:
                failed += 1
                print(f"FAILED {source}\n{err}")
    print(f"{len(jobs) - failed} of {len(jobs)} sources compile alone")
    return 1 if failed or missing else 0


if __name__ == "__main__":
    sys.exit(main())
