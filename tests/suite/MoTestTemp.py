#!/usr/bin/env python3
"""What the test suite leaves behind in temporary folders.

Every test writes its temporary files below its own folder of the suite's
temporary root (TMPDIR). `setup`, first in the suite, removes what earlier
runs left there and notes what /tmp holds; `check`, last, lists every file
left below the root and every entry /tmp gained meanwhile, and fails if
there is any.

Other programs of the machine may add to /tmp while the suite runs: when
another test run or a build was going on at the start or at the end, what
/tmp gained is listed without failing.

  MoTestTemp.py setup|check --root <folder> [--system-temp /tmp] [--pending <pattern>...]

A pending pattern (a shell pattern of a path below the root) names what a
test is known to leave until it is mended: listed, but not failing.
"""

import argparse
import fnmatch
import json
import os
import shutil
import sys
import time

STATE = ".mo_temp_state.json"


# Programs whose runs write to /tmp on their own account: other test runs
# and builds.
BUSY = {"ctest", "make", "ninja", "ccache", "cc1", "cc1plus", "as", "ld", "ld.lld", "collect2"}


def processes():
    """Id -> (parent id, name) of every process that can be read."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        found[int(entry)] = (int(stat.rsplit(")", 1)[1].split()[1]), name)
    return found


def other_runs():
    """Test runs and builds on the machine other than the run this script
    belongs to (the nearest ctest above it) and what that run started."""
    table = processes()
    ours, pid = None, os.getpid()
    while pid in table and pid > 1:
        if table[pid][1] == "ctest":
            ours = pid
            break
        pid = table[pid][0]

    def in_our_run(pid):
        seen = set()
        while pid in table and pid > 1 and pid not in seen:
            if pid == ours or pid == os.getpid():
                return True
            seen.add(pid)
            pid = table[pid][0]
        return False

    return [pid for pid, (_, name) in table.items() if name in BUSY and not in_our_run(pid)]


def entries(folder):
    try:
        return sorted(os.listdir(folder))
    except OSError:
        return []


def remove(path):
    try:
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path, ignore_errors=True)
        else:
            os.unlink(path)
    except OSError:
        pass


def left_below(root):
    """What the test programs' folders hold, and anything beside them."""
    left = []
    for top in entries(root):
        path = os.path.join(root, top)
        if top == STATE:
            continue
        if not os.path.isdir(path) or os.path.islink(path):
            left.append(path)
            continue
        # A test program's folder stays; what is inside is left behind.
        for name in entries(path):
            inner = os.path.join(path, name)
            if os.path.isdir(inner) and not os.path.islink(inner):
                files = [os.path.join(r, f) for r, _, fs in os.walk(inner) for f in fs]
                left.append(inner + "/" + (f" ({len(files)} files)" if files else ""))
            else:
                left.append(inner)
    return left


def setup(args):
    os.makedirs(args.root, exist_ok=True)
    # What an earlier run left was reported by its check: each run reports
    # only its own. Entries made in the last minute may be a test's that
    # started beside this one.
    started = time.time()
    for top in entries(args.root):
        path = os.path.join(args.root, top)
        if top == STATE:
            continue
        inner = [os.path.join(path, name) for name in entries(path)] if os.path.isdir(path) else [path]
        for item in inner:
            try:
                if os.lstat(item).st_mtime < started - 60:
                    remove(item)
            except OSError:
                pass
    state = {"system": entries(args.system_temp), "others": bool(other_runs())}
    with open(os.path.join(args.root, STATE), "w") as f:
        json.dump(state, f)
    return 0


def check(args):
    try:
        with open(os.path.join(args.root, STATE)) as f:
            state = json.load(f)
    except (OSError, ValueError):
        print(f"no record of the suite's start in {args.root}: run the whole suite (its setup)", file=sys.stderr)
        return 1
    left = left_below(args.root)
    before = set(state["system"])
    uid = os.getuid()

    def gained_now():
        gained = set()
        for name in entries(args.system_temp):
            try:
                if name not in before and os.lstat(os.path.join(args.system_temp, name)).st_uid == uid:
                    gained.add(name)
            except OSError:
                pass
        return gained

    # What a compiler or another program had open for a moment is gone a
    # second later; what a test left stays.
    gained = gained_now()
    if gained:
        time.sleep(1)
        gained &= gained_now()
    gained = [os.path.join(args.system_temp, name) for name in sorted(gained)]
    shared = state["others"] or bool(other_runs())
    pending = [path for path in left
               if any(fnmatch.fnmatch(os.path.relpath(path.split(" (")[0], args.root), pattern.rstrip("/"))
                      for pattern in args.pending)]
    left = [path for path in left if path not in pending]
    for path in pending:
        print(f"pending: left by a test: {path}")
    for path in left:
        print(f"left by a test: {path}")
    for path in gained:
        print(f"new in {args.system_temp} while the suite ran{' (maybe another run' + chr(39) + 's)' if shared else ''}: {path}")
    failed = bool(left) or (bool(gained) and not shared)
    if failed:
        print("Tests must remove what they write below TMPDIR (their own folder of "
              f"{args.root}) and write nothing to {args.system_temp}.", file=sys.stderr)
        return 1
    print(f"nothing left below {args.root}" + ("" if gained else f" or in {args.system_temp}"))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["setup", "check"])
    parser.add_argument("--root", required=True)
    parser.add_argument("--system-temp", default="/tmp")
    parser.add_argument("--pending", nargs="*", default=[])
    args = parser.parse_args()
    return setup(args) if args.mode == "setup" else check(args)


if __name__ == "__main__":
    sys.exit(main())
