"""A left release over the canvas's menu that a right click opened during
the drag chooses nothing, in the running program: the scene fixture at
"Turn", zoomed to 300 %; the left button pressed on the part "turn" and
dragged 48 px to the left, the right button clicked while the left is held
(the canvas's menu opens at the pointer and the drag is stored as its
release would store it), the pointer moved onto "Cut Parts" until the menu
marks it, and the left button released there: the menu stays open, Escape
closes it, the part is still on the timeline and shows the moved X. Ctrl+S
writes the moved X with every part kept (read back after a restart), and
one Undo gives back the X from before the drag."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvasmenu_session import parts_shown
from cutoffdrag_session import POINTER, VALUE, kept, zoom_to
from motiloom_e2e import E2EError, Rect, Session, copy_scene, dump, session_main, wait_until

CUT = "Cut Parts"


def run(args):
    with Session("heldrelease", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        parts = sorted(parts_shown(dump(args.motool, pack)))
        if "turn" not in parts:
            raise E2EError("the fixture has no part turn: %r" % parts)
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")
        start = s.number_when(VALUE, lambda v: True)
        # At 300 % the part is large enough to be pressed inside, away from
        # its handles; the view is centred on the origin.
        zoom = zoom_to(s, panes, 3)
        canvas = panes.canvas
        s.wait_still(canvas)
        on_part = (int(canvas.x + canvas.w // 2 + start * zoom), canvas.y + canvas.h // 2 + 20)
        end = (on_part[0] - 48, on_part[1])
        s.drag_followed(on_part, end, POINTER, steps=12, release=False)
        s.shot("dragged-held")

        # A right click with the left button held: the canvas's menu.
        menus = s.before_popup()
        s.run(["xdotool", "mousedown", "3"])
        s.run(["xdotool", "mouseup", "3"])
        _, menu = s.wait_popup("the canvas's menu over the held drag", menus)
        window, item = s.shown_item(CUT)
        if item.get("disabled"):
            raise E2EError("the menu's %s is disabled: the release over it would prove nothing" % CUT)
        x, y = Rect(*item["rect"]).centre()
        s.move(x - 2, y)
        s.move(x, y)
        s.wait_layout("%s marked under the pointer" % CUT, lambda layout: s.marked_text(window, layout) == CUT)
        s.shot("over-cut-parts")

        # The left button goes up over the item: no choice, the menu stays.
        s.run(["xdotool", "mouseup", "1"])
        # The pointer onto the next item: once the menu marks it, the release
        # before has been handled, and the menu is still open.
        items = next(items for w, items in s.popup_items(s.layout()) if w == window)
        texts = [i["text"].strip() for i in items]
        below = next(i for i in items[texts.index(CUT) + 1:] if i["text"].strip())
        other = below["text"].strip()
        s.move(*Rect(*below["rect"]).centre())
        try:
            s.wait_layout("%s marked under the pointer" % other, lambda layout: s.marked_text(window, layout) == other)
        except E2EError:
            if menu.box() not in [r.box() for r in s.popups().values()]:
                raise E2EError("the left release over %s closed the menu: it took the release for a choice" % CUT)
            raise
        s.shot("released-over-cut-parts")
        s.key("Escape")
        wait_until("the menu closed", lambda: menu.box() not in [r.box() for r in s.popups().values()], 10)

        # The part is there, moved by the drag.
        if "turn" not in [row["name"] for row in panes.timeline_rows()]:
            raise E2EError("the part turn is gone from the timeline: the release cut it")
        moved = s.number_when(VALUE, lambda v: v < start)
        if not s.title(s.main).startswith("* "):
            raise E2EError("the drag left the caption unmarked: %r" % s.title(s.main))
        s.shot("menu-closed")

        # Saved with every part, the moved X read back after a restart; the
        # drag is one undo step.
        kept(s, args.motool, project, pack, "POSX", VALUE, moved, start)
        saved = sorted(parts_shown(dump(args.motool, pack)))
        if saved != parts:
            raise E2EError("the saved pack has the parts %r, not %r: the release cut a part" % (saved, parts))
        s.quit()


if __name__ == "__main__":
    session_main(run)
