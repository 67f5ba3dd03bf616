"""Dragging cells out of the Cell List in the running program: a real X drag
(press, moves, release) onto the timeline tree and another onto the canvas
each add one part (one undo step each, checked in the saved document); a
drag ended by Escape and then released over the Cell List, and one released
over no target, leave nothing behind; afterwards a click on every pane
still reaches it. Then, on the weights fixture in setup mode with a new
joint current, the mesh cell onto the canvas and onto the joint's row:
each drop is again one part and one undo step."""

import os
import re
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Rect, Session, copy_project, copy_scene, session_main, wait_until

CELL_MAP = "scene.moce - (scene.png)"   # the cell map's row of the Project pane
SETUP = "@LoToggleSetupMode"


def glide(session, start, end, steps=12):
    """Moves the pointer from start to end in steps, as a hand does."""
    for i in range(1, steps + 1):
        session.move(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)


def drop(session, panes, start, end, onto, settled, timeline):
    """A real drag from start to end, with pictures while it is over the
    target and once the drop has settled: the new part's row shows on the
    timeline."""
    before, rows = session.grab(timeline), len(panes.timeline_rows())
    session.press(*start)
    glide(session, start, end)
    session.shot("over-the-" + onto)
    session.release(*end)
    session.wait_layout("the new part's row on the timeline", lambda layout: len(panes.timeline_rows()) > rows, 30)
    session.wait_pixels("the new part's row shown", timeline,
                        lambda now: ImageChops.difference(now, before).getbbox(), 30)
    session.wait_still(settled)
    session.wait_still(timeline)
    session.shot("dropped-on-the-" + onto)


def parts_of(pack):
    with open(pack, encoding="utf-8") as f:
        text = f.read()
    model = re.search(r"<partList>(.*?)</partList>", text, re.S).group(1)
    return re.findall(r"<name>([^<]*)</name>", model)


def cell_order(cellmap):
    with open(cellmap, encoding="utf-8") as f:
        return re.findall(r"<cell>\s*<name>([^<]*)</name>", f.read())


def save_all(session, pack, before):
    """Save All, as the File menu's key does; waits for the pack to change."""
    session.save_all()
    wait_until("the saved animation pack", lambda: os.path.getmtime(pack) != before, 10)
    return parts_of(pack)


def changes(session, rect, act, what, timeout=10):
    """Does `act` and waits until the area shows something else."""
    before = session.grab(rect)
    act()
    session.wait_pixels(what, rect, lambda now: ImageChops.difference(now, before).getbbox(), timeout)


