"""A window the user opens comes up above the program's windows, in the
running program on a copy of the hero project: Velqar Labs > Instanced
Animations shows the Instance List, a tool window that stays above the main
window, moved over the notifier's place; the notifier's (i) button in the
main window then shows the Notice list with the keyboard and above the
Instance List in the window manager's stacking, its caption uncovered.
Escape closes it; opened again from the main window, it comes up above the
Instance List again."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from batch_session import INSTANCES, labs_item
from motiloom_e2e import E2EError, Rect, Session, copy_project, session_main

NOTICE_LIST = "^Notice list$"


def stacking(s):
    """The windows the window manager stacks, bottom to top."""
    out = s.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).stdout
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("windowabove", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        s.open_maximised(project)
        instances = labs_item(s, "Instanced Animations", INSTANCES)
        # Where the Notice list opens (centred on the main window): the
        # Instance List lies there, over its caption.
        main = s.geometry(s.main)
        s.move_resize(instances, Rect(main.x + main.w // 2 - 330, main.y + main.h // 2 - 200, 400, 380))
        s.shot("instance-list")
        for round in (1, 2):
            s.activate(s.main)
            s.main_takes_keys()
            s.click_control("NoticeListButton")
            notices = s.wait_window(NOTICE_LIST, 10)
            s.opened_with_keyboard(notices, "notice list")
            order = stacking(s)
            if instances not in order or notices not in order:
                raise E2EError("the window manager stacks %r, without the Instance List %d or the Notice list %d"
                               % (order, instances, notices))
            if order.index(notices) < order.index(instances):
                raise E2EError("round %d: the Notice list lies under the Instance List (stacking %r)" % (round, order))
            s.shot("notice-list-above-%d" % round)
            s.key("Escape")
            s.wait_gone(NOTICE_LIST, 10)
        s.quit()


if __name__ == "__main__":
    session_main(run)
