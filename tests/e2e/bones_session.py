"""A rig made from scratch in the running program, on a copy of the weights
fixture (root > joint > bone_a, bone_b, skin) at its setup animation.

A first bone right below a top-level joint: Add Joint Part with the root
selected gives joint_1 below the root; on joint_1 the timeline's Add Bone
Part adds a bone below it, without a beep or a warning, and the saved pack
gives it joint_1 as its parent; Undo takes it away. Then the canvas's Create
Bones tool on joint_1: a drag on empty canvas draws bone_1 below joint_1,
and a second drag bone_2 below bone_1. The mesh cell dropped on the canvas
with bone_1 current lands beside it, below joint_1. Automatic Weights on,
Bind Weights on the mesh binds it quietly. The saved pack holds root >
joint_1 > bone_1 > bone_2 and the mesh below joint_1, bound to both bones.

A pose bends the mesh: bone_2 turned in the Pose animation moves only the
mesh on the canvas and in `motool render` of the saved project, and the
canvas matches the render before and after. Bind Weights on a mesh that no
joint holds (the mesh cell dropped with the root current) beeps and names
it. After a restart the tool draws one more bone below joint_1, which holds
bone_1 and the mesh by then: the new bone follows the drag and is saved
below joint_1 with its length."""

import os
import sys
from xml.etree import ElementTree

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, check_canvas, copy_project, grid_off, session_main, wait_until

SCREEN = (2400, 1200)   # the whole Layout tool bar, Bind Weights near its end
WARNING = "^Warning$"
SIZE = (128, 96)        # the fixture's canvas, drawn at 100 % about the view's centre
# The rig in layout units (y up), left of the fixture's skin (-16..16): the
# mesh cell (32 x 32 about its pivot) dropped at MESH covers both bones.
BONE_1 = ((-54, 24), (-40, 24))
BONE_2 = ((-38, 18), (-26, 18))
BONE_3 = ((30, -30), (50, -30))   # on empty canvas right of the skin
MESH = (-40, 24)


def rows(panes):
    return [r["name"] for r in panes.timeline_rows()]


def shown(panes, count):
    """The rows of the timeline's tree once it shows that many, else None."""
    listed = rows(panes)
    return listed if len(listed) == count else None


def added_row(panes, before, what):
    """The one row the timeline shows beyond those before."""
    now = wait_until(what, lambda: shown(panes, len(before) + 1), 10)
    new = [name for name in now if name not in before]
    if len(new) != 1:
        raise E2EError("%s: the rows %r, before %r" % (what, now, before))
    return new[0]


def offered(s, command):
    s.wait_layout("%s offered" % command, lambda layout: (lambda c: c and not c.get("disabled"))(layout.find(command)))


def toggled(s, command, on):
    s.click_control(command)
    s.wait_layout("%s %s" % (command, "on" if on else "off"),
                  lambda layout: bool(layout.find(command).get("checked")) == on)


def quiet(s, beeps, what):
    if s.windows(WARNING) or s.layout().beeps != beeps:
        s.shot(what + "-refused")
        raise E2EError("%s was refused aloud" % what)


def refused_aloud(s, beeps, says, step):
    """A beep and a warning whose text holds the words; answered."""
    s.wait_window(WARNING, 10)
    s.wait_layout("the beep of the refusal", lambda layout: layout.beeps == beeps + 1)
    texts = lambda layout: [Layout.text(c) for c in layout.controls if says in c.get("text", "")]
    s.wait_layout("the warning saying %r" % says, texts)
    s.shot(step)
    s.answer(WARNING, "Return")


def deselect(s, panes):
    """A click on empty canvas: no part selected."""
    canvas = panes.canvas
    s.click(canvas.x + canvas.w - 40, canvas.y + canvas.h - 40)
    wait_until("no part selected", lambda: not panes.selected_timeline_parts(), 10)


def on_screen(canvas, point):
    """A layout point on the canvas at 100 %, the view centred on the origin."""
    return canvas.x + canvas.w // 2 + point[0], canvas.y + canvas.h // 2 - point[1]


def draw(s, canvas, start, end):
    """A press at one layout point and a drag to the other."""
    a, b = on_screen(canvas, start), on_screen(canvas, end)
    s.press(*a)
    for i in range(1, 11):
        s.move(a[0] + (b[0] - a[0]) * i / 10, a[1] + (b[1] - a[1]) * i / 10)
    s.release(*b)


def drop_mesh_cell(s, panes, point):
    """The cell map's mesh cell dragged from the Cell List onto the canvas."""
    cellmap = [Layout.text(c) for c in panes.source_rows() if Layout.text(c).startswith("weights.moce")]
    panes.select_source_item(cellmap[0])
    wait_until("the Cell List listing the cell map's cells", lambda: panes.cell_rows(), 10)
    start = panes.cell_row(0)
    s.press(*start)
    for i in range(1, 13):
        s.move(start[0] + (point[0] - start[0]) * i / 12, start[1] + (point[1] - start[1]) * i / 12)
    s.release(*point)


