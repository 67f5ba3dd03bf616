"""The display goes away under the running program: with the playback
fixture open and playing, the X server dies. The program ends on its own,
without a crash: no fatal signal, no crash report in its log, no sanitizer
report, and the project's documents on disk are as they were."""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Session, check_no_harm, check_no_signal, copy_scene, documents, session_main


def run(args):
    with Session("exit", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, folder = scene.project, scene.folder
        before = documents(folder)
        errors = os.path.join(s.work, "stderr.txt")
        with open(errors, "wb") as stderr:
            panes = s.open_maximised(project, stderr=stderr)
        s.shot("opened")
        # The render thread draws every frame while the display goes.
        s.click(*panes.buttons["play"])
        s.wait_log(r"Finished initialization\.")

        s.xvfb.send_signal(signal.SIGKILL)
        s.xvfb.wait()
        try:
            rc = s.proc.wait(60)
        except subprocess.TimeoutExpired:
            raise E2EError("the program did not end when its display went away")
        s.proc = None
        with open(errors, "rb") as f:
            report = f.read().decode("utf-8", "replace")
        log = s.log_text()
        print("exit status:", rc)
        check_no_signal(rc, report)
        if rc != 1 or "The connection to the display broke: the program ends." not in log:
            raise E2EError("the program did not end as one whose display broke (status %d):\n%s"
                           % (rc, log[-4000:]))
        if "Caught signal" in log:
            raise E2EError("the log reports a crash:\n" + log[-4000:])
        check_no_harm(report, folder, before)


if __name__ == "__main__":
    session_main(run)
