#!/usr/bin/env python3
"""Every source compiles on its own, not only inside its unity batch.

A batch includes its sources one after another, so a source that forgets an
include still compiles when an earlier source of its batch brought it in;
the build without batches (which the fuzz targets use) then fails. This
reads the build's compile_commands.json and runs each batched source but the
first of its batch (the first has nothing before it) through the compiler's
syntax-only pass with its batch's flags. A failing source is named with the
compiler's first lines.

Parsing the standard library is most of each pass, so the pass takes the
heaviest standard headers from one precompiled header per set of flags: a
source that forgets one of those few standard includes goes unnoticed,
one that forgets any header of ours is still named.

The sources, ordered by their flags, can be split into shares (--share K/N,
the K-th of N, from 1): the suite runs each share as a test of its own, so
that none holds a test slot for long on a loaded machine and each builds
only the precompiled headers of its few sets of flags.
"""

import argparse
import concurrent.futures
import contextlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

# Standard headers that nearly every source of ours includes anyway.
PRECOMPILED = ["algorithm", "cstdint", "cstring", "functional", "map", "memory",
               "optional", "string", "string_view", "unordered_map", "utility", "vector"]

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


def flags_key(arguments):
    """What a precompiled header depends on: the flags but include paths."""
    return tuple(a for a in alone_command(arguments, "")[:-2] if not a.startswith("-I"))


def make_precompiled(folder, index, arguments, directory):
    """The standard headers precompiled with these flags; None when the
    compiler refuses (the pass then parses them as before)."""
    header = os.path.join(folder, f"std{index}.h")
    with open(header, "w", encoding="utf-8") as f:
        f.writelines(f"#include <{name}>\n" for name in PRECOMPILED)
    command = alone_command(arguments, header)[:-2] + ["-x", "c++-header", header, "-o", header + ".gch"]
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return header if result.returncode == 0 else None


def check(entry_source):
    arguments, directory, source, header = entry_source
    command = alone_command(arguments, source)
    if header:
        command = command[:-2] + ["-include", header, "-Winvalid-pch"] + command[-2:]
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return source, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--compile-commands", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--folder", action="append", default=[],
                        help="check only sources below this folder (may repeat)")
    parser.add_argument("--work", help="folder for the precompiled headers, emptied first and removed at the end "
                        "(else a temporary one): a run that is killed leaves them there, not below TMPDIR")
    parser.add_argument("--share", default="1/1", help="check only the K-th of N shares of the sources (K/N)")
    args = parser.parse_args()
    share, shares = (int(n) for n in args.share.split("/"))
    if not 1 <= share <= shares:
        parser.error(f"no share {args.share}")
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
    # Neighbours in this order share their flags, so a share needs few
    # precompiled headers.
    work.sort(key=lambda item: (flags_key(item[0]), item[2]))
    work = work[(share - 1) * len(work) // shares:share * len(work) // shares]

    failed = []
    if args.work:
        shutil.rmtree(args.work, ignore_errors=True)
        os.makedirs(args.work)
    with (contextlib.nullcontext(args.work) if args.work else tempfile.TemporaryDirectory()) as folder, \
            concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        keys = {}
        for arguments, directory, _ in work:
            keys.setdefault(flags_key(arguments), (arguments, directory))
        made = pool.map(lambda item: make_precompiled(folder, item[0], *item[1][1]), enumerate(keys.items()))
        headers = dict(zip(keys, made))
        work = [(a, d, s, headers[flags_key(a)]) for a, d, s in work]
        for source, code, stderr in pool.map(check, work):
            if code != 0:
                failed.append(source)
                print(f"does not compile alone: {source}")
                print("\n".join(stderr.splitlines()[:12]))
    if args.work:
        shutil.rmtree(args.work, ignore_errors=True)
    print(f"sources compiled alone (share {share} of {shares}): {len(work)}, failing: {len(failed)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