def model(pack):
    """{part: (its parent's name, the bones its vertices are bound to, its bone
    length and position)} of a
    saved animation pack, read from its file: the bone list gives each
    bone's number, the k-th entry of the mesh list is the k-th mesh part's,
    each vertex its bone count and then number, weight, x and y for each."""
    element = ElementTree.parse(pack).getroot().find("Model")
    parts = [(p.findtext("name"), int(p.findtext("parentIndex")), p.findtext("type"),
              (float(p.findtext("boneLength") or 0), tuple(float(v) for v in (p.findtext("bonePosition") or
                                                                               "0 0").split())))
             for p in element.find("partList")]
    numbers = {int(item.find("key").tail): item.findtext("key") for item in element.find("boneList") or []}
    binds = [v.text or "" for v in element.find("meshList") or []]
    meshes = [name for name, _, kind, _ in parts if kind == "mesh"]
    out = {}
    for name, parent, kind, bone in parts:
        bones = set()
        if kind == "mesh" and meshes.index(name) < len(binds):
            for vertex in filter(None, binds[meshes.index(name)].split(",")):
                fields = vertex.split()
                bones |= {numbers[int(fields[1 + 4 * i])] for i in range(int(fields[0]))}
        out[name] = (parts[parent][0] if parent >= 0 else None, bones, bone)
    return out


