"""Dragging on an attribute row's operand box in the running program: the
scene fixture at "Turn", the part "turn" selected, a press inside the X
Position row's "+0" box and a drag to the right move the part on the
canvas and its X value while the button is held; the release puts the
pointer back where it was pressed, Tab keeps the value, the saved pack
holds it as X key, and one Undo gives back the value from before the
drag."""

import os
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, dump, part_keys, session_main, wait_until

VALUE = "AttributeListBox/POSX/Value"
OPERAND = "AttributeListBox/POSX/Operand"


def run(args):
    with Session("operanddrag", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")
        s.wait_layout("the X Position row's value", lambda layout: layout.find(VALUE))
        start = s.number_when(VALUE, lambda v: True)

        # The row under the pointer shows its operand box.
        s.move(*panes.attribute_field("POSX", "Value").centre())
        s.wait_layout("the X Position row's operand box", lambda layout: (
            lambda box: box and box.get("visible", True) and Layout.text(box) == "+0")(layout.find(OPERAND)))
        box = panes.attribute_field("POSX", "Operand")
        canvas = panes.canvas
        s.wait_still(canvas)
        before = s.grab(canvas)

        # Press inside the box and drag right: the value and the canvas
        # follow while the button is still held.
        press = (box.x + 6, box.centre()[1])
        s.press(*press)
        for dx in range(4, 44, 4):
            s.move(press[0] + dx, press[1])
        held = s.number_when(VALUE, lambda v: v > start)
        s.wait_pixels("the part moved on the canvas while held", canvas,
                      lambda now: ImageChops.difference(now, before).getbbox(), 10)
        s.shot("operand-dragged-held")
        s.release(press[0] + 40, press[1])
        try:
            wait_until("the pointer back where it was pressed", lambda: s.pointer() == press, 10)
        except E2EError:
            raise E2EError("the pointer stands at %r, pressed at %r" % (s.pointer(), press))
        dragged = s.number_when(VALUE, lambda v: v >= held)
        s.shot("operand-released")

        # Tab leaves the box: the value stays as the drag left it.
        s.key("Tab")
        s.wait_layout("the operand box back at +0", lambda layout: (
            lambda b: b and Layout.text(b) == "+0")(layout.find(OPERAND)))
        if s.shown_number(VALUE) != dragged:
            raise E2EError("leaving the box changed X from %r to %r" % (dragged, s.shown_number(VALUE)))

        s.activate(s.main)
        s.main_takes_keys()
        s.save_all()
        saved = part_keys(dump(args.motool, pack), "Turn", "turn").get("POSX", {})
        if saved.get(0) is None or abs(float(saved[0]) - dragged) > 1e-3:
            raise E2EError("the saved X keys are %r, not %r at frame 0" % (saved, dragged))

        # The drag was one step: one Undo gives the value from before it.
        s.edit_key("ctrl+z")
        wait_until("X back at %r after one Undo" % start, lambda: s.shown_number(VALUE) == start, 10)
        s.shot("undone")
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
