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
from motiloom_e2e import E2EError, Session, copy_project, dump, part_keys, session_main, wait_until

VALUE = "AttributeListBox/POSX/Value"
# Where the canvas took the pointer last.
POINTER = "OpenGLDrawer/pointer"
QUESTION = "^Warning$"


def saved_x(motool, pack):
    return part_keys(dump(motool, pack), "Turn", "turn").get("POSX", {}).get(0)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("cutoffdrag", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "playback", "scene"), s.work, ("scene.moae", "Turn"))
        pack = os.path.join(os.path.dirname(project), "anime", "scene.moae")
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")
        start = s.number_when(VALUE, lambda v: True)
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
        left = lambda point, dx: (point[0] - dx, point[1])
        s.drag_followed(on_part(start), left(on_part(start), 24), POINTER, steps=6)
        first = s.number_when(VALUE, lambda v: v < start)
        wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
        s.shot("first-drag")

        # The second drag is held when Ctrl+O brings the save question: the
        # drag is stored before the question shows.
        s.drag_followed(on_part(first), left(on_part(first), 48), POINTER, steps=12, release=False)
        s.key("ctrl+o")
        question = s.wait_window(QUESTION, 10)
        moved = s.number_when(VALUE, lambda v: v < first)
        s.shot("save-question-over-the-held-drag")
        s.run(["xdotool", "mouseup", "1"])
        s.move(*panes.attribute.centre())

        # Cancel: the question goes, the moved X stays, nothing asked the
        # canvas to take another move.
        s.activate(question)
        s.key("Escape")
        s.wait_gone(QUESTION, 10)
        s.shot("cancelled")
        if s.shown_number(VALUE) != moved:
            raise E2EError("after Cancel the pane shows X %r, not the moved %r" % (s.shown_number(VALUE), moved))
        if not s.title(s.main).startswith("* "):
            raise E2EError("after Cancel the caption lost the modified mark: %r" % s.title(s.main))

        # Ctrl+S writes the moved X into the pack.
        before = os.path.getmtime(pack)
        s.main_takes_keys()
        s.key("ctrl+s")
        wait_until("the saved pack", lambda: os.path.getmtime(pack) != before, 20)
        wait_until("the modified mark gone", lambda: not s.title(s.main).startswith("* "), 10)
        stored = saved_x(args.motool, pack)
        if stored is None or abs(float(stored) - moved) > 1e-3:
            raise E2EError("the saved pack holds X %r at frame 0, not the moved %r" % (stored, moved))
        s.shot("saved")

        # The cut drag was one step of its own.
        s.edit_key("ctrl+z")
        wait_until("X back at %r after one Undo" % first, lambda: s.shown_number(VALUE) == first, 10)
        s.shot("undone")
        s.quit_discarding()

        # Opened again, the project shows what was saved.
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")
        s.number_when(VALUE, lambda v: v == moved)
        s.shot("reopened")
        s.quit()


if __name__ == "__main__":
    session_main(run)
