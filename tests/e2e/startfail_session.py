"""A start-up that fails: one form resource of the program is broken (a
number that is none) and a project is named on the command line. The
program shows the reason in a message, and once it is answered ends with
status 1: no main window, no fatal signal, no crash report, the project's
documents as they were."""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Session, check_no_harm, check_no_signal, copy_project, documents, session_main,
                          wait_until)

BROKEN_FORM = "Renderingsetting"


def broken_resources(program, into):
    """The program's resources with one form resource broken: its first
    decimal property value gets a second point."""
    source = os.path.join(os.path.dirname(os.path.abspath(program)), "Res")
    target = os.path.join(into, "Res")
    os.makedirs(target)
    for name in os.listdir(source):
        if name != "forms":
            os.symlink(os.path.join(source, name), os.path.join(target, name))
    shutil.copytree(os.path.join(source, "forms"), os.path.join(target, "forms"))
    path = os.path.join(target, "forms", BROKEN_FORM + ".form")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"= -?\d+\.\d+", text)
    if not found:
        raise E2EError("the form resource %s has no decimal value to break" % BROKEN_FORM)
    line = text[:found.start()].count("\n") + 1
    text = text[:found.end()] + ".5" + text[found.end():]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return target, line


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("startfail", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        folder = os.path.dirname(project)
        before = documents(folder)
        resources, line = broken_resources(args.program, s.work)
        errors = os.path.join(s.work, "stderr.txt")
        with open(errors, "wb") as stderr:
            s.log_offset = s.log_size()
            s.proc = subprocess.Popen(
                [os.path.join(args.source, "scripts", "run-motiloom"), args.program, project],
                env=s.env(MOTILOOM_RES=resources), stdout=subprocess.DEVNULL, stderr=stderr,
                start_new_session=True)
            pid = s.proc.pid

            def shown():
                found = s.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
                return [int(w) for w in found.stdout.split()]

            windows = wait_until("the program's message", lambda: s.proc.poll() is not None or shown(), 60)
            if s.proc.poll() is None:
                # Whatever the failed start left queued has had its turn.
                time.sleep(1)
                windows = shown()
                s.shot("message")
            if s.proc.poll() is not None:
                windows = []
            titles = [s.title(w) for w in windows]
            if windows:
                s.activate(windows[0])
                s.key("Return")
            try:
                rc = s.proc.wait(60)
                s.proc = None
            except subprocess.TimeoutExpired:
                rc = None
        with open(errors, "rb") as f:
            report = f.read().decode("utf-8", "replace")
        log = s.log_text()
        print("exit status:", rc)
        if "Caught signal" in log or "FATAL SIGNAL" in report + log:
            raise E2EError("a crash report:\n" + (report + log)[-4000:])
        if rc is None:
            raise E2EError("the program did not end after its message")
        check_no_signal(rc, report)
        if not windows:
            raise E2EError("the program ended (status %d) without showing its message:\n%s" % (rc, log[-4000:]))
        if len(windows) != 1:
            raise E2EError("the failed start showed %d windows: %r" % (len(windows), titles))
        if rc != 1:
            raise E2EError("a failed start ended with status %d:\n%s" % (rc, log[-4000:]))
        if not re.search(r"Ended by an exception: %s\(%d\): bad number" % (BROKEN_FORM, line), log):
            raise E2EError("the log does not give the broken resource as the reason:\n" + log[-4000:])
        check_no_harm(report, folder, before)


if __name__ == "__main__":
    session_main(run)
