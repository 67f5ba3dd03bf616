"""The vertex offset editor keeps a typed offset within its limits, in the
running program under a decimal-comma locale: the scene fixture at "Turn"
as a project of the custom player (whose Attribute pane has the Vertex
Deformation row), the part turn selected, the row's button opens the
editor. Return moves on to Left Top Y, where 999999999999 shows 99999
while it is typed and after Return; -999999999999 in Right Top X shows
-99999; Escape and Save All, and `motool dump` of the pack reads those
offsets. After a restart with decimal offsets the editor shows them back
as 99999.00 and -99999.00; 999999999999 typed into Left Top X and
-99999,5 into Right Top Y show 99999.00 and -99999.00, which the saved
pack holds."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Session, attribute_button, copy_scene, dump, part_keys, session_main,
                          use_custom_player)

EDITOR = "MoVertexAnimeEditor"
TITLE = "^Vertex Deformation$"
# The boxes in the order Return goes through them.
BOXES = ("num1X", "num1Y", "num2X", "num2Y", "num3X", "num3Y", "num4X", "num4Y")


def focused_box(layout):
    return next((b for b in BOXES if (layout.find("%s.%s" % (EDITOR, b)) or {}).get("focused")), None)


def opened_editor(s, panes):
    """The Vertex Deformation row's button with turn selected; the editor
    once it has the keyboard, Left Top X focused."""
    s.activate(s.main)
    if [row["name"] for row in panes.timeline_rows() if row.get("selected")] != ["turn"]:
        s.click(*panes.timeline_part("turn"))
    s.wait_layout("the part turn selected", lambda layout: [
        row["name"] for row in panes.timeline_rows() if row.get("selected")] == ["turn"])
    s.click(*attribute_button(s, panes, "VERT").centre())
    window = s.wait_window(TITLE, 20)
    s.opened_with_keyboard(window, "vertex offset editor")
    s.wait_layout("Left Top X focused", lambda layout: focused_box(layout) == "num1X")
    return window


def to_box(s, box):
    """Return from box to box until the box has the focus."""
    while s.wait_layout("a focused box", focused_box) != box:
        before = focused_box(s.layout())
        s.key("Return")
        s.wait_layout("the box after " + before, lambda layout: focused_box(layout) not in (None, before))


def typed(s, box, text, shown_while, shown):
    """The text typed over the focused box's, then Return: the box shows
    shown_while before the Return and shown after it."""
    to_box(s, box)
    s.key("ctrl+a")
    s.type(text)
    s.wait_layout("%s to show %r as %r is typed" % (box, shown_while, text),
                  lambda layout: (layout.find("%s.%s" % (EDITOR, box)) or {}).get("text") == shown_while)
    s.key("Return")
    s.wait_layout("%s to show %r after Return" % (box, shown), lambda layout: (
        focused_box(layout) != box and (layout.find("%s.%s" % (EDITOR, box)) or {}).get("text") == shown))
    s.shot("%s-%s" % (box, re.sub("[^0-9a-z]", "_", text)))


def saved_offsets(s, pack, expected):
    """Escape, Save All, and the pack's VERT key of turn holds the corners'
    offsets as expected ({corner: "x y"})."""
    s.key("Escape")
    s.wait_gone(TITLE, 15)
    s.main_takes_keys()
    s.save_all()
    keys = part_keys(dump(s.motool, pack), "Turn", "turn", fields=True).get("VERT", {})
    print("VERT keys of turn:", keys)
    if len(keys) != 1:
        raise E2EError("the saved pack holds %d VERT keys of turn, not one: %r" % (len(keys), keys))
    held = next(iter(keys.values()))
    wrong = {corner: held.get(corner) for corner, offsets in expected.items() if held.get(corner) != offsets}
    if wrong:
        raise E2EError("the saved pack's offsets %r, not %r" % (wrong, expected))


def decimal_offsets(project):
    """The project's offsets made decimal, as Project Settings saves it."""
    with open(project, encoding="utf-8") as f:
        text = f.read()
    text, found = re.subn(r"<vertexAnimeFloat>[^<]*</vertexAnimeFloat>", "<vertexAnimeFloat>1</vertexAnimeFloat>",
                          text)
    if not found:
        text = text.replace("</settings>", "\t<vertexAnimeFloat>1</vertexAnimeFloat>\n\t</settings>", 1)
    with open(project, "w", encoding="utf-8") as f:
        f.write(text)


def run(args):
    with Session("vertexoffset", args.program, args.source, args.artifacts) as s:
        s.motool = args.motool
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        use_custom_player(project)

        # Whole offsets.
        panes = s.open_maximised(project)
        opened_editor(s, panes)
        typed(s, "num1Y", "999999999999", "99999", "99999")
        typed(s, "num2X", "-999999999999", "-99999", "-99999")
        saved_offsets(s, pack, {"LT": "0 99999", "RT": "-99999 0"})
        s.quit()

        # Decimal offsets, after a restart: the offsets saved show back.
        decimal_offsets(project)
        panes = s.open_maximised(project)
        opened_editor(s, panes)
        s.wait_layout("the saved offsets shown back", lambda layout: [
            (layout.find("%s.%s" % (EDITOR, box)) or {}).get("text") for box in ("num1Y", "num2X")] == [
            "99999.00", "-99999.00"])
        typed(s, "num1X", "999999999999", "99999", "99999.00")
        typed(s, "num2Y", "-99999,5", "-99999", "-99999.00")
        saved_offsets(s, pack, {"LT": "99999 99999", "RT": "-99999 -99999"})
        s.quit()


if __name__ == "__main__":
    session_main(run)
