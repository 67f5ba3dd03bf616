"""A canvas drag that a dialog cuts off, in the running program: the scene
fixture at "Turn", the part "turn" moved once on the canvas (the project
is modified); then a second drag, and Ctrl+O while its button is still
held: the save question comes up with the drag already stored (the
Attribute pane shows the moved X before anything else happens), the
button is released over the question and the pointer leaves the canvas
without a move over it; Cancel keeps the moved X, Ctrl+S writes it to the
saved pack (read back after a restart), and one Undo gives back the X
from before the second drag. Then, reopened at 200 %, a scale handle
dragged and the right button pressed while the left is held: the canvas's
menu takes the pointer, the left button is released away from it and
Escape closes it; the Attribute pane shows the stretched X Scale, the
caption the modified mark, Ctrl+S writes it (read back after a restart)
and one Undo takes it back. Under a decimal-comma locale."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, dump, part_keys, session_main, wait_until

VALUE = "AttributeListBox/POSX/Value"
SCALE = "AttributeListBox/SCLX/Value"
# Where the canvas took the pointer last.
POINTER = "OpenGLDrawer/pointer"
QUESTION = "^Warning$"


def saved_key(motool, pack, tag="POSX"):
    return part_keys(dump(motool, pack), "Turn", "turn").get(tag, {}).get(0)


def zoom_to(s, panes, at_least):
    while (panes.zoom() or 0) < at_least:
        zoom = panes.zoom()
        s.click_control("@LoZoomIn")
        wait_until("the pane's status after Zoom In", lambda: (panes.zoom() or 0) > zoom, 10)
    return panes.zoom()


def kept(s, motool, project, pack, tag, path, shown, before):
    """Ctrl+S writes what the pane shows into the pack, then one Undo gives
    back the value from before; opened again (the undone edit discarded),
    the project shows what was saved. The panes reopened."""
    mtime = os.path.getmtime(pack)
    s.main_takes_keys()
    s.key("ctrl+s")
    wait_until("the saved pack", lambda: os.path.getmtime(pack) != mtime, 20)
    wait_until("the modified mark gone", lambda: not s.title(s.main).startswith("* "), 10)
    stored = saved_key(motool, pack, tag)
    # The pane shows two decimals.
    if stored is None or abs(float(stored) - shown) > 0.005:
        raise E2EError("the saved pack holds %s %r at frame 0, not the shown %r" % (tag, stored, shown))
    s.shot("saved-" + tag)
    s.edit_key("ctrl+z")
    wait_until("%s back at %r after one Undo" % (tag, before), lambda: s.shown_number(path) == before, 10)
    s.shot("undone-" + tag)
    s.quit_discarding()
    panes = s.open_maximised(project)
    panes.select_timeline_part("turn")
    s.number_when(path, lambda v: v == shown)
    s.shot("reopened-" + tag)
    return panes


def right_press_cuts_off(s, panes):
    """A scale handle of the part dragged outwards, the right button pressed
    while the left is held; the menu that opens takes the pointer, the left
    button goes up away from it and Escape closes it. The X Scale shown
    before, and the one shown after."""
    canvas = panes.canvas
    before = s.number_when(SCALE, lambda v: True)
    # A hover over the part finds its handles; handle 5 is the middle of
    # its right edge, which scales along its own x, handle 7 that of the
    # left edge.
    hover = (canvas.x + canvas.w // 2 + 1, canvas.y + canvas.h // 2 + 10)
    s.move(hover[0] - 1, hover[1])
    s.move(*hover)
    at = lambda layout, name: (lambda item: item and Layout.rect(item, "rect").box()[:2])(
        layout.find(POINTER.replace("pointer", name)))
    edge, centre = s.wait_layout("the part's handles found by the hover", lambda layout: (
        at(layout, "pointer") == hover and at(layout, "handle 5") != at(layout, "handle 7") and
        (at(layout, "handle 5"), at(layout, "handle 7"))), 10)
    across = (edge[0] - centre[0], edge[1] - centre[1])
    length = (across[0] ** 2 + across[1] ** 2) ** 0.5
    end = (int(edge[0] + 30 * across[0] / length), int(edge[1] + 30 * across[1] / length))
    s.drag_followed(edge, end, POINTER, steps=10, release=False)
    s.shot("scale-handle-dragged")
    menus = s.before_popup()
    s.run(["xdotool", "mousedown", "3"])
    _, menu = s.wait_popup("the canvas's menu", menus)
    s.shot("menu-over-the-held-drag")
    # Away from the menu, which opens below and right of the pointer.
    s.move(min(menu.x, end[0]) - 60, max(menu.y - 60, canvas.y + 5))
    s.run(["xdotool", "mouseup", "1"])
    s.run(["xdotool", "mouseup", "3"])
    s.key("Escape")
    wait_until("the menu closed", lambda: menu.box() not in [r.box() for r in s.popups().values()], 10)
    stretched = s.number_when(SCALE, lambda v: v != before)
    if not stretched > before:
        raise E2EError("the drag outwards left X Scale at %r (from %r)" % (stretched, before))
    s.shot("after-the-menu")
    return before, stretched


def run(args):
    with Session("cutoffdrag", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")
        start = s.number_when(VALUE, lambda v: True)
        # At 300 % the part is large enough to be pressed inside, away from
        # its handles.
        zoom = zoom_to(s, panes, 3)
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

        # Ctrl+S writes the moved X into the pack, read back after a
        # restart; the cut drag was one step of its own.
        panes = kept(s, args.motool, project, pack, "POSX", VALUE, moved, first)

        # The canvas's own menu cuts off a scale drag: the drag is stored
        # as its release would store it, one step.
        zoom_to(s, panes, 2)
        s.wait_still(panes.canvas)
        unscaled, stretched = right_press_cuts_off(s, panes)
        if not s.title(s.main).startswith("* "):
            raise E2EError("the stretched part left the caption unmarked: %r" % s.title(s.main))
        kept(s, args.motool, project, pack, "SCLX", SCALE, stretched, unscaled)
        s.quit()


if __name__ == "__main__":
    session_main(run)
