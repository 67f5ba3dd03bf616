"""A canvas drag that a dialog cuts off, in the running program: the scene
fixture at "Turn", the part "turn" moved once on the canvas (the project
is modified); then a second drag, and Ctrl+O while its button is still
held: the save question comes up with the drag already stored (the
Attribute pane shows the moved X before anything else happens), the
button is released over the question and the pointer leaves the canvas
without a move over it; Cancel keeps the moved X, Ctrl+S writes it to the
saved pack (read back after a restart), and one Undo gives back the X
from before the second drag. Under a decimal-comma locale."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_project, dump, part_keys, session_main, wait_until

VALUE = "AttributeListBox/POSX/Value"
POINTER = "OpenGLDrawer/pointer"
QUESTION = "^Warning$"


def shown_x(s):
    """The X the Attribute pane shows, None while it shows none."""
    entry = s.layout().find(VALUE)
    try:
        return float(Layout.text(entry)) if entry else None
    except ValueError:
        return None


def x_when(s, what, condition, timeout=10):
    """Waits for a shown X the condition holds for, and returns it."""
    return wait_until(what, lambda: (lambda v: [v] if v is not None and condition(v) else None)(shown_x(s)),
                      timeout)[0]


def press_and_drag(s, start, dx):
    """A press and moves to the left, each taken by the canvas before the
    next (a busy program then moves the part as far in every run); the
    button stays held."""
    def taken(x, y):
        s.wait_layout("the canvas's move to %d, %d" % (x, y), lambda layout: (
            lambda item: item and Layout.rect(item, "rect").box()[:2] == (x, y))(layout.find(POINTER)), 10)
    s.press(*start)
    taken(*start)
    for step in range(4, dx + 1, 4):
        s.move(start[0] - step, start[1])
        taken(start[0] - step, start[1])


def saved_x(s, motool, pack):
    return part_keys(dump(motool, pack), "Turn", "turn").get("POSX", {}).get(0)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("cutoffdrag", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "playback", "scene"), s.work, ("scene.moae", "Turn"))
        pack = os.path.join(os.path.dirname(project), "anime", "scene.moae")
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")
        start = x_when(s, "the X of turn", lambda v: True)
        # At 300 % the part is large enough to be pressed inside, away from
        # its handles.
        while (panes.zoom() or 0) < 3:
            zoom = panes.zoom()
            s.click_control("@LoZoomIn")
            wait_until("the pane's status after Zoom In", lambda: (panes.zoom() or 0) > zoom, 10)
        zoom = panes.zoom()
        canvas = panes.canvas
        s.wait_still(canvas)
        # The view is centred on the origin: a point of the part on screen,
        # below its origin.
        on_part = lambda x: (int(canvas.x + canvas.w // 2 + x * zoom), canvas.y + canvas.h // 2 + 20)

        # A first drag, released: the project is modified, so Ctrl+O asks.
        press_and_drag(s, on_part(start), 24)
        s.release(on_part(start)[0] - 24, on_part(start)[1])
        first = x_when(s, "the X after the first drag", lambda v: v < start)
        wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
        s.shot("first-drag")

        # The second drag is held when Ctrl+O brings the save question: the
        # drag is stored before the question shows.
        press_and_drag(s, on_part(first), 48)
        s.key("ctrl+o")
        question = s.wait_window(QUESTION, 10)
        moved = x_when(s, "the moved X with the question up", lambda v: v < first)
        s.shot("save-question-over-the-held-drag")
        s.run(["xdotool", "mouseup", "1"])
        s.move(*panes.attribute.centre())

        # Cancel: the question goes, the moved X stays, nothing asked the
        # canvas to take another move.
        s.activate(question)
        s.key("Escape")
        s.wait_gone(QUESTION, 10)
        s.shot("cancelled")
        if shown_x(s) != moved:
            raise E2EError("after Cancel the pane shows X %r, not the moved %r" % (shown_x(s), moved))
        if not s.title(s.main).startswith("* "):
            raise E2EError("after Cancel the caption lost the modified mark: %r" % s.title(s.main))

        # Ctrl+S writes the moved X into the pack.
        before = os.path.getmtime(pack)
        s.main_takes_keys()
        s.key("ctrl+s")
        wait_until("the saved pack", lambda: os.path.getmtime(pack) != before, 20)
        wait_until("the modified mark gone", lambda: not s.title(s.main).startswith("* "), 10)
        stored = saved_x(s, args.motool, pack)
        if stored is None or abs(float(stored) - moved) > 1e-3:
            raise E2EError("the saved pack holds X %r at frame 0, not the moved %r" % (stored, moved))
        s.shot("saved")

        # The cut drag was one step of its own.
        s.edit_key("ctrl+z")
        wait_until("X back at %r after one Undo" % first, lambda: shown_x(s) == first, 10)
        s.shot("undone")
        s.quit_discarding()

        # Opened again, the project shows what was saved.
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")
        x_when(s, "the saved X %r after a restart" % moved, lambda v: v == moved)
        s.shot("reopened")
        s.quit()


if __name__ == "__main__":
    session_main(run)
