"""The Attribute pane shows what the model holds, in the running program on
the scene fixture at "Turn", the part turn chosen. X Position, entered and
left unchanged with Tab, still shows the setup animation's -32. The curve
editor on Z Axis Rotation (opened by the row's interpolation button), its
frame-10 key dragged down and released, the ruler clicked at frame 5, and
User Data's key box ticked: the request goes to the frames of the curve
editor's selected keys, of which none is a User Data key, so nothing is
made and the box shows unticked again, also after Save All; the saved pack
holds no USER track for turn, and its Z rotation key at 10 has moved."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, dump, part_keys, session_main, wait_until

GRAPH = "CurveEditorForm.Image1"
USER_ROW = "AttributeListBox/USER"
USER_KEY = USER_ROW + "/Key"
X_VALUE = "AttributeListBox/POSX/Value"


def graph_key(s, frame):
    found = [i for i in s.layout().items(GRAPH) if i["name"] == "key %d" % frame]
    return Layout.rect(found[0]) if found else None


def reveal_user_key(s, panes):
    """The Attribute pane scrolled by the wheel, a step at a time, until
    User Data's key box is shown whole."""
    def whole(layout):
        entry = layout.find(USER_KEY)
        return entry and "shown" not in entry and entry
    for _ in range(40):
        if whole(s.layout()):
            return
        before = s.layout().serial
        area = panes.attribute
        s.click(area.x + 60, area.y + area.h * 3 // 4, button=5)
        s.wait_layout("a wheel step taken", lambda layout: layout.serial != before)
    s.wait_layout("User Data's key box shown whole", whole)


def run(args):
    with Session("keybox", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        before = part_keys(dump(args.motool, pack), "Turn", "turn")
        if "USER" in before or sorted(before.get("ROTZ", {})) != [0, 10]:
            raise E2EError("the fixture's turn has the keys %r" % before)
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")

        # X Position holds the setup animation's -32: the box entered and
        # left with Tab shows it still.
        s.click(*panes.attribute_field("POSX").centre())
        s.wait_layout("X Position's box focused", lambda layout: (layout.find(X_VALUE) or {}).get("focused"))
        s.key("Tab")
        left = s.wait_layout("the focus moved on from X Position", lambda layout: (
            lambda box: box and not box.get("focused") and box)(layout.find(X_VALUE)))
        if Layout.text(left) != "-32":
            raise E2EError("X Position shows %r after it was left unchanged, not the setup animation's -32" %
                           Layout.text(left))

        panes.open_curve_editor("ROTZ")
        s.wait_layout("the graph's keys at 0 and 10", lambda layout: {"key 0", "key 10"} <= {
            i["name"] for i in layout.items(GRAPH)})
        s.wait_still(s.control(GRAPH))
        start = graph_key(s, 10).centre()
        s.drag(start, (start[0], start[1] + 60))
        wait_until("the key at 10 drawn lower", lambda: (lambda k: k and k.centre()[1] > start[1] + 20)(
            graph_key(s, 10)), 10)
        s.shot("curve-key-dragged")

        s.click(*panes.ruler_point(5))
        # The ruler's thumb shows the selected keys' colour: the frame field says where it stands.
        s.wait_text("FrameTimeEdit", "5")
        reveal_user_key(s, panes)
        if (s.layout().find(USER_ROW) or {}).get("selected"):
            raise E2EError("User Data's row is the current one before its key box is clicked")
        s.click(*panes.attribute_field("USER", "Key").centre())
        # The click is taken once its handler has made the row the current
        # one: the box then shows the model's key mark.
        s.wait_layout("User Data's row current, its key box focused", lambda layout: (
            layout.find(USER_ROW) or {}).get("selected") and (layout.find(USER_KEY) or {}).get("focused"))
        shown = s.layout().find(USER_KEY)
        s.shot("user-key-box-clicked")
        if shown.get("checked"):
            raise E2EError("User Data's key box shows ticked where turn has no User Data key")

        s.save_all()
        if (s.layout().find(USER_KEY) or {}).get("checked"):
            raise E2EError("User Data's key box shows ticked after Save All")
        keys = part_keys(dump(args.motool, pack), "Turn", "turn")
        if "USER" in keys:
            raise E2EError("the saved pack has a USER track for turn: %r" % keys["USER"])
        if sorted(keys.get("ROTZ", {})) != [0, 10] or keys["ROTZ"][10] == before["ROTZ"][10]:
            raise E2EError("the saved Z rotation keys are %r, the dragged one not moved from %r" %
                           (keys.get("ROTZ"), before["ROTZ"]))
        s.quit()


if __name__ == "__main__":
    session_main(run)
