"""The Layout canvas's context menu in the running program: a right click
on an empty place of the canvas opens it at the pointer (Escape closes
it, and the canvas takes the pointer again); with the part "turn"
selected, a right click on the canvas opens it again and its Hide Parts
hides the part: the canvas no longer draws it, and after Save All the
saved pack has "turn" hidden and the other parts shown. After a restart
the menu's Show Hidden Parts shows it again (the reopened project makes
"turn", current when it was saved, current and selected again)."""

import os
import re
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, dump, session_main, wait_until

def open_menu(s, point, step):
    """A right click at the point; the menu that opens there, drawn."""
    before = s.before_popup()
    s.click(*point, button=3)
    _, menu = s.wait_popup("the canvas's menu drawn (%s)" % step, before)
    # Its top left corner at the pointer (one pixel either way for the frame).
    if abs(menu.x - point[0]) > 2 or abs(menu.y - point[1]) > 2:
        raise E2EError("%s: the menu opened at %r, not at the pointer %r" % (step, menu, point))
    s.shot(step)
    return menu


def canvas_takes_pointer(s, point):
    """The canvas takes a move of the pointer: no menu's grab is left."""
    s.move(*point)
    s.wait_layout("the canvas to take the pointer at %r" % (point,), lambda layout: (
        lambda item: item and Layout.rect(item, "rect").box()[:2] == point)(layout.find("OpenGLDrawer/pointer")))


def part_flags(lines, flag):
    """{part name: its flag} of a dumped pack."""
    flags = {}
    for k, v in lines.items():
        m = re.fullmatch(r"(.*/Model\[0\]/partList\[0\]/value\[\d+\])/name\[0\]", k)
        if m:
            flags[v] = lines.get(m.group(1) + "/" + flag + "[0]")
    return flags


def parts_shown(lines):
    """{part name: its show flag} of a dumped pack."""
    return part_flags(lines, "show")


def run(args):
    with Session("canvasmenu", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        if set(parts_shown(dump(args.motool, pack)).values()) != {"1"}:
            raise E2EError("the fixture has hidden parts already")
        panes = s.open_maximised(project)
        canvas = panes.canvas

        # An empty place of the canvas, nothing selected: the menu, closed
        # again by Escape.
        menu = open_menu(s, (canvas.x + 60, canvas.y + canvas.h - 60), "menu-empty-place")
        s.key("Escape")
        wait_until("the menu closed", lambda: not [r for r in s.popups().values()
                                                   if r.x == menu.x and r.y == menu.y], 10)
        canvas_takes_pointer(s, (canvas.x + 90, canvas.y + canvas.h - 90))

        # The part selected on the timeline; the menu over it on the canvas.
        panes.select_timeline_part("turn")
        s.wait_layout("the Attribute pane of the part", lambda layout: layout.find("AttributeListBox/ROTZ"))
        s.wait_still(canvas)
        before = s.grab(canvas)
        centre = canvas.centre()
        open_menu(s, centre, "menu-on-part")
        s.choose("Hide Parts")
        s.wait_pixels("the canvas without the part", canvas, lambda now: ImageChops.difference(now, before).getbbox(),
                      10)
        s.wait_still(canvas)
        s.shot("part-hidden")
        canvas_takes_pointer(s, (centre[0] + 20, centre[1] + 20))

        s.save_all()
        shown = parts_shown(dump(args.motool, pack))
        if shown.get("turn") != "0":
            raise E2EError("the saved part turn is shown (%r): Hide Parts did not hide it" % shown)
        others = {name: flag for name, flag in shown.items() if name != "turn"}
        if set(others.values()) != {"1"}:
            raise E2EError("Hide Parts hid other parts too: %r" % shown)
        s.quit()

        # After a restart the part current when the project was saved,
        # turn, is current and selected again: the menu's Show Hidden Parts
        # shows the part again.
        panes = s.open_maximised(project)
        canvas = panes.canvas
        s.wait_still(canvas)
        before = s.grab(canvas)
        open_menu(s, (canvas.x + 60, canvas.y + 60), "menu-after-restart")
        s.choose("Show Hidden Parts")
        s.wait_pixels("the canvas with the part again", canvas,
                      lambda now: ImageChops.difference(now, before).getbbox(), 10)
        s.save_all()
        shown = parts_shown(dump(args.motool, pack))
        if set(shown.values()) != {"1"}:
            raise E2EError("after Show Hidden Parts the saved parts are %r, not all shown" % shown)

        # Locked through the menu, the part is neither cut nor deleted: the
        # saved pack keeps it, locked. (turn has been selected since the
        # restart: a click on its title would rename it.)
        panes.select_timeline_part("turn")
        s.wait_layout("the Attribute pane of the part", lambda layout: layout.find("AttributeListBox/ROTZ"))
        open_menu(s, (canvas.x + 60, canvas.y + 60), "menu-to-lock")
        s.choose("Lock Parts")
        wait_until("the caption marking the project modified", lambda: s.title(s.main).startswith("* "), 10)
        panes.select_timeline_part("turn")
        beeps = s.layout().beeps
        s.key("ctrl+x")
        s.key("BackSpace")   # Edit > Delete's key
        s.wait_layout("Cut and Delete refused aloud", lambda layout: layout.beeps == beeps + 2)
        s.shot("locked-part-kept")
        s.save_all()
        lines = dump(args.motool, pack)
        locked = part_flags(lines, "locked")
        if locked.get("turn") != "1":
            raise E2EError("after Lock Parts, Cut and Delete the saved parts are %r" % locked)
        s.quit()


if __name__ == "__main__":
    session_main(run)
