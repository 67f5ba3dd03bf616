#!/usr/bin/env python3
"""The temporary-files check (MoTestTemp.py) judges the suite's own folder
only: what a test leaves below it fails the check, naming it, unless it is
pending; what another program of the machine puts in the system's
temporary folder meanwhile does not.

Each case runs the check's setup and check in namespaces of their own: a
fresh temporary folder mounted on /tmp, which the case may add to between
the two, and no other program in sight. The check runs from a copy made in
that folder, since the mount hides a checkout that lies below /tmp; each
case runs once from the checkout as it lies and once from a copy of these
scripts below a /tmp of the namespaces. Where the system allows no such
namespaces the test is skipped (exit status 77).

    MoTestTempCheck.py
"""

import itertools
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "MoTestTemp.py")
SKIPPED = 77

CASES = (
    # what, files made between setup and check (below the root, or an
    # absolute path), pending patterns, the check's status, the starts of
    # lines it prints
    ("nothing left", [], [], 0, ["nothing left below {root}"]),
    ("another program's file in the system's temporary folder", ["/tmp/another-program.txt"], [], 0,
     ["nothing left below {root}"]),
    ("a file left in a test program's folder", ["test_a/left.tmp"], [], 1,
     ["left by a test: {root}/test_a/left.tmp"]),
    ("a folder left in the folder the other tests share", ["other/scratch/x.tmp"], [], 1,
     ["left by a test: {root}/other/scratch/ (1 files)"]),
    ("a pending file", ["test_a/known.tmp"], ["test_a/known.tmp"], 0,
     ["pending: left by a test: {root}/test_a/known.tmp", "nothing left below {root}"]),
)


def inside(root, made, pending):
    """In the namespaces: /tmp a folder of its own, then setup, the files,
    check. Prints what the check printed; its status is the check's."""
    with open(CHECK, encoding="utf-8") as f:
        script = f.read()
    subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/tmp"], check=True)
    check_copy = os.path.join(tempfile.mkdtemp(prefix="temp-check-script-", dir="/tmp"), os.path.basename(CHECK))
    with open(check_copy, "w", encoding="utf-8") as f:
        f.write(script)
    setup = subprocess.run([sys.executable, "-B", check_copy, "setup", "--root", root], capture_output=True,
                           text=True)
    if setup.returncode != 0:
        print("setup failed:", setup.stdout, setup.stderr)
        return 2
    for name in made:
        path = name if os.path.isabs(name) else os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "w").close()
    check = subprocess.run([sys.executable, "-B", check_copy, "check", "--root", root, "--pending", *pending],
                           capture_output=True, text=True)
    print(check.stdout + check.stderr, end="")
    return check.returncode


def in_namespaces(*args):
    return subprocess.run(["unshare", "--map-root-user", "--mount", "--pid", "--fork", "--mount-proc",
                           sys.executable, "-B", os.path.abspath(__file__), *args], capture_output=True, text=True)


def below_tmp(*args):
    """In the namespaces: these scripts copied to a checkout below a /tmp
    of their own, and the case run from there."""
    scripts = {}
    for script in (os.path.abspath(__file__), CHECK):
        with open(script, encoding="utf-8") as f:
            scripts[os.path.basename(script)] = f.read()
    subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/tmp"], check=True)
    suite = os.path.join("/tmp", "checkout", "tests", "suite")
    os.makedirs(suite)
    for name, text in scripts.items():
        with open(os.path.join(suite, name), "w", encoding="utf-8") as f:
            f.write(text)
    return subprocess.run([sys.executable, "-B", os.path.join(suite, os.path.basename(__file__)), *args]).returncode


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--probe":
        return subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/tmp"]).returncode
    if len(sys.argv) > 1 and sys.argv[1] == "--inside":
        root, made, pending = sys.argv[2], sys.argv[3].split(",") if sys.argv[3] else [], sys.argv[4:]
        return inside(root, made, pending)
    if len(sys.argv) > 1 and sys.argv[1] == "--below-tmp":
        return below_tmp("--inside", *sys.argv[2:])

    probe = in_namespaces("--probe")
    if probe.returncode != 0:
        print("no user, mount and process namespaces here: skipped (%s)" % probe.stderr.strip())
        return SKIPPED
    failed = []
    for (what, made, pending, status, lines), (where, mode) in itertools.product(
            CASES, (("", "--inside"), (", the checkout below /tmp", "--below-tmp"))):
        work = tempfile.mkdtemp(prefix="temp-check-")
        try:
            root = os.path.join(work, "testtmp")
            run = in_namespaces(mode, root, ",".join(made), *pending)
            said = run.stdout.splitlines()
            missing = [line.format(root=root) for line in lines
                       if not any(text.startswith(line.format(root=root)) for text in said)]
            if run.returncode != status or missing:
                failed.append("%s%s: the check ended with %d (not %d), printing %r%s" % (
                    what, where, run.returncode, status, run.stdout + run.stderr,
                    ", not %r" % missing if missing else ""))
        finally:
            shutil.rmtree(work, ignore_errors=True)
    for failure in failed:
        print(failure)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
