"""Bone parts made, refused and bound in the running program, on a copy of
the weights fixture (root > joint > bone_a, bone_b, skin) at its setup
animation.

Add Bone Part offered only where it acts: Add Joint Part with the root
selected gives joint_1 below the root; the timeline's Add Bone Part button
is offered on it (the part's own rule), and pressing it, refused by the
rule of joint_1's parent, beeps and says why in a warning, adding nothing.
On bone_a, whose parent is a joint, the same button adds a bone below it.
Bind Weights on a mesh that no joint holds (the mesh cell dropped on the
canvas below the root) beeps and names it.

A refused bone press, then Add Joint Part shows at once: joint_1 current
again and the canvas's Create Bones tool on, a press and drag on empty
canvas is refused aloud as the button was, and the press ends with the
warning (no area selection follows the pointer); Add Joint Part three
times then shows each joint as it is made, one Undo takes away only the
last, and the saved pack holds the parts the timeline shows. After a
restart Add Bone Part on joint_1 is refused aloud again."""

import os
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_project, dump, pack_parts, session_main, wait_until

SCREEN = (2400, 1200)   # the whole Layout tool bar, Bind Weights near its end
WARNING = "^Warning$"


def rows(panes):
    return [r["name"] for r in panes.timeline_rows()]


def shown(panes, count):
    """The rows of the timeline's tree once it shows that many, else None."""
    listed = rows(panes)
    return listed if len(listed) == count else None


def offered(s, command):
    s.wait_layout("%s offered" % command, lambda layout: (lambda c: c and not c.get("disabled"))(layout.find(command)))


