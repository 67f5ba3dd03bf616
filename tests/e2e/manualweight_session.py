"""The manual weight window in the running program: the weights fixture
(the mesh part "skin" under a joint, bound to bone_a and bone_b) at its
setup animation, "skin" selected. First 3 typed into skin's X
Position, then the window opened and closed by its Apply with no change:
Undo is offered at once and takes the X back. Then the Layout tool bar's
Manual Weights button shows the weight window listing both bones; a click on the mesh's
top-left vertex on the canvas selects it (the window shows its weights 70
and 30), 80 typed into bone_a's row leaves 20 on bone_b and the canvas's
weight colours change, and Undo and Redo take it back and forth; in brush mode a stroke with bone_a's row chosen on
the bottom-right vertex paints it fully onto bone_a; the button again
hides the window, committing. After Save All the pack gives the first
vertex the weights 80 and 20 and the painted one 100 on bone_a. After a
restart the empty opening leaves Undo to the model again."""

import os
import re
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Rect, Session, choose_in_popup, copy_project, dump, session_main,
                          wait_until)

WINDOW = "^Weight Editor$"
BRUSHES = "^Brush Settings$"
BUTTON = "@LoToggleManualWeight"
ROWS = "MoManualWeight.ListBoxBone"
ZOOM = 3                # at least this zoom, by wheel steps over the canvas
CORNER = (-16, 16)      # vertex 0 of skin in layout units (y up)
OTHER_CORNER = (16, -16)  # vertex 3
# Wide enough for the whole Layout tool bar, the weight button at its end.
SCREEN = (2400, 1200)


def vertex_on_screen(canvas, zoom, point):
    """A layout point on the canvas: the view centred on the origin."""
    cx, cy = canvas.x + canvas.w / 2, canvas.y + canvas.h / 2
    return cx + point[0] * zoom, cy - point[1] * zoom


def mesh_rect(canvas, zoom):
    """The mesh of skin (32 x 32 layout units about the origin) on screen."""
    x0, y0 = vertex_on_screen(canvas, zoom, (-16, 16))
    return Rect(int(x0), int(y0), int(32 * zoom), int(32 * zoom))


def differs(before, after):
    return ImageChops.difference(before.convert("RGB"), after.convert("RGB")).getbbox() is not None


