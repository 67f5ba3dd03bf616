"""The mesh editor in the running program: the Cell List's context menu
edits the mesh of the cell "quad" in the editor's window, which shows the
cell's image; the Grid mesh type and its Apply draw the grid's edges over
it; closing the window commits (its question answered Yes), and the saved
cell map holds the grid for "quad" and no mesh for "disc"."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, dump, offer_meshes, session_main, wait_until

EDITOR = "^Mesh Editor$"
CELL = 32                # the cell "quad": 32 x 32 pixels at the image's top-left
SPLIT = 5                # the grid's default number of splits each way
ZOOM = 300               # screen points per cell pixel x 100, after the wheel


def greyish(pixel):
    r, g, b = pixel[:3]
    return max(r, g, b) - min(r, g, b) < 40 and 80 < r < 180


def cell_on_screen(canvas, zoom):
    """Where the cell lies in the editor's canvas: centred, one cell pixel
    zoom / 100 screen points."""
    cx, cy = canvas.x + canvas.w / 2, canvas.y + canvas.h / 2
    size = CELL * zoom / 100
    return cx - size / 2, cy - size / 2, size / CELL


def quarter_colours(image, canvas, zoom):
    """The commonest colour of each quarter of the cell on the canvas."""
    left, top, scale = cell_on_screen(canvas, zoom)
    colours = []
    for fx in (0, 0.5):
        for fy in (0, 0.5):
            seen = {}
            for i in range(12):
                for j in range(12):
                    x = left + scale * CELL * (fx + 0.05 + 0.4 * i / 11)
                    y = top + scale * CELL * (fy + 0.05 + 0.4 * j / 11)
                    pixel = image.getpixel((int(x - canvas.x), int(y - canvas.y)))
                    seen[pixel] = seen.get(pixel, 0) + 1
            colours.append(max(seen, key=seen.get))
    return colours


def grid_drawn(image, canvas, zoom):
    """Every line of the grid shows grey where it crosses the first row and
    column of grid cells, away from the diagonals."""
    left, top, scale = cell_on_screen(canvas, zoom)
    step = CELL / SPLIT * scale
    probes = []
    for k in range(SPLIT + 1):
        probes.append((left + step * k, top + step * 0.25))          # vertical lines
        probes.append((left + step * 0.25, top + step * k))          # horizontal lines
    for x, y in probes:
        near = [image.getpixel((int(x + dx - canvas.x), int(y + dy - canvas.y)))
                for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
        if not any(greyish(p) for p in near):
            return False
    return True


def run(args):
    with Session("mesheditor", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s, anime="Setup")
        project, cellmap = scene.project, scene.cell_map
        offer_meshes(project)
        panes = s.open_maximised(project)
        panes.select_source_item("scene.moce - (scene.png)")
        wait_until("the Cell List's rows", lambda: [r["name"] for r in panes.cell_rows()] == ["quad", "disc"], 10)

        # A right click on quad, then Edit Mesh.
        s.click(*panes.item(panes.CELLS, "quad").centre(), button=3)
        s.choose("Edit Mesh")
        editor = s.wait_window(EDITOR, 15)
        canvas = s.control("MeshEditor.Image1")
        # Zoomed in with the wheel over the canvas, steps of 20, each once
        # the editor shows the step before.
        s.move(*canvas.centre())
        for zoom in range(120, ZOOM + 1, 20):
            s.run(["xdotool", "click", "4"])
            s.wait_text("MeshEditor.ZoomRateText", "Zoom Ratio: %d%%" % zoom)
        # The cell's four colours, one in each quarter (the automatic
        # preview's lines cross them).
        s.wait_pixels("the cell's image in the editor", canvas, lambda image: len(set(
            quarter_colours(image, canvas, ZOOM))) == 4, 10)
        s.shot("editor-open")

        # The mesh type chooser on Grid by the keys, then the grid page's
        # Apply.
        s.click_control("MeshEditor.PopupBoxMeshType")
        s.choose("Grid", keys=True)
        s.wait_text("MeshEditor.PopupBoxMeshType", "Grid")
        s.wait_still(canvas)
        s.click_control("MeshEditor.ButtonBoxSplit")
        s.wait_pixels("the grid's edges over the cell", canvas, lambda image: grid_drawn(image, canvas, ZOOM), 10)
        s.wait_text("MeshEditor.VartexCountText", "Vertex Points:%d" % ((SPLIT + 1) ** 2))
        s.shot("grid-applied")

        # Closing commits: the question answered Yes (its default).
        s.close_window(editor)
        s.answer("^Information$", "Return")
        s.wait_gone(EDITOR)
        s.save_all()

        lines = dump(args.motool, cellmap)
        cells = {v: m.group(1) for k, v in lines.items()
                 for m in [re.fullmatch(r"(.*/cell\[\d+\])/name\[0\]", k)] if m}
        if set(cells) != {"quad", "disc"}:
            raise E2EError("the saved cells are %r" % sorted(cells))

        def values(cell, element):
            prefix = cells[cell] + "/" + element + "[0]/value["
            return [v for k, v in sorted(lines.items(), key=lambda kv: kv[0]) if k.startswith(prefix)]

        points = values("quad", "meshPointList")
        triangles = values("quad", "meshTriList")
        print("quad:", len(points), "mesh points,", len(triangles), "triangles; disc:", values("disc", "meshPointList"))
        step = CELL / SPLIT
        expected = sorted("%g %g" % (step * c, step * r) for r in range(SPLIT + 1) for c in range(SPLIT + 1))
        if sorted(re.sub(r"\s+", " ", p.strip()) for p in points) != expected:
            raise E2EError("quad's saved mesh points %r are not the %d x %d grid" % (points, SPLIT, SPLIT))
        if len(triangles) != 2 * SPLIT * SPLIT:
            raise E2EError("quad holds %d triangles, not %d" % (len(triangles), 2 * SPLIT * SPLIT))
        if lines.get(cells["quad"] + "/ismesh[0]") != "1" or lines.get(cells["quad"] + "/divtype[0]") != "boxdiv":
            raise E2EError("quad is not saved as a grid mesh")
        if values("disc", "meshPointList") or values("disc", "meshTriList"):
            raise E2EError("disc holds a mesh")
        s.quit()


if __name__ == "__main__":
    session_main(run)