def refused_aloud(s, beeps, says, step):
    """A beep and a warning whose text holds the words; answered."""
    s.wait_window(WARNING, 10)
    s.wait_layout("the beep of the refusal", lambda layout: layout.beeps == beeps + 1)
    texts = lambda layout: [Layout.text(c) for c in layout.controls if says in c.get("text", "")]
    s.wait_layout("the warning saying %r" % says, texts)
    s.shot(step)
    s.answer(WARNING, "Return")


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("bones", args.program, args.source, args.artifacts, screen=SCREEN) as s:
        project = copy_project(os.path.join(data, "playback", "weights"), s.work, ("weights.moae", "Setup"))
        pack = os.path.join(os.path.dirname(project), "anime", "weights.moae")
        panes = s.open_maximised(project)
        canvas = panes.canvas
        first = rows(panes)
        if first[:2] != ["root", "joint"] or "bone_a" not in first:
            raise E2EError("the fixture's timeline shows %r" % first)

        # Add Joint Part with the root selected: joint_1 below the root.
        panes.select_timeline_part("root")
        s.click_control("@AddJointPart")
        made = wait_until("joint_1 on the timeline", lambda: shown(panes, len(first) + 1), 10)
        if sorted(made) != sorted(first + ["joint_1"]):
            raise E2EError("Add Joint Part gave the rows %r" % made)
        panes.select_timeline_part("joint_1")

        # Add Bone Part is offered on joint_1; the root above it takes no
        # bone: refused aloud, nothing added.
        offered(s, "@AddBonePart")
        beeps = s.layout().beeps
        s.click_control("@AddBonePart")
        refused_aloud(s, beeps, "joint or a bone", "bone-refused-on-joint_1")
        if rows(panes) != made:
            raise E2EError("the refused Add Bone Part left the rows %r, not %r" % (rows(panes), made))

        # On bone_a, below the joint, it acts: a bone below bone_a, no beep.
        panes.select_timeline_part("bone_a")
        offered(s, "@AddBonePart")
        beeps = s.layout().beeps
        s.click_control("@AddBonePart")
        now = wait_until("a new bone on the timeline", lambda: shown(panes, len(made) + 1), 10)
        added = [name for name in now if name not in made]
        if s.windows(WARNING) or s.layout().beeps != beeps:
            raise E2EError("the bone made on bone_a was refused aloud too")
        bone = added[0]
        s.shot("bone-on-bone_a")

        # The mesh cell dropped on the canvas with the root current: a mesh
        # below the root, which no joint holds. Bind Weights names it.
        cellmap = [Layout.text(c) for c in panes.source_rows() if Layout.text(c).startswith("weights.moce")]
        panes.select_source_item(cellmap[0])
        wait_until("the Cell List listing the cell map's cells", lambda: panes.cell_rows(), 10)
        panes.select_timeline_part("root")
        before = rows(panes)
        start, target = panes.cell_row(0), (canvas.x + canvas.w // 4, canvas.y + canvas.h // 4)
        s.press(*start)
        for i in range(1, 13):
            s.move(start[0] + (target[0] - start[0]) * i / 12, start[1] + (target[1] - start[1]) * i / 12)
        s.release(*target)
        wait_until("the dropped mesh on the timeline", lambda: len(rows(panes)) == len(before) + 1, 10)
        mesh = [name for name in rows(panes) if name not in before][0]
        s.wait_layout("the dropped mesh selected",
                      lambda layout: [r["name"] for r in panes.timeline_rows() if r.get("selected")] == [mesh])
        offered(s, "@LoBtWeightSet")
        beeps = s.layout().beeps
        s.click_control("@LoBtWeightSet")
        refused_aloud(s, beeps, mesh + " has no joint above it", "bind-weights-without-joint")

        # The Create Bones tool on, joint_1 current: a press and drag on
        # empty canvas, refused aloud as the button was.
        panes.select_timeline_part("joint_1")
        s.click_control("@LoBoneCreateMode")
        s.wait_layout("the Create Bones tool on", lambda layout: layout.find("@LoBoneCreateMode").get("checked"))
        beeps = s.layout().beeps
        empty = (canvas.x + canvas.w - 80, canvas.y + canvas.h - 80)
        s.press(*empty)
        for i in range(1, 9):
            s.move(empty[0] - 5 * i, empty[1] - 5 * i)
        s.release(empty[0] - 40, empty[1] - 40)
        refused_aloud(s, beeps, "joint or a bone", "bone-press-refused")
        s.click_control("@LoBoneCreateMode")
        s.wait_layout("the Create Bones tool off", lambda layout: not layout.find("@LoBoneCreateMode").get("checked"))
        # The press's release went to the warning: the canvas ends the press
        # at the next move, and with the tool off no area selection follows
        # the pointer.
        s.move(canvas.x + canvas.w // 2, canvas.y + canvas.h - 30)
        s.move(canvas.x + canvas.w // 2 - 40, canvas.y + canvas.h - 40)
        s.wait_still(canvas)
        here = s.grab(canvas)
        s.move(canvas.x + 60, canvas.y + 40)
        s.wait_still(canvas)
        if ImageChops.difference(here, s.grab(canvas)).getbbox():
            s.shot("area-follows-the-pointer")
            raise E2EError("after the refused press the canvas still follows the pointer with an area selection")

        # Add Joint Part three times: each joint shows as it is made.
        panes.select_timeline_part("joint_1")
        for i in range(3):
            count = len(rows(panes))
            s.click_control("@AddJointPart")
            wait_until("joint %d shown at once" % (i + 1), lambda: shown(panes, count + 1), 5)
        s.shot("three-joints")
        three = rows(panes)

        # One Undo takes away only the last of them.
        s.keyboard_is_main()
        s.key("ctrl+z")
        wait_until("one joint taken away", lambda: len(rows(panes)) == len(three) - 1, 10)
        kept = rows(panes)
        s.shot("one-undone")

        s.save_all()
        saved = pack_parts(dump(args.motool, pack))
        if sorted(saved) != sorted(kept) or bone not in saved or mesh not in saved:
            raise E2EError("the saved pack holds the parts %r, the timeline shows %r" % (saved, kept))
        s.quit()

        # After a restart Add Bone Part is offered on joint_1 and refused
        # aloud again.
        panes = s.open_maximised(project)
        panes.select_timeline_part("joint_1")
        offered(s, "@AddBonePart")
        beeps = s.layout().beeps
        s.click_control("@AddBonePart")
        refused_aloud(s, beeps, "joint or a bone", "bone-refused-after-a-restart")
        if sorted(rows(panes)) != sorted(kept):
            raise E2EError("after the restart the refused Add Bone Part left the rows %r" % rows(panes))
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
