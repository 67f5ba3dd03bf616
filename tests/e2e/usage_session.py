"""Usage statistics in the running program, on a first start: while the
usage notice is open nothing is stored for sending; once it has been read,
the records the program hands to its sender are the ones of what the user
did. With the playback fixture open at "Turn", setup mode is switched on
and off with F2, File > Close Project closes it (its changes not saved)
and the program quits. The sender beside the program then holds, in the
session's HOME, one project record whose part count is the pack's and one
operation record counting the two switches; the project's files are as
they were. A second start with "do not send" chosen stores nothing and
deletes nothing it may not."""

import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Session, copy_scene, documents, dump, pack_parts, session_main,
                          wait_until)

SETUP_BUTTON = "@LoToggleSetupMode"


def stored(folder):
    """Every file below the sender's folder, relative, with its text."""
    return {name: data.decode("utf-8", "replace") for name, data in documents(folder).items()}


def records(folder):
    """The records of the sender's log files: (key, record) in order."""
    found = []
    for name, text in sorted(stored(folder).items()):
        if not name.endswith(".json") or "/" in name:
            continue
        for line in text.splitlines():
            line = json.loads(line)
            keys = [k for k in line if k not in ("ver", "build", "mid")]
            if len(keys) != 1:
                raise E2EError("a stored line holds %r" % sorted(line))
            envelope = line[keys[0]]
            if sorted(envelope) != sorted([keys[0], "time"]):
                raise E2EError("an envelope holds %r" % sorted(envelope))
            found.append((keys[0], envelope[keys[0]]))
    return found


def quit_and_wait_for_the_sender(s):
    s.quit_discarding()
    # The sender finds its program gone, makes its last rounds and ends.
    wait_until("the sender to end after its program", lambda: not s.senders(), 30)


def run(args):
    with Session("usage", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, folder = scene.project, scene.folder
        before = documents(folder)
        parts = pack_parts(dump(args.motool, os.path.join(folder, "anime", "scene.moae")))
        logs = os.path.join(s.home, "Documents", "Quendrith", "qdlog")
        spool = os.path.join(logs, "Velqar Motiloom")

        # The first start: the notice, and nothing stored while it is open,
        # though the sender runs and makes its rounds.
        s.start(project)
        s.wait_window("^Information$", 30)
        wait_until("the sender to run", lambda: s.senders(), 20)
        s.shot("usage-notice")
        deadline = time.monotonic() + 6
        while time.monotonic() < deadline:
            if stored(logs):
                raise E2EError("stored while the usage notice was open: %r" % sorted(stored(logs)))
            time.sleep(0.2)

        # The version introduction that follows: its check box stands below
        # the text's frame, and the text within the window.
        s.close_window(s.windows("^Information$")[0])
        welcome = s.wait_window(s.NOTICES[1], 30)
        s.wait_layout("the introduction's check box", lambda layout: layout.find("CheckBox1", "MessageDialog"))
        s.shot("welcome-notice")
        layout = s.layout()
        memo, box = (Layout.rect(layout.find(name, "MessageDialog"), "rect") for name in ("Memo", "CheckBox1"))
        window = Layout.rect(layout.find("LayoutText", "MessageDialog"), "rect")
        print("the introduction's text %r, its check box %r, in %r" % (memo, box, window))
        if box.y < memo.y + memo.h or memo.x + memo.w > window.x + window.w or memo.y + memo.h > window.y + window.h:
            raise E2EError("the introduction's check box %r and text %r do not fit %r" % (box, memo, window))
        s.click_control("CheckBox1", form="MessageDialog")
        s.wait_layout("the introduction's check box ticked", lambda layout: (
            layout.find("CheckBox1", "MessageDialog") or {}).get("checked"))
        s.close_window(welcome)
        s.wait_gone(s.NOTICES[1], 10)
        s.dismiss_reports()
        s.main_takes_keys()
        for setup in (True, False):
            s.key("F2")
            # Every setup-mode button shows the mode (the canvas's and the
            # timeline's).
            s.wait_layout("setup mode %s" % ("on" if setup else "off"),
                          lambda layout: [bool(b.get("checked")) for b in layout.find_all(SETUP_BUTTON)] ==
                          [setup, setup])
            s.shot("setup-on" if setup else "setup-off")

        # File > Close Project.
        s.menu("File")
        s.shown_item("Close Project...")
        s.shot("file-menu")
        s.choose("Close Project...")
        if not s.answer_save_question("n", 10):
            raise E2EError("closing the changed project asked nothing")
        wait_until("the caption without the project", lambda: s.title(s.main) == "Velqar Motiloom", 20)
        s.wait_still(s.geometry(s.main))
        s.shot("closed")
        quit_and_wait_for_the_sender(s)

        found = records(spool)
        print("stored:", [key for key, _ in found])
        projects = [r for key, r in found if key == "project"]
        operations = [r for key, r in found if key == "operation"]
        if len(projects) != 1 or len(operations) != 1:
            raise E2EError("stored %r, not one project and one operation record" % [k for k, _ in found])
        total = projects[0]["moae"][0]["partsCount"]["total"]
        if total != str(len(parts)):
            raise E2EError("the project record counts %s parts, the pack holds %d" % (total, len(parts)))
        operation = operations[0]
        if operation.get("LoToggleSetupMode") != "2":
            raise E2EError("the operation record counts the setup switch %r" % operation.get("LoToggleSetupMode"))
        if operation["_etc"].get("toggleSetupTriggerCount") != {"shortcut": "2"}:
            raise E2EError("the switches were counted as %r" % operation["_etc"].get("toggleSetupTriggerCount"))
        if documents(folder) != before:
            raise E2EError("the project's documents changed")

        # "Do not send" chosen (the preference the sending settings store):
        # the next run stores nothing more, and the waiting logs go.
        options = os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop")
        with open(options, encoding="utf-8") as f:
            text = f.read()
        text, changed = re.subn(r"<sendUsageStatistics>1</sendUsageStatistics>",
                                "<sendUsageStatistics>0</sendUsageStatistics>", text)
        if not changed:
            raise E2EError("the preferences hold no sending choice")
        with open(options, "w", encoding="utf-8") as f:
            f.write(text)
        s.start(project)
        s.expect_no_notices()
        s.dismiss_reports()
        wait_until("the waiting logs to go", lambda: not [n for n in stored(spool) if n.endswith(".json")], 20)
        s.shot("not-sending")
        quit_and_wait_for_the_sender(s)
        left = sorted(stored(spool))
        if left:
            raise E2EError("with sending off the sender keeps %r" % left)


if __name__ == "__main__":
    session_main(run)