def drawn_as(part, parent, line, place):
    """Whether a saved bone lies below the parent where the drag drew it:
    its length the drag's, its position the press's in the parent's frame."""
    up, _, (length, position) = part
    (x0, y0), (x1, y1) = line
    return up == parent and abs(length - ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5) < 2 and \
        max(abs(a - b) for a, b in zip(position, place)) < 2


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("bones", args.program, args.source, args.artifacts, screen=SCREEN) as s:
        s.motool = args.motool
        project = copy_project(os.path.join(data, "playback", "weights"), s.work, ("weights.moae", "Setup"))
        pack = os.path.join(os.path.dirname(project), "anime", "weights.moae")
        panes = s.open_maximised(project)
        canvas = panes.canvas
        grid_off(s, panes)
        first = rows(panes)
        if first[:2] != ["root", "joint"] or "bone_a" not in first:
            raise E2EError("the fixture's timeline shows %r" % first)

        # Add Joint Part with the root selected: joint_1 below the root.
        panes.select_timeline_part("root")
        s.click_control("@AddJointPart")
        if added_row(panes, first, "joint_1 on the timeline") != "joint_1":
            raise E2EError("Add Joint Part gave the rows %r" % rows(panes))
        made = rows(panes)

        # The first bone right below joint_1 by the timeline's button: no
        # beep, no warning; saved with joint_1 as its parent.
        panes.select_timeline_part("joint_1")
        offered(s, "@AddBonePart")
        beeps = s.layout().beeps
        s.click_control("@AddBonePart")
        bone = added_row(panes, made, "a bone below joint_1 on the timeline")
        quiet(s, beeps, "Add Bone Part on joint_1")
        s.shot("bone-by-the-button")
        s.save_all()
        saved = model(pack)
        if saved.get(bone, (None,))[0] != "joint_1" or saved.get("joint_1", (None,))[0] != "root":
            raise E2EError("the saved pack holds %r" % saved)
        s.keyboard_is_main()
        s.key("ctrl+z")
        wait_until("the bone taken away", lambda: rows(panes) == made, 10)

        # The same by the canvas's Create Bones tool: a drag on empty canvas
        # with joint_1 current draws bone_1 below it, a second drag bone_2
        # below bone_1 (the new bone is current).
        panes.select_timeline_part("joint_1")
        toggled(s, "@LoBoneCreateMode", True)
        beeps = s.layout().beeps
        draw(s, canvas, *BONE_1)
        bone_1 = added_row(panes, made, "a bone drawn below joint_1")
        quiet(s, beeps, "the bone drawn below joint_1")
        s.wait_layout("%s current" % bone_1,
                      lambda layout: [r["name"] for r in panes.timeline_rows() if r.get("selected")] == [bone_1])
        with_one = rows(panes)
        draw(s, canvas, *BONE_2)
        bone_2 = added_row(panes, with_one, "a bone drawn below %s" % bone_1)
        quiet(s, beeps, "the bone drawn below %s" % bone_1)
        toggled(s, "@LoBoneCreateMode", False)
        s.shot("bones-drawn")

        # The mesh cell dropped with bone_1 current: the mesh beside it,
        # below joint_1.
        panes.select_timeline_part(bone_1)
        before = rows(panes)
        drop_mesh_cell(s, panes, on_screen(canvas, MESH))
        mesh = added_row(panes, before, "the dropped mesh on the timeline")
        s.wait_layout("the dropped mesh selected",
                      lambda layout: [r["name"] for r in panes.timeline_rows() if r.get("selected")] == [mesh])

        # Automatic Weights on; Bind Weights on the mesh binds it, quietly.
        toggled(s, "@LoToggleAutoWeight", True)
        offered(s, "@LoBtWeightSet")
        beeps = s.layout().beeps
        s.click_control("@LoBtWeightSet")
        quiet(s, beeps, "Bind Weights on %s" % mesh)
        s.wait_still(canvas)
        s.shot("rig-bound")
        s.save_all()
        saved = model(pack)
        rig = {"joint_1": ("root", set()), bone_1: ("joint_1", set()), bone_2: (bone_1, set()),
               mesh: ("joint_1", {bone_1, bone_2})}
        if {name: saved.get(name, ())[:2] for name in rig} != rig or \
                not drawn_as(saved[bone_1], "joint_1", BONE_1, BONE_1[0]):
            raise E2EError("the saved pack holds the rig %r" % {name: saved.get(name) for name in rig})

        # A pose bends the mesh: bone_2 turned in the Pose animation. The
        # canvas is compared with nothing selected and the bones hidden,
        # which the render does not draw.
        panes.select_source_item("Pose")
        s.wait_layout("the Pose animation current", lambda layout: "Pose" in panes.selected_source_items())
        if s.layout().find("@LoToggleBoneDisp").get("checked"):
            toggled(s, "@LoToggleBoneDisp", False)
        deselect(s, panes)
        unposed = s.wait_still(canvas)
        check_canvas(s, canvas, project, "Pose", 0, SIZE, "pose-before")
        straight = Image.open(os.path.join(s.shots, "%02d-pose-before-render.png" % s.step)).convert("RGB")
        panes.select_timeline_part(bone_2)
        s.wait_layout("the Attribute pane of the bone", lambda layout: layout.find("AttributeListBox/ROTZ/Value"))
        s.enter(panes.attribute_field("ROTZ").centre(), "60")
        s.wait_text("AttributeListBox/ROTZ/Value", "60")
        deselect(s, panes)
        s.wait_pixels("the mesh bent on the canvas", canvas,
                      lambda image: ImageChops.difference(image, unposed).getbbox())
        bent_canvas = s.wait_still(canvas)
        s.save_all()
        check_canvas(s, canvas, project, "Pose", 0, SIZE, "pose-bent")
        bent = Image.open(os.path.join(s.shots, "%02d-pose-bent-render.png" % s.step)).convert("RGB")
        # Only the mesh moves, on the canvas and in the render: what changed
        # lies about the mesh (32 x 32 at MESH), within half its size.
        for what, changed, centre in (
                ("the canvas", ImageChops.difference(bent_canvas, unposed).getbbox(),
                 (canvas.w // 2 + MESH[0], canvas.h // 2 - MESH[1])),
                ("motool render", ImageChops.difference(bent, straight).getbbox(),
                 (SIZE[0] // 2 + MESH[0], SIZE[1] // 2 - MESH[1]))):
            near = (centre[0] - 32, centre[1] - 32, centre[0] + 32, centre[1] + 32)
            if not changed or changed[0] < near[0] or changed[1] < near[1] or changed[2] > near[2] or \
                    changed[3] > near[3]:
                raise E2EError("the pose changed %s at %r, not about the mesh (%r)" % (what, changed, near))

        # Bind Weights on a mesh that no joint holds (dropped with the root
        # current, below the root) beeps and names it.
        panes.select_source_item("Setup")
        s.wait_layout("the Setup animation current", lambda layout: "Setup" in panes.selected_source_items())
        panes.select_timeline_part("root")
        before = rows(panes)
        drop_mesh_cell(s, panes, (canvas.x + canvas.w // 4, canvas.y + canvas.h // 4))
        stray = added_row(panes, before, "the mesh dropped below the root")
        s.wait_layout("the dropped mesh selected",
                      lambda layout: [r["name"] for r in panes.timeline_rows() if r.get("selected")] == [stray])
        offered(s, "@LoBtWeightSet")
        beeps = s.layout().beeps
        s.click_control("@LoBtWeightSet")
        refused_aloud(s, beeps, stray + " has no joint above it", "bind-weights-without-joint")
        s.quit_discarding()

        # After a restart the tool draws one more bone below joint_1, which
        # holds bone_1 and the mesh now: the new bone follows the drag.
        panes = s.open_maximised(project)
        canvas = panes.canvas
        if "Setup" not in panes.selected_source_items():
            panes.select_source_item("Setup")
        panes.select_timeline_part("joint_1")
        toggled(s, "@LoBoneCreateMode", True)
        before = rows(panes)
        beeps = s.layout().beeps
        draw(s, canvas, *BONE_3)
        bone_3 = added_row(panes, before, "a bone drawn below joint_1 after a restart")
        quiet(s, beeps, "the bone drawn after a restart")
        s.wait_layout("%s current" % bone_3, lambda layout: panes.selected_timeline_parts() == [bone_3])
        toggled(s, "@LoBoneCreateMode", False)
        s.shot("bone-after-a-restart")
        s.save_all()
        if not drawn_as(model(pack)[bone_3], "joint_1", BONE_3, BONE_3[0]):
            raise E2EError("the bone drawn after the restart is saved as %r" % (model(pack)[bone_3],))
        s.quit()


if __name__ == "__main__":
    session_main(run)
