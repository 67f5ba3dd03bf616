"""A cell cut in the Cell Map view of the running program shows in the Cell
List at once, as its current row, without anything else forcing a repaint;
Edit Cell opens on it with the keyboard in the cell's name, which keys alone
change (and again from the Cell List's Edit Cell, also after a restart);
the saved cell map holds the cell once, under the name typed last."""

import os
import re
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Rect, Session, copy_scene, session_main, wait_until

CELL_MAP = "scene.moce - (scene.png)"   # the cell map's row of the Project pane
EDITOR = "^Edit Cell$"


def bright_box(image, origin):
    """The screen rectangle around the bright pixels of the image: the
    cell map's picture in the Cell Map view."""
    mask = image.convert("L").point(lambda v: 255 if v > 150 else 0)
    box = mask.getbbox()
    if not box:
        raise E2EError("the Cell Map view shows no picture")
    return Rect(origin.x + box[0], origin.y + box[1], box[2] - box[0], box[3] - box[1])


def frame_spans(difference, view, start, end):
    """Whether what changed in the view, the frame's border, reaches from
    the press point to the release point (within a pixel)."""
    box = difference.convert("L").point(lambda v: 255 if v > 40 else 0).getbbox()
    if not box:
        return False
    return all(abs(a - b) <= 1 for a, b in zip(
        (view.x + box[0], view.y + box[1], view.x + box[2], view.y + box[3]), (start[0], start[1], end[0], end[1])))


def edit_from_cell_list(s, panes, cell):
    """The Cell List's context menu on the cell: Edit Cell."""
    s.click(*panes.item(panes.CELLS, cell).centre(), button=3)
    s.choose("Edit Cell")


def rename_by_keys(s, panes, name, way):
    """Edit Cell, just opened, takes the name from the keyboard alone."""
    editor = s.wait_window(EDITOR, 15)
    s.opened_with_keyboard(editor, "cell editor")
    s.shot("edit-cell-opened-" + way)
    s.key("ctrl+a")
    s.type(name)
    s.key("Return")
    s.wait_gone(EDITOR, 10)
    wait_until("the Cell List to name the cell %s" % name,
               lambda: [r["name"] for r in panes.cell_rows()] == ["quad", "disc", name], 10)
    s.shot("named-by-keys-" + way)


def run(args):
    with Session("celllist", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, cellmap = scene.project, scene.cell_map
        panes = s.open_maximised(project)
        view = panes.cell_map_view

        panes.select_source_item(CELL_MAP)
        s.wait_pixels("the cell map's picture", view, lambda image: image.convert("L").getextrema()[1] > 150)
        s.wait_layout("the Cell List to list the two cells", lambda layout: len(panes.cell_rows()) == 2)
        # The row a third cell takes, right under the second.
        second = Rect(*panes.cell_rows()[1]["rect"])
        third = Rect(second.x, second.y + second.h, second.w, second.h)
        s.wait_still(view)
        image = bright_box(s.grab(view), view)
        empty = s.grab(third)
        s.shot("cell-map-shown")

        # A frame drawn over the right half (the disc) with a short drag, and
        # Return cut it. The program may still be taking the last moves when
        # the release has gone: the frame is looked at once it has caught up.
        start = (image.x + image.w * 5 // 8, image.y + 4)
        end = (image.x + image.w * 7 // 8, image.y + image.h - 4)
        shown = s.grab(view)
        s.drag(start, end, 6)
        s.wait_pixels("the frame from the press to the release", view, lambda now: frame_spans(
            ImageChops.difference(now, shown), view, start, end), 10)
        s.shot("frame-drawn")
        s.key("Return")
        s.wait_layout("the new cell listed", lambda layout: len(panes.cell_rows()) == 3)
        s.wait_pixels("the new cell in the Cell List", third,
                      lambda now: ImageChops.difference(now, empty).getbbox(), 5)
        s.wait_still(third)
        s.shot("cut-cell-listed")

        # The cut opened Edit Cell on the new cell, with the keyboard in its
        # name: keys alone rename it, and Return closes the window with the
        # name applied (no new cell).
        rename_by_keys(s, panes, "knee", "cut")

        # The Cell List's context menu on it: Edit Cell.
        edit_from_cell_list(s, panes, "knee")
        rename_by_keys(s, panes, "elbow", "cell-list")

        s.save_all()
        wait_until("the saved cell map", lambda: len(re.findall("<cell>", open(cellmap, encoding="utf-8").read())) == 3,
                   10)
        names = re.findall(r"<cell>\s*<name>([^<]*)</name>", open(cellmap, encoding="utf-8").read())
        print("cells saved:", names)
        if names != ["quad", "disc", "elbow"]:
            raise E2EError("the saved cells are %r" % names)
        # At 100 % a view pixel is an image pixel: the cut cell is the frame dragged.
        size = [int(v) for v in re.findall(r"<size>([^<]*)</size>", open(cellmap, encoding="utf-8").read())[2].split()]
        if size != [end[0] - start[0], end[1] - start[1]]:
            raise E2EError("the cut cell is %r, not the %r dragged" % (size, (end[0] - start[0], end[1] - start[1])))
        s.quit()

        # After a restart the saved name is listed, and Edit Cell takes the
        # keyboard again.
        panes = s.open_maximised(project)
        panes.select_source_item(CELL_MAP)
        wait_until("the saved cells listed", lambda: [r["name"] for r in panes.cell_rows()] == ["quad", "disc", "elbow"],
                   10)
        edit_from_cell_list(s, panes, "elbow")
        rename_by_keys(s, panes, "wrist", "after-restart")
        s.save_all()
        wait_until("the renamed cell saved", lambda: re.findall(
            r"<cell>\s*<name>([^<]*)</name>", open(cellmap, encoding="utf-8").read()) == ["quad", "disc", "wrist"], 10)
        s.quit()


if __name__ == "__main__":
    session_main(run)
