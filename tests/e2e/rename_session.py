"""A renamed document in the running program, on the hero fixture at
hero/Setup: the Project pane's context menu on hero.moae, Rename File, Yes
to the question that it cannot be undone, "champion" typed; the pane lists
champion.moae. Quitting, "Save all?" is answered No: the disk holds
champion.moae and no hero.moae, and `motool dump` reads the project, which
names champion.moae, with every document it lists. A restart opens the
project without an error message, champion's Setup the current animation,
and the same once more from champion to "hero 2"."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import TITLE, E2EError, Layout, Session, copy_project, session_main, wait_until

REPORTS = "^(Error|Warning|Information)$"


def opened_without_error(s):
    """The opening of the project named on the command line ends, the main
    window's caption naming it; the reports it shows (the fixture's hand-made
    files have elements missing) are closed once read, and none tells of an
    error."""
    def over():
        layout = s.layout()
        shown = [i for i, f in enumerate(layout.forms) if re.match(REPORTS, f["caption"])]
        texts = [Layout.text(c) for c in layout.controls if c["form"] in shown and c.get("text")]
        errors = [t for t in texts if re.search(r"\[ERR\]|Failed to load", t)]
        if errors:
            raise E2EError("the opening reported %r" % errors)
        # Only a report read above is closed.
        for window in s.windows(REPORTS):
            if any(s.title(window) == layout.forms[i]["caption"] for i in shown):
                s.close_window(window)
        main = next((f for f in layout.forms if f["name"] == "MainForm"), {})
        return main.get("caption", "").endswith(" - " + TITLE) and not shown and not s.windows(REPORTS)
    wait_until("the opening of the project to end", over, 60, 0.2)


def rename_file(s, panes, row_text, name):
    """Rename File from the row's context menu, its question answered Yes
    and the name typed into the box it opens."""
    s.click(*panes.source_item(row_text), button=3)
    s.shown_item("Rename File")
    s.shot("context-menu")
    s.choose("Rename File")
    s.answer("^(Warning|Confirmation)$", "y")
    s.answer("^Rename$", (name, "Return"))


def dumped(motool, project):
    """`motool dump` of the project: its output, which names every
    document it read and each it failed to."""
    result = subprocess.run([motool, "dump", project], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0 or "Failed to load" in result.stdout:
        raise E2EError("motool dump of the project failed: " + result.stdout[-400:])
    return result.stdout


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("rename", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work, ("hero.moae", "Setup"))
        folder = os.path.join(os.path.dirname(project), "anime")
        for start, (old, new) in enumerate((("hero", "champion"), ("champion", "hero 2"))):
            panes = s.open_maximised(project, notices=start == 0, reports=lambda: opened_without_error(s))
            wait_until("%s's Setup current" % old, lambda: "Setup" in panes.selected_source_items(), 20)
            s.shot("opened-" + old)
            # The pane shows the current animation's row, selected since the
            # opening; Up selects the pack's row above it and brings it into
            # view. (Setup is clicked only while the pane is not the active
            # one: there a click on it renames the animation.)
            panes.select_source_item("Setup")
            s.key("Up")
            wait_until("%s.moae selected" % old, lambda: old + ".moae" in panes.selected_source_items(), 10)
            rename_file(s, panes, old + ".moae", new)
            wait_until("the Project pane listing %s.moae" % new,
                       lambda: any(Layout.text(r) == new + ".moae" for r in panes.source_rows()), 10)
            s.shot("renamed-" + new)
            s.quit_discarding()

            files = sorted(os.listdir(folder))
            print("the pack folder after No at quit:", files)
            if new + ".moae" not in files or old + ".moae" in files:
                raise E2EError("the pack folder holds %r, not %s.moae in place of %s.moae" % (files, new, old))
            listing = dumped(args.motool, project)
            if "== animation pack %s.moae\n" % new not in listing or "<value>%s.moae</value>" % new not in listing:
                raise E2EError("the saved project does not name %s.moae" % new)

        panes = s.open_maximised(project, notices=False, reports=lambda: opened_without_error(s))
        wait_until("hero 2's Setup current", lambda: "Setup" in panes.selected_source_items(), 20)
        panes.select_source_item("Setup")
        s.key("Up")
        wait_until("hero 2.moae above it", lambda: "hero 2.moae" in panes.selected_source_items(), 10)
        s.shot("reopened")
        s.quit()


if __name__ == "__main__":
    session_main(run)
