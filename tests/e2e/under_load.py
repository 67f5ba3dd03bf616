"""The scripted user sessions under load: every session of the e2e label
passes ROUNDS times while CONCURRENT sessions run at once (a machine as
busy as a shared one). Each run keeps its pictures under
ARTIFACTS/e2e-load/<session>-<n>/ and its output in a .log beside them.
The main road runs under C.UTF-8 and then, in the same folder, under
de_DE.UTF-8, which compares its documents with the first run's.

    python3 tests/e2e/under_load.py build/bin/motiloom build/bin/motool . build/artifacts [ROUNDS [CONCURRENT]]
"""

import argparse
import glob
import os
import subprocess
import sys
import time


def main():
    parser = argparse.ArgumentParser(description="Runs every scripted user session ROUNDS times, CONCURRENT at once.")
    parser.add_argument("program", metavar="PROGRAM", help="the program, e.g. build/bin/motiloom")
    parser.add_argument("motool", metavar="MOTOOL", help="the developers' tool, e.g. build/bin/motool")
    parser.add_argument("source", metavar="SOURCE", help="the source folder, e.g. .")
    parser.add_argument("artifacts", metavar="ARTIFACTS", help="where the runs keep their pictures and logs")
    parser.add_argument("rounds", metavar="ROUNDS", type=int, nargs="?", default=10, help="runs of each session (10)")
    parser.add_argument("concurrent", metavar="CONCURRENT", type=int, nargs="?", default=10,
                        help="sessions at once (10)")
    args = parser.parse_args()
    program, motool, source, artifacts = args.program, args.motool, args.source, args.artifacts
    rounds, concurrent = args.rounds, args.concurrent
    here = os.path.dirname(os.path.abspath(__file__))
    # The careless user (monkey) is no scripted session.
    scripts = sorted(os.path.basename(p)[:-len("_session.py")] for p in glob.glob(os.path.join(here, "*_session.py"))
                     if not p.endswith("monkey_session.py"))
    root = os.path.join(os.path.abspath(artifacts), "e2e-load")
    # (label, script, locale, folder, the label it waits for)
    queue = []
    for n in range(rounds):
        for script in scripts:
            folder = os.path.join(root, "%s-%d" % (script, n))
            if script == "mainroad":
                queue.append(("mainroad-%d" % n, script, "C.UTF-8", folder, None))
                queue.append(("mainroad.de_DE-%d" % n, script, "de_DE.UTF-8", folder, "mainroad-%d" % n))
            else:
                queue.append(("%s-%d" % (script, n), script, None, folder, None))
    running, done, results = {}, {}, []
    started = time.monotonic()
    while queue or running:
        for entry in list(queue):
            if len(running) >= concurrent:
                break
            label, script, locale, folder, after = entry
            if after and after not in done:
                continue
            queue.remove(entry)
            if after and done[after] != 0:
                results.append((label, None, 0.0))
                continue
            os.makedirs(folder, exist_ok=True)
            log = open(os.path.join(root, label + ".log"), "w")
            env = dict(os.environ, LC_ALL=locale) if locale else None
            proc = subprocess.Popen(["/usr/bin/python3", "-B", os.path.join(here, script + "_session.py"), program,
                                     motool, source, folder], stdout=log, stderr=subprocess.STDOUT, env=env)
            running[proc] = (label, log, time.monotonic())
        time.sleep(0.5)
        for proc in [p for p in running if p.poll() is not None]:
            label, log, began = running.pop(proc)
            log.close()
            done[label] = proc.returncode
            results.append((label, proc.returncode, time.monotonic() - began))
            print("%-22s %s in %.0f s" % (label, "passed" if proc.returncode == 0 else "FAILED", results[-1][2]),
                  flush=True)
    failed = [r for r in results if r[1] != 0]
    print("%d of %d runs passed (%d sessions x %d rounds, %d at once) in %.0f s" % (
        len(results) - len(failed), len(results), len(results) // rounds, rounds, concurrent,
        time.monotonic() - started))
    for label, rc, _ in failed:
        print("failed: %s, see %s" % (label, os.path.join(root, label + ".log")) if rc is not None else
              "not run: %s (the run it needs failed)" % label)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
