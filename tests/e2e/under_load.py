"""The scripted user sessions under load: every session of the e2e label
passes ROUNDS times while CONCURRENT sessions run at once (a machine as
busy as a shared one). Each run keeps its pictures under
ARTIFACTS/e2e-load/<session>-<n>/ and its output in a .log beside them.

    python3 tests/e2e/under_load.py build/bin/motiloom build/bin/motool . build/artifacts [ROUNDS [CONCURRENT]]
"""

import glob
import os
import subprocess
import sys
import time


def main():
    program, motool, source, artifacts = sys.argv[1:5]
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 10
    concurrent = int(sys.argv[6]) if len(sys.argv) > 6 else 10
    here = os.path.dirname(os.path.abspath(__file__))
    # The careless user (monkey) is no scripted session.
    sessions = sorted(os.path.basename(p)[:-len("_session.py")] for p in glob.glob(os.path.join(here, "*_session.py"))
                      if not p.endswith("monkey_session.py"))
    queue = [(name, n) for n in range(rounds) for name in sessions]
    root = os.path.join(os.path.abspath(artifacts), "e2e-load")
    running, results = {}, []
    started = time.monotonic()
    while queue or running:
        while queue and len(running) < concurrent:
            name, n = queue.pop(0)
            folder = os.path.join(root, "%s-%d" % (name, n))
            os.makedirs(folder, exist_ok=True)
            log = open(folder + ".log", "w")
            proc = subprocess.Popen(["/usr/bin/python3", "-B", os.path.join(here, name + "_session.py"), program,
                                     motool, source, folder], stdout=log, stderr=subprocess.STDOUT)
            running[proc] = (name, n, log, time.monotonic())
        time.sleep(0.5)
        for proc in [p for p in running if p.poll() is not None]:
            name, n, log, began = running.pop(proc)
            log.close()
            results.append((name, n, proc.returncode, time.monotonic() - began))
            print("%-10s run %2d: %s in %.0f s" % (name, n + 1, "passed" if proc.returncode == 0 else "FAILED",
                                                  results[-1][3]), flush=True)
    failed = [r for r in results if r[2] != 0]
    print("%d of %d runs passed (%d sessions x %d rounds, %d at once) in %.0f s" % (
        len(results) - len(failed), len(results), len(sessions), rounds, concurrent, time.monotonic() - started))
    for name, n, _, _ in failed:
        print("failed: %s run %d, see %s" % (name, n + 1, os.path.join(root, "%s-%d.log" % (name, n))))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
