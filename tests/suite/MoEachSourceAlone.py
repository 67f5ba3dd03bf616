#!/usr/bin/env python3
"""Every source compiles on its own, not only inside its unity batch.

A batch includes its sources one after another, so a source that forgets an
include still compiles when an earlier source of its batch brought it in;
the build without batches (which the fuzz targets use) then fails. This
reads the build's compile_commands.json and runs each batched source but the
first of its batch (the first has nothing before it) through the compiler's
syntax-only pass with its batch's flags. A failing source is named with the
compiler's first lines.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^#include\s+"([^"]+)"', re.M)


def batched_sources(unity_file):
    with open(unity_file, encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def alone_command(arguments, source):
    """The batch's command for one source: syntax only, no output file. The
    flags stay as they are, so that a precompiled header still serves."""
    out = []
    skip = False
    for i, arg in enumerate(arguments):
        if skip:
            skip = False
            continue
        if arg in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-MD", "-MMD"):
            continue
        if i == len(arguments) - 1:
            continue  # the batch file itself
        out.append(arg)
    return out + ["-fsyntax-only", source]


def check(entry_source):
    arguments, directory, source = entry_source
    result = subprocess.run(alone_command(arguments, source), cwd=directory, capture_output=True, text=True)
    return source, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--compile-commands", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--folder", action="append", default=[],
                        help="check only sources below this folder (may repeat)")
    args = parser.parse_args()
    folders = [os.path.join(os.path.abspath(f), "") for f in args.folder]

    with open(args.compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    work = []
    for entry in entries:
        if "/Unity/unity_" not in entry["file"]:
            continue
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        if arguments[-1] != entry["file"]:
            arguments = [a for a in arguments if a != entry["file"]] + [entry["file"]]
        for source in batched_sources(entry["file"])[1:]:
            if not folders or any(source.startswith(f) for f in folders):
                work.append((arguments, entry["directory"], source))

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for source, code, stderr in pool.map(check, work):
            if code != 0:
                failed.append(source)
                print(f"does not compile alone: {source}")
                print("\n".join(stderr.splitlines()[:12]))
    print(f"sources compiled alone: {len(work)}, failing: {len(failed)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
