"""Undo and Redo keys in one-line fields where the program's own Undo may
not run, in the running program on the scene fixture at "Turn": each field
undoes and redoes what was typed into it, Ctrl+Shift+Z never undoes, and
Ctrl+Y (a key the bindings give nothing) does nothing.

- Rename Animation from the Project pane's menu on Turn (a modal box):
  "walk" typed over the name; Ctrl+Z shows "wal", Ctrl+Y still "wal",
  Ctrl+Shift+Z "walk", Ctrl+Y still "walk"; Return renames Turn walk.
- File > Project Settings (modal), Max instance stack: "250" typed over its
  value; Ctrl+Z "25", Ctrl+Y "25", Ctrl+Shift+Z "250", Ctrl+Y "250"; OK.
- The Project pane's rename box (a click on the selected row walk, a
  pop-up that is not modal): "run" typed over the name; Ctrl+Z "ru",
  Ctrl+Y "ru", Ctrl+Shift+Z "run", Ctrl+Y "run"; Return renames it.
- Out of a modal run the same keys in a one-line field are the program's:
  in the Attribute pane's X Position field Ctrl+Z takes the rename back
  (the pane lists walk), Ctrl+Y does nothing, Ctrl+Shift+Z renames it run
  again, Ctrl+Y does nothing.

After Save All `motool dump` of the project shows the instance stack at 250
and the pack's animations Setup and run: none of the keys in the modal box,
the dialog or the pop-up ran the program's Undo, which would have taken
back a rename. The reopened project shows the same."""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, session_main, wait_until

RENAME = "^Rename$"
SETTINGS = "^Project Settings$"
# Max instance stack, on the page the dialog opens on.
STACK = "ProjectOptionPage4.Edit_InstanceStackMax"
RENAME_BOX = "InputPopBoxDlg"
# Two clicks further apart than this make no double click.
DOUBLE_CLICK = 0.4


def undo_keys(s, field, typed, step):
    """The keys, each after the field shows what the one before left."""
    s.key("ctrl+a")
    s.type(typed)
    s.wait_text(field, typed)
    shorter = typed[:-1]
    for n, (key, shown) in enumerate((("ctrl+z", shorter), ("ctrl+y", shorter), ("ctrl+shift+z", typed),
                                      ("ctrl+y", typed))):
        s.key(key)
        s.wait_text(field, shown)
        s.shot("%s-%d-%s" % (step, n + 1, key.replace("+", "-")))


def open_settings(s):
    s.main_takes_keys()
    s.menu_choose("File", "Project Settings...")
    dialog = s.wait_window(SETTINGS, 15)
    s.activate(dialog)
    return dialog