def click_changes(session, rect, points, what):
    """Clicks the points in turn until the area shows a change (a click on
    what is already current shows none)."""
    for point in points:
        try:
            changes(session, rect, lambda: session.click(*point), what, 2)
            return
        except E2EError:
            pass
    raise E2EError("timed out waiting for " + what)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("drag", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack, cellmap = scene.project, scene.pack, scene.cell_map
        original = parts_of(pack)
        panes = s.open_maximised(project)
        # The cell map's row of the Project pane lists its cells.
        panes.select_source_item(CELL_MAP)
        s.wait_layout("the Cell List to list the cells", lambda layout: len(panes.cell_rows()) == 2)
        quad, disc = panes.cell_row(0), panes.cell_row(1)
        first, second = (Rect(*row["rect"]) for row in panes.cell_rows())
        cells = Rect(first.x, first.y, first.w, second.y + second.h - first.y)
        s.wait_still(cells)
        s.shot("opened")

        # Onto the timeline tree: the root row takes the cell as a new child;
        # onto the canvas, whose surface is a native window of its own.
        middle = panes.canvas.centre()
        drop(s, panes, quad, panes.timeline_part("root"), "tree", panes.timeline, panes.timeline)
        drop(s, panes, disc, middle, "canvas", panes.canvas, panes.timeline)

        saved = save_all(s, pack, os.path.getmtime(pack))
        print("parts after the drops:", saved)
        if sorted(saved) != sorted(original + ["quad", "disc"]):
            raise E2EError("the two drops gave the parts %r" % saved)

        # Escape in the middle of a drag over the canvas; the release over
        # the Cell List then neither drops nor reorders. A release over no
        # target at all (the Attribute pane) drops nothing either.
        s.press(*quad)
        glide(s, quad, middle)
        s.keyboard_is_main()
        s.key("Escape")
        s.wait_still(panes.canvas)
        s.shot("escape-over-the-canvas")
        glide(s, middle, disc)
        s.release(*disc)
        s.wait_still(cells)
        s.shot("released-over-the-cell-list")
        s.drag(disc, panes.attribute.centre())
        s.wait_still(panes.timeline)
        s.shot("released-over-no-target")
        # Nothing changed, so the caption shows no mark; one a wrong drop
        # left would show, and the save then writes what the check reads.
        s.save_all()
        if sorted(parts_of(pack)) != sorted(saved) or cell_order(cellmap) != ["quad", "disc"]:
            raise E2EError("a drag that ended without a drop changed the document: %r, %r" %
                           (parts_of(pack), cell_order(cellmap)))

        # One undo step per drop.
        s.edit_key("ctrl+z")
        after_one = save_all(s, pack, os.path.getmtime(pack))
        s.edit_key("ctrl+z")
        after_two = save_all(s, pack, os.path.getmtime(pack))
        print("after one undo:", after_one, "after two:", after_two)
        if len(after_one) != len(original) + 1 or sorted(after_two) != sorted(original):
            raise E2EError("each drop is not one undo step: %r, then %r" % (after_one, after_two))
        s.edit_key("ctrl+shift+z")
        save_all(s, pack, os.path.getmtime(pack))
        s.edit_key("ctrl+shift+z")
        redone = save_all(s, pack, os.path.getmtime(pack))
        s.shot("redone")
        if sorted(redone) != sorted(saved):
            raise E2EError("redo gave the parts %r" % redone)

        # Every pane takes its clicks.
        changes(s, panes.rect("SourceList"), lambda: s.click(*panes.source_item("Turn")),
                "the Project pane to take a click")
        click_changes(s, cells, (quad, disc), "the Cell List to take a click")
        changes(s, panes.timeline, lambda: s.click(*panes.timeline_row(1)), "the timeline to take a click")
        changes(s, panes.attribute, lambda: s.click(panes.canvas.x + 20, panes.canvas.y + panes.canvas.h - 20),
                "the canvas to take a click (the part is no longer selected)")
        changes(s, panes.timeline, lambda: s.click(*panes.timeline_row(2)), "the timeline to take a click again")
        checkbox = panes.rect("CheckBox_CreateKey")
        changes(s, checkbox, lambda: s.click(*checkbox.centre()), "the Attribute pane to take a click")
        s.shot("every-pane-clicked")
        s.quit_discarding()

        # A mesh cell in setup mode, a joint current, as a rig is built.
        project = copy_project(os.path.join(data, "playback", "weights"), s.work, ("weights.moae", "Pose"))
        pack = os.path.join(os.path.dirname(project), "anime", "weights.moae")
        original = parts_of(pack)
        panes = s.open_maximised(project)
        s.main_takes_keys()
        s.key("F2")
        s.wait_layout("setup mode", lambda layout: [b.get("checked") for b in layout.find_all(SETUP)] == [True, True])
        panes.select_timeline_part("root")
        s.click_control("@AddJointPart")
        s.wait_layout("joint_1 on the timeline", lambda layout: "joint_1" in [r["name"] for r in panes.timeline_rows()])
        panes.select_source_item("weights.moce - (weights.png)")
        s.wait_layout("the Cell List to list the mesh cell", lambda layout: len(panes.cell_rows()) == 1)
        mesh = panes.cell_row(0)
        before = save_all(s, pack, os.path.getmtime(pack))
        for onto in ("canvas", "tree"):
            panes.select_timeline_part("joint_1")
            end = panes.canvas.centre() if onto == "canvas" else panes.timeline_part("joint_1")
            drop(s, panes, mesh, end, "%s-with-a-joint-current" % onto, panes.timeline, panes.timeline)
            dropped = save_all(s, pack, os.path.getmtime(pack))
            s.edit_key("ctrl+z")
            undone = save_all(s, pack, os.path.getmtime(pack))
            s.edit_key("ctrl+shift+z")
            redone = save_all(s, pack, os.path.getmtime(pack))
            print("the mesh cell onto the %s:" % onto, dropped, "undone:", undone)
            if len(dropped) != len(before) + 1 or sorted(undone) != sorted(before) or sorted(redone) != sorted(dropped):
                raise E2EError("the mesh cell dropped on the %s with a joint current is not one undo step: %r, "
                               "undone %r, redone %r" % (onto, dropped, undone, redone))
            before = redone
        if len(redone) != len(original) + 3:
            raise E2EError("the rig holds %r" % redone)
        s.quit()


if __name__ == "__main__":
    session_main(run)
