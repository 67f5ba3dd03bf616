"""The notice list in the running program, on a copy of the hero project:
the notifier's (i) button right of the notice bar shows the Notice list
with the keyboard (the X focus on it, the program's active form), with no
click of the session's inside it; Escape closes it, and the main window
has the keys again: File > New Project's key opens its panel. Twice, so
that a list shown again takes the keys as well."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Session, copy_project, session_main, wait_until

NOTICE_LIST, NEW_PROJECT = "^Notice list$", "^New Project$"


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("noticelist", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        s.open_maximised(project)
        for round in (1, 2):
            s.main_takes_keys()
            s.click_control("NoticeListButton")
            window = s.wait_window(NOTICE_LIST, 10)
            s.opened_with_keyboard(window, "notice list")
            s.shot("list-shown-%d" % round)
            s.key("Escape")
            s.wait_gone(NOTICE_LIST, 10)
            s.shot("list-closed-%d" % round)
            # Its keys reach the main window's commands.
            panel = s.command_key("ctrl+shift+n", NEW_PROJECT)
            s.key("Escape")
            wait_until("the New Project panel closed", lambda: panel not in s.windows(NEW_PROJECT), 10)
        s.quit()


if __name__ == "__main__":
    session_main(run)