def undo_after_empty_opening(s, step):
    """Undo after an empty weight-editor opening: 3 typed into skin's X
    Position, the window opened and closed by Apply with no change; Undo is
    the model's again at once, and takes the X back. The tool bar's Undo:
    X Position's neighbour keeps the keyboard, so the keys would edit its
    text."""
    # The pane laid out for the mesh (its mesh rows above the attributes).
    s.wait_text("PartNameEdit", "skin")
    s.wait_layout("skin's attributes", lambda layout: layout.find("MeshSettingExpander") and
                  layout.find("AttributeListBox/POSX/Value"))
    old_x = Layout.text(s.layout().find("AttributeListBox/POSX/Value"))
    s.enter(s.control("AttributeListBox/POSX/Value").centre(), "3")
    s.wait_text("AttributeListBox/POSX/Value", "3")
    s.click_control(BUTTON)
    s.wait_window(WINDOW, 15)
    s.wait_text("MoManualWeight.EditName", "skin")
    s.click_control("MoManualWeight.ButtonFinish")
    s.wait_gone(WINDOW, 15)
    s.wait_layout("Undo offered", lambda layout: (lambda c: c and not c.get("disabled"))(layout.find("@Undo")))
    s.click_control("@Undo")
    s.wait_text("AttributeListBox/POSX/Value", old_x)
    s.shot(step)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("manualweight", args.program, args.source, args.artifacts, screen=SCREEN) as s:
        project = copy_project(os.path.join(data, "playback", "weights"), s.work, ("weights.moae", "Setup"))
        pack = os.path.join(os.path.dirname(project), "anime", "weights.moae")
        panes = s.open_maximised(project)
        panes.select_timeline_part("skin")
        canvas = panes.canvas

        undo_after_empty_opening(s, "undo-after-an-empty-opening")
        # Zoomed in about the canvas's centre, where the layout's origin is.
        s.move(*canvas.centre())
        while (panes.zoom() or 1) < ZOOM:
            shown = panes.zoom()
            s.run(["xdotool", "click", "4"])
            wait_until("the canvas zoomed in", lambda: panes.zoom() != shown, 10)
        zoom = panes.zoom()
        s.wait_still(canvas)

        # Setup mode: the tool bar's Manual Weights button shows the window
        # with both bones.
        s.click_control(BUTTON)
        s.wait_window(WINDOW, 15)
        s.wait_layout("the weight button checked", lambda layout: layout.find(BUTTON).get("checked"))
        s.wait_text("MoManualWeight.EditName", "skin")
        s.wait_layout("both bones listed", lambda layout: [Layout.text(e) for e in layout.find_all(ROWS + "/=bone_a")
                                                           + layout.find_all(ROWS + "/=bone_b")] == ["bone_a", "bone_b"])
        s.shot("weights-shown")

        # The top-left vertex clicked on the canvas: its weights show.
        s.click(*vertex_on_screen(canvas, zoom, CORNER))
        s.wait_text("MoManualWeight.EditId", "0")
        s.wait_layout("the vertex's weights", lambda layout: weight_texts(layout) == ["70", "30"])
        mesh = mesh_rect(canvas, zoom)
        s.wait_still(mesh)
        before = s.grab(mesh)

        # 80 typed into bone_a's row: bone_b takes 20, the canvas's weight
        # colours change.
        box = s.layout().find_all(ROWS + "/NumberBoxWeightNow")[0]
        s.click(*Layout.rect(box).centre())
        s.key("ctrl+a")
        s.type("80")
        s.key("Return")
        s.wait_layout("bone_b at 20", lambda layout: weight_texts(layout) == ["80", "20"])
        s.wait_pixels("the mesh's weight colours changed", mesh, lambda now: differs(before, now), 10)
        s.shot("weight-typed")

        # The program's Undo and Redo keys act on the window's own history
        # while it is shown (the focus first out of the weight's box, whose
        # own editing keys they would be).
        rows = s.control(ROWS)
        s.click(rows.x + rows.w // 2, rows.y + rows.h - 10)
        s.key("ctrl+z")
        s.wait_layout("the weights before the typed one", lambda layout: weight_texts(layout) == ["70", "30"])
        s.key("ctrl+shift+z")
        s.wait_layout("the typed weight again", lambda layout: weight_texts(layout) == ["80", "20"])

        # Brush mode, bone_a's row chosen, a stroke on the bottom-right vertex
        # (30 and 70): the brush's centre paints bone_a at full strength.
        s.click_control("MoManualWeight.ButtonModeBrush")
        s.wait_layout("the brush controls", lambda layout: layout.find("MoManualWeight.PopupBoxBrush"))
        first_row = Layout.rect(s.layout().find_all(ROWS + "/MoListBoxBoneItem")[0])
        s.click(first_row.x + first_row.w - 20, first_row.y + first_row.h // 2)
        mesh_before = s.grab(mesh)
        target = vertex_on_screen(canvas, zoom, OTHER_CORNER)
        s.drag((target[0] + 2, target[1]), target, steps=4)
        s.wait_pixels("the painted weights on the canvas", mesh, lambda now: differs(mesh_before, now), 10)
        s.shot("weight-painted")

        # Edit brush: its dialog adds a brush, OK gives the window two; the
        # brush chooser takes the first again.
        s.click_control("MoManualWeight.ButtonEditBrush")
        s.wait_window(BRUSHES, 10)
        s.click_control("MoManualWeightBrushSetting.ButtonNew")
        s.wait_text("MoManualWeightBrushSetting.EditName", "NewBrush_2")
        s.shot("brush-added")
        s.click_control("MoManualWeightBrushSetting.ButtonOk")
        s.wait_gone(BRUSHES, 10)
        s.wait_text("MoManualWeight.PopupBoxBrush", "NewBrush_2")
        choose_in_popup(s, s.control("MoManualWeight.PopupBoxBrush"), "NewBrush_1")
        s.wait_text("MoManualWeight.PopupBoxBrush", "NewBrush_1")

        # The button again hides the window, committing; Save All writes it.
        s.click_control(BUTTON)
        s.wait_gone(WINDOW, 15)
        s.save_all()
        lines = dump(args.motool, pack)
        binds = [v for k, v in lines.items() if re.search(r"/Model\[0\]/meshList\[0\]/value\[0\]$", k)]
        if not binds:
            raise E2EError("the saved pack holds no binding: %r" % {k: v for k, v in lines.items() if "mesh" in k})
        vertices = binds[0].split(",")
        for vertex, expected in ((0, {0: 80, 1: 20}), (3, {0: 100})):
            fields = vertices[vertex].split()
            weights = {int(fields[1 + 4 * i]): int(fields[2 + 4 * i]) for i in range(int(fields[0]))}
            if weights != expected:
                raise E2EError("vertex %d of skin is saved with %r (bone: weight), not %r" % (vertex, weights, expected))
        s.quit()

        # After a restart, the same.
        panes = s.open_maximised(project)
        panes.select_timeline_part("skin")
        undo_after_empty_opening(s, "undo-after-a-restart")
        s.quit_discarding()


def weight_texts(layout):
    """The weights of the window's rows, top to bottom."""
    return [Layout.text(e) for e in layout.find_all(ROWS + "/NumberBoxWeightNow")]


if __name__ == "__main__":
    session_main(run)
