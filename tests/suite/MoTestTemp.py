#!/usr/bin/env python3
"""What the test suite leaves behind in its temporary folder.

Every test writes its temporary files below its own folder of the suite's
temporary root (TMPDIR). `setup`, first in the suite, removes what earlier
runs left there; `check`, last, lists every file left below the root and
fails if there is any.

Only the root is judged: the system's temporary folder is shared with every
other program of the machine, and what appears there while the suite runs
need not be the suite's.

  MoTestTemp.py setup|check --root <folder> [--pending <pattern>...]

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
    with open(os.path.join(args.root, STATE), "w") as f:
        json.dump({"started": started}, f)
    return 0


def check(args):
    try:
        with open(os.path.join(args.root, STATE)) as f:
            json.load(f)
    except (OSError, ValueError):
        print(f"no record of the suite's start in {args.root}: run the whole suite (its setup)", file=sys.stderr)
        return 1
    left = left_below(args.root)
    pending = [path for path in left
               if any(fnmatch.fnmatch(os.path.relpath(path.split(" (")[0], args.root), pattern.rstrip("/"))
                      for pattern in args.pending)]
    left = [path for path in left if path not in pending]
    for path in pending:
        print(f"pending: left by a test: {path}")
    for path in left:
        print(f"left by a test: {path}")
    if left:
        print(f"Tests must remove what they write below TMPDIR (their own folder of {args.root}).", file=sys.stderr)
        return 1
    print(f"nothing left below {args.root}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["setup", "check"])
    parser.add_argument("--root", required=True)
    parser.add_argument("--pending", nargs="*", default=[])
    args = parser.parse_args()
    return setup(args) if args.mode == "setup" else check(args)


if __name__ == "__main__":
    sys.exit(main())
