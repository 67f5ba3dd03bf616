"""A second click on a selected row of the Project pane or the Cell List,
in the pane that is active, renames the row a moment later: the rename box
opens (for a document's file after a question that it cannot be undone),
and Escape (or No) leaves the name as it was. The harness's
select_source_item and select_cell leave such a row unclicked, and a
selected row of a pane that is not active they click, which renames
nothing: however long the session waits then, no window opens. Rows:
the current animation Turn (selected since the opening), the cell map and
its cell quad; the same after a restart."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, session_main

CELL_MAP = "scene.moce - (scene.png)"
RENAME_BOX = "InputPopBoxDlg"
# The program reports a click on a selected row this long after the
# release, unless the pointer moves, a key comes or a press follows.
SLOW_CLICK = 0.25
# Two clicks further apart than this make no double click.
DOUBLE_CLICK = 0.4

QUESTION = "^Warning$"

source_texts = lambda panes: [Layout.text(c) for c in panes.source_rows()]
cell_names = lambda panes: [r["name"] for r in panes.cell_rows()]
ROWS = (
    # what, its pane, the harness's selection of it, where a click lands
    # on it, the names listed, whether its renaming asks first
    ("the current animation Turn", "SourceList", lambda panes: panes.select_source_item("Turn"),
     lambda panes: panes.source_item("Turn"), source_texts, False),
    ("the cell map", "SourceList", lambda panes: panes.select_source_item(CELL_MAP),
     lambda panes: panes.source_item(CELL_MAP), source_texts, True),
    ("the cell quad", "ObjectList", lambda panes: panes.select_cell("quad"),
     lambda panes: panes.item(panes.CELLS, "quad").centre(), cell_names, False),
)


def selected_twice(s, panes, row, step):
    what, pane, select, point, names, asks = row
    shown = dict(s.layout().showings)
    select(panes)
    listed = names(panes)
    # Selected and its pane active: here a click would rename it (one that
    # comes later than a double click's second would). The harness leaves
    # it be.
    time.sleep(2 * DOUBLE_CLICK)
    select(panes)
    time.sleep(6 * SLOW_CLICK)
    if s.layout().showings != shown:
        raise E2EError("selecting %s (twice) showed %r" % (what, {
            name: count for name, count in s.layout().showings.items() if shown.get(name) != count}))
    if panes.active_pane() != pane:
        raise E2EError("with %s selected the active pane is %s, not %s" % (what, panes.active_pane(), pane))
    s.shot("selected-twice-" + step)

    # The click the harness left out renames.
    s.click(*point(panes))
    if asks:
        s.wait_window(QUESTION, 10)
        s.shot("renaming-" + step)
        s.answer(QUESTION, "n")
    else:
        s.wait_layout("the rename box for %s" % what, lambda layout: layout.form(RENAME_BOX), 10)
        s.shot("renaming-" + step)
        s.key("Escape")
        s.wait_layout("the rename box closed", lambda layout: not layout.form(RENAME_BOX), 10)
        # The program has hidden the box; the window manager takes its frame
        # away a moment later, and gives the keyboard back then. A click
        # before that lands on the frame, which stood over the rows below
        # the renamed one, and reaches no window of the program.
        s.keyboard_is_main()
    if names(panes) != listed:
        raise E2EError("the renaming given up changed the rows %r to %r" % (listed, names(panes)))


def run(args):
    with Session("slowclick", args.program, args.source, args.artifacts) as s:
        project = copy_scene(s).project
        for opening in ("opened", "reopened"):
            panes = s.open_maximised(project, notices=opening == "opened")
            if panes.selected_source_items() != ["Turn"]:
                raise E2EError("the %s project selects %r in the Project pane, not its current animation Turn" % (
                    opening, panes.selected_source_items()))
            for row in ROWS:
                selected_twice(s, panes, row, "%s-%s" % (opening, row[0].split()[-1].lower()))
            s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
