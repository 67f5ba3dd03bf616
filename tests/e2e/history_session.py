"""Undo and Redo once the history is cleared, in the running program, on the
hero fixture at hero/Setup. Two parts added with the timeline's Add Part
button and one of them taken back with the tool bar's Undo offer both Undo
and Redo. New File from the Project pane's context menu on hero.moae, Yes
to the question that it cannot be undone, the file panel's proposal kept:
the new pack is listed and written, and the tool bar's Undo and Redo and
the Edit menu's rows are greyed at once, with neither chosen first. The
same once more with Duplicate File."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_project, session_main, wait_until
from rename_session import opened_without_error

HISTORY = ("Undo", "Redo")


def tool_bar_offers(layout, command):
    button = layout.find("@" + command)
    return button is not None and not button.get("disabled")


def offer_undo_and_redo(s, panes):
    """Two parts added under the root by the timeline's button, the second
    taken back by the tool bar's Undo: both Undo and Redo are offered."""
    panes.select_timeline_row(0)
    rows = len(panes.timeline_rows())
    for added in (1, 2):
        s.wait_layout("Add Part offered", lambda layout: tool_bar_offers(layout, "AddPart"))
        s.click_control("@AddPart")
        wait_until("the timeline listing the part added", lambda: len(panes.timeline_rows()) == rows + added, 10)
    s.wait_layout("Undo offered", lambda layout: tool_bar_offers(layout, "Undo"))
    s.click_control("@Undo")
    wait_until("the part taken back", lambda: len(panes.timeline_rows()) == rows + 1, 10)
    s.wait_layout("Undo and Redo offered", lambda layout: all(tool_bar_offers(layout, c) for c in HISTORY))


def greyed_at_once(s, step):
    """The tool bar's Undo and Redo, then the Edit menu's rows, greyed with
    nothing chosen in between."""
    s.wait_layout("the tool bar's Undo and Redo greyed", lambda layout: not any(
        tool_bar_offers(layout, c) for c in HISTORY), 5)
    s.shot(step + "-tool-bar")
    s.menu("Edit")
    rows = [s.shown_item(c)[1] for c in HISTORY]
    s.shot(step + "-edit-menu")
    offered = [c for c, row in zip(HISTORY, rows) if not row.get("disabled")]
    s.key("Escape")
    s.wait_layout("the Edit menu closed", lambda layout: not layout.popups)
    if offered:
        raise E2EError("after %s the Edit menu still offers %s" % (step, " and ".join(offered)))


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("history", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work, ("hero.moae", "Setup"))
        folder = os.path.join(os.path.dirname(project), "anime")
        panes = s.open_maximised(project, reports=lambda: opened_without_error(s))
        wait_until("hero's Setup current", lambda: "Setup" in panes.selected_source_items(), 20)
        for command, panel in (("New File", "^New Animation File$"), ("Duplicate File", "^Duplicate File$")):
            step = command.lower().replace(" ", "-")
            if not any(Layout.text(r) == "hero.moae" for r in panes.source_rows()):
                # The pane opens at the current animation's row; Up selects
                # the pack's row above it and brings it into view.
                panes.select_source_item("Setup")
                s.key("Up")
                wait_until("hero.moae selected", lambda: panes.selected_source_items() == ["hero.moae"], 10)
            else:
                panes.select_source_item("hero.moae")
            offer_undo_and_redo(s, panes)
            s.shot(step + "-offered")
            listed = {Layout.text(r) for r in panes.source_rows()}
            s.click(*panes.source_item("hero.moae"), button=3)
            s.choose(command)
            s.answer("^(Warning|Confirmation)$", "y")
            s.answer(panel, "Return", 20)
            made = wait_until("the Project pane listing the new pack", lambda: [
                t for t in (Layout.text(r) for r in panes.source_rows()) if t.endswith(".moae") and t not in listed], 10)
            print("%s made %s" % (command, made[0]))
            if not os.path.exists(os.path.join(folder, made[0])):
                raise E2EError("%s listed %s but wrote no file of it" % (command, made[0]))
            greyed_at_once(s, step)
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
