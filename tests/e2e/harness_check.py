"""The harness cleans up after a session that fails: one that runs out of
its test's time fails on its own before ctest would kill it, naming where
it stood, one whose program left a temporary file fails saying so, and so
does one whose program read a fixture with a word its format does not have.
In every case the program, the display and every file the session wrote
are gone: no process is left with the session's folder in its environment,
and the folder, the TMPDIR of the session's run, is empty.

    harness_check.py PROGRAM MOTOOL SOURCE_DIR ARTIFACTS
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import CLOSING_SECONDS, E2EError, Session, copy_project, session_main, wait_until

# Seconds the timed-out case lets its session run before it must end itself.
RUNS_FOR = 15


def child(case, program, source, artifacts):
    """One failing session: the program started, then what the case does."""
    with Session("harness-" + case, program, source, artifacts) as s:
        if case == "misread":
            project = copy_project(os.path.join(source, "tests", "data", "playback", "scene"), s.work)
            cell_map = os.path.join(os.path.dirname(project), "cellmaps", "scene.moce")
            with open(cell_map, encoding="utf-8") as f:
                text = f.read()
            with open(cell_map, "w", encoding="utf-8") as f:
                f.write(text.replace("<filterMode>nearlest<", "<filterMode>nearest<"))
            s.open_maximised(project)
            s.quit_discarding()
            return
        s.start()
        if case == "timeout":
            wait_until("what never comes", lambda: False, 3600)
        else:
            open(os.path.join(s.temp, "left.tmp"), "w").close()
            s.dismiss_first_start_notices()
            s.quit()


def processes_naming(folder):
    """The processes whose environment names the folder."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if folder.encode() in f.read():
                        found.append(int(entry))
            except OSError:
                pass
    return found


CASES = (
    # case, what its failure says
    ("timeout", "the session ran out of the %d s of its test at harness_check.py" % (RUNS_FOR + CLOSING_SECONDS)),
    ("temp", "the program left ['left.tmp'] in its temporary folder"),
    ("misread", "the program's reading of its documents warned: Unknown enum string: nearest"),
)


def run(args):
    for case, message in CASES:
        folder = tempfile.mkdtemp(prefix="mo-e2e-harness-")
        try:
            env = dict(os.environ, TMPDIR=folder, MO_E2E_TIMEOUT=str(RUNS_FOR + CLOSING_SECONDS))
            proc = subprocess.Popen(["/usr/bin/python3", "-B", os.path.abspath(__file__), "--child", case, args.program,
                                     args.source, args.artifacts], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, text=True, start_new_session=True)
            try:
                _, err = proc.communicate(timeout=RUNS_FOR + 90)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.communicate()
                for pid in processes_naming(folder):
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except OSError:
                        pass
                raise E2EError("%s: the session did not end on its own" % case)
            print("%s: ended with %d, %s" % (case, proc.returncode, err.strip().splitlines()[-1:]))
            if proc.returncode != 1 or "FAILED: " + message not in err:
                raise E2EError("%s: the session ended with %d, not failing with %r:\n%s" %
                               (case, proc.returncode, message, err[-3000:]))
            try:
                wait_until("the session's processes to end", lambda: not processes_naming(folder), 10)
            except E2EError:
                raise E2EError("%s: processes left running: %r" % (case, processes_naming(folder)))
            left = [os.path.join(r, n) for r, ds, ns in os.walk(folder) for n in ns + ds]
            if left:
                raise E2EError("%s: the failed session left %r" % (case, left))
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--child"]:
        try:
            child(*sys.argv[2:])
        except E2EError as e:
            sys.stderr.write("FAILED: %s\n" % e)
            sys.exit(1)
    else:
        session_main(run)