def dumped(motool, project):
    result = subprocess.run([motool, "dump", project], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0 or "Failed to load" in result.stdout:
        raise E2EError("motool dump of the project failed: " + result.stdout[-400:])
    return result.stdout


def stored(motool, project):
    """The instance stack and the pack's animations as saved."""
    listing = dumped(motool, project)
    own, _, rest = listing.partition("\n== animation pack scene.moae")
    stack = re.search(r"<instanceStackMax>([^<]*)</instanceStackMax>", own)
    animations = re.findall(r"<anime>\s*<name>([^<]*)</name>", rest.split("\n== ")[0])
    return stack.group(1) if stack else None, animations


def run(args):
    with Session("textundo", args.program, args.source, args.artifacts) as s:
        project = copy_scene(s).project
        panes = s.open_maximised(project)
        wait_until("Turn selected", lambda: panes.selected_source_items() == ["Turn"], 20)

        # Rename Animation: a modal box.
        s.click(*panes.source_item("Turn"), button=3)
        s.shown_item("Rename Animation")
        s.choose("Rename Animation")
        s.activate(s.wait_window(RENAME, 10))
        s.wait_text("InputBoxDlg.Edit1", "Turn")
        undo_keys(s, "InputBoxDlg.Edit1", "walk", "rename-animation")
        s.key("Return")
        s.wait_gone(RENAME, 10)
        wait_until("the Project pane listing walk", lambda: "walk" in [Layout.text(r) for r in panes.source_rows()],
                   10)

        # Project Settings' Max instance stack: a field of a modal dialog.
        dialog = open_settings(s)
        s.click_control(STACK)
        s.wait_layout("Max instance stack focused", lambda layout: (lambda c: c and c.get("focused"))(
            layout.find(STACK)))
        undo_keys(s, STACK, "250", "instance-stack")
        s.click_control("ProjectOption.Button1")
        wait_until("the dialog closed", lambda: dialog not in s.windows(SETTINGS), 10)
        s.wait_layout("the dialog gone from the screen", lambda layout: not layout.form("ProjectOption"))

        # The Project pane's rename box: a click on the selected row, once
        # no double click can take it.
        s.keyboard_is_main()
        wait_until("the Project pane listing walk", lambda: "walk" in [Layout.text(r) for r in panes.source_rows()],
                   10)
        panes.select_source_item("walk")
        time.sleep(2 * DOUBLE_CLICK)
        s.click(*panes.source_item("walk"))
        s.wait_layout("the rename box", lambda layout: layout.form(RENAME_BOX), 10)
        s.wait_text("InputPopBoxDlg.Edit1", "walk")
        undo_keys(s, "InputPopBoxDlg.Edit1", "run", "rename-box")
        s.key("Return")
        s.wait_layout("the rename box closed", lambda layout: not layout.form(RENAME_BOX), 10)
        wait_until("the Project pane listing run", lambda: "run" in [Layout.text(r) for r in panes.source_rows()],
                   10)
        s.keyboard_is_main()
        s.shot("renamed")

        # Out of a modal run a one-line field hands the keys to the
        # program: each pressed in the Attribute pane's X Position field of
        # turn, Ctrl+Z takes the rename back, Ctrl+Y does nothing,
        # Ctrl+Shift+Z makes it again and Ctrl+Y does nothing. (The rename
        # and its undo leave no part chosen: turn is chosen again.)
        x = "AttributeListBox/POSX/Value"
        focused = lambda layout: (lambda c: c and c.get("focused"))(layout.find(x))
        listed = lambda: [Layout.text(r) for r in panes.source_rows() if Layout.text(r) in ("walk", "run")]
        for n, (key, name) in enumerate((("ctrl+z", "walk"), ("ctrl+y", "walk"), ("ctrl+shift+z", "run"),
                                         ("ctrl+y", "run"))):
            panes.select_timeline_part("turn")
            s.click(*panes.attribute_field("POSX").centre())
            s.wait_layout("X Position focused", focused)
            s.key(key)
            # A key that changes nothing is known to be handled once Tab,
            # which comes after it, has moved the focus on.
            if key == "ctrl+y":
                s.key("Tab")
                s.wait_layout("the focus moved on from X Position", lambda layout: not focused(layout))
            wait_until("the Project pane listing %s after %s" % (name, key), lambda: listed() == [name], 10)
            s.shot("pane-field-%d-%s" % (n + 1, key.replace("+", "-")))
        s.keyboard_is_main()

        s.save_all()
        saved = stored(args.motool, project)
        print("saved instance stack and animations:", saved)
        if saved != ("250", ["Setup", "run"]):
            raise E2EError("the saved project holds %r, not instance stack 250 and the animations Setup and run" %
                           (saved,))
        s.quit()

        # Reopened: what was stored shows.
        panes = s.open_maximised(project, notices=False)
        wait_until("run listed", lambda: "run" in [Layout.text(r) for r in panes.source_rows()], 20)
        dialog = open_settings(s)
        s.wait_text(STACK, "250")
        s.shot("reopened")
        s.key("Escape")
        wait_until("the dialog closed", lambda: dialog not in s.windows(SETTINGS), 10)
        s.quit()


if __name__ == "__main__":
    session_main(run)
