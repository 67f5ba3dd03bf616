"""The main road in the running program, from a fresh start: a new project;
a cell map imported from a PNG made here; two cells cut in the Cell Map
view, each listed in the Cell List at once; Save All, after which the
caption drops its modified mark and the saved cell map holds the two cells
where they were cut; quit; a restart with the project on the command line
shows the project, its cell map and its cells again."""

import os
import re
import sys

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, TITLE, Panes, Rect, Session, session_main, wait_until

ROW = 96            # a Cell List row at the default row height
SQUARE, DISC = (230, 60, 40), (40, 120, 230)


def make_png(path):
    """128 x 64: a red square on the left half, a blue disc on the right."""
    image = Image.new("RGBA", (128, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((8, 8, 55, 55), fill=SQUARE + (255,))
    draw.ellipse((72, 8, 119, 55), fill=DISC + (255,))
    image.save(path)


def cell_map_view(panes):
    left = panes.window.x + panes.LEFT + panes.SPLIT
    return Rect(left, panes.dock_top + 60, panes.canvas.x - panes.SPLIT - left, panes.canvas.h - 40)


def picture_in(session, view):
    """Where the cell map's picture lies in the Cell Map view, found by its
    red square (image pixels 8 to 55 both ways) at 100 %."""
    image = session.grab(view)
    red = [(x, y) for y in range(image.height) for x in range(image.width)
           if all(abs(a - b) < 24 for a, b in zip(image.getpixel((x, y)), SQUARE))]
    if not red:
        raise E2EError("the Cell Map view shows no picture")
    xs, ys = [x for x, _ in red], [y for _, y in red]
    if (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) != (48, 48):
        raise E2EError("the square of the picture shows %d x %d, not 48 x 48 at 100 %%" %
                       (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
    return Rect(view.x + min(xs) - 8, view.y + min(ys) - 8, 128, 64)


def cell_rows(panes, count):
    return Rect(panes.cell_list.x, panes.cell_list.y + 63, panes.cell_list.w, count * ROW)


def saved_cells(cellmap):
    """name -> (x, y, w, h) of the cells of the saved cell map."""
    with open(cellmap, encoding="utf-8") as f:
        text = f.read()
    cells = {}
    for block in re.findall(r"<cell>(.*?)</cell>", text, re.S):
        name = re.search(r"<name>([^<]*)</name>", block).group(1)
        pos = [int(v) for v in re.search(r"<pos>([^<]*)</pos>", block).group(1).split()]
        size = [int(v) for v in re.search(r"<size>([^<]*)</size>", block).group(1).split()]
        cells[name] = tuple(pos + size)
    return cells


def modified(session):
    return session.title(session.main).startswith("* ")


def run(args):
    with Session("mainroad", args.program, args.source, args.artifacts) as s:
        folder = os.path.join(s.work, "road")
        os.makedirs(folder)
        project = os.path.join(folder, "road.mopj")
        png = os.path.join(s.work, "shapes.png")
        make_png(png)

        # A new project from a first start.
        s.open_maximised()
        s.new_project(project)
        s.shot("new-project")
        if not os.path.exists(project):
            raise E2EError("the new project was not written")

        # A cell map from the PNG: its picture shows in the Cell Map view.
        s.import_image(png)
        panes = Panes(s)
        view = cell_map_view(panes)
        s.wait_pixels("the cell map's picture", view, lambda image: image.getcolors(1 << 20) and any(
            c[1] == SQUARE for c in image.getcolors(1 << 20)), 20)
        s.wait_still(view)
        wait_until("the caption marking the project modified", lambda: modified(s), 10)
        s.shot("cell-map-imported")
        picture = picture_in(s, view)

        # Two cells cut, each a frame dragged over its shape and Return: the
        # Cell List shows each at once.
        for index, (x0, x1) in enumerate(((4, 60), (68, 124))):
            rows = cell_rows(panes, index + 1)
            before = s.grab(rows)
            s.drag((picture.x + x0, picture.y + 4), (picture.x + x1, picture.y + picture.h - 4), 30)
            s.shot("frame-%d-drawn" % (index + 1))
            s.key("Return")
            s.wait_pixels("cell %d in the Cell List" % (index + 1), rows,
                          lambda now: ImageChops.difference(now, before).getbbox(), 10)
            s.wait_still(rows)
            s.shot("cell-%d-listed" % (index + 1))
        listed = s.grab(cell_rows(panes, 2)).getcolors(1 << 20)
        for colour, what in ((SQUARE, "square"), (DISC, "disc")):
            if not any(abs(c[1][0] - colour[0]) < 24 and abs(c[1][1] - colour[1]) < 24 and
                       abs(c[1][2] - colour[2]) < 24 and c[0] > 100 for c in listed):
                raise E2EError("the Cell List shows no %s cell" % what)

        # Save All: the caption drops its mark, the cell map holds the cells.
        s.activate(s.main)
        s.key("ctrl+alt+s")
        wait_until("the caption without the modified mark", lambda: not modified(s), 20)
        s.shot("saved")
        cellmap = os.path.join(folder, "shapes.moce")
        cells = saved_cells(cellmap)
        print("cells saved:", cells)
        if len(cells) != 2:
            raise E2EError("the saved cell map holds %r" % cells)
        (a, b) = sorted(cells.values())
        # Each frame as dragged, within the pixel or two a hand's drag gives.
        for (x, y, w, h), (x0, x1) in ((a, (4, 60)), (b, (68, 124))):
            if abs(x - x0) > 3 or abs(x + w - x1) > 3 or abs(y - 4) > 3 or abs(y + h - (picture.h - 4)) > 3:
                raise E2EError("a saved cell is %r, not the frame dragged from %d to %d" % ((x, y, w, h), x0, x1))
        s.quit()

        # A restart with the project on the command line shows it again.
        panes = s.open_maximised(project)
        wait_until("the project's caption", lambda: s.title(s.main) == "road - " + TITLE, 20)
        s.click(*panes.source_row(2))   # Animations, Cell Maps, shapes.moce
        rows = cell_rows(panes, 2)
        s.wait_pixels("the two cells in the Cell List", rows, lambda image: sum(
            1 for colour in (SQUARE, DISC) if any(all(abs(a - b) < 24 for a, b in zip(c[1], colour)) and c[0] > 100
                                                  for c in image.getcolors(1 << 20))) == 2, 10)
        s.wait_still(rows)
        s.shot("reopened")
        if any(level in s.log_text() for level in ("out of maps", "ASSERTION FAILED")):
            raise E2EError("the reopened project reported problems:\n" + s.log_text())
        s.quit()


if __name__ == "__main__":
    session_main(run)
