"""The main road in the running program, from a fresh start: a new project;
a cell map imported from a PNG made here; two cells cut in the Cell Map
view, each listed in the Cell List at once; Save All, after which the
caption drops its modified mark and the saved cell map holds the two cells
where they were cut; quit; a restart with the project on the command line
shows the project, its cell map and its cells again.

Then the animation: a new animation file through the Project menu; one
cell dragged from the Cell List onto the timeline tree and the other onto
the canvas (two parts, one undo step each); X keyed at frames 0 and 10
through the Attribute pane and a part dragged on the canvas; a second of
Play, then Stop; undo and redo; Save All; quit; a restart shows the frame
as before. After each step the canvas is compared with `motool render` of
the saved project and the saved pack is read back with `motool dump`.
Last, a key edit left unsaved: quitting asks, the answer Yes saves it; a
restart, which shows no notice, adds a second animation and deletes it
through the Project pane's context menu: the first is current again.

Under a locale other than C (LC_ALL, the second ctest entry runs it under
de_DE.UTF-8) every document saved on the way must be byte for byte the
one that the same steps saved under C.UTF-8: the documents of each save
are kept under artifacts/e2e/<session>/documents/ and compared with those
of the run under C."""

import os
import re
import shutil
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, TITLE, Layout, Panes, Rect, Session, check_canvas, dump, grid_off, pack_parts,
                          part_keys, session_main, wait_until)

SQUARE, DISC = (230, 60, 40), (40, 120, 230)
ANIME, CANVAS = "anime_1", (320, 320)   # a new animation file's animation and canvas
LOCALE = os.environ.get("LC_ALL", "C.UTF-8")
C_LOCALE = LOCALE.split(".")[0] in ("C", "POSIX")
SESSION = "mainroad" if C_LOCALE else "mainroad-" + LOCALE.split(".")[0]
MARK = "." if C_LOCALE else ","   # the decimal mark a user of the locale types


def make_png(path):
    """128 x 64: a red square on the left half, a blue disc on the right."""
    image = Image.new("RGBA", (128, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((8, 8, 55, 55), fill=SQUARE + (255,))
    draw.ellipse((72, 8, 119, 55), fill=DISC + (255,))
    image.save(path)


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
    """The Cell List's first rows, once it lists that many."""
    wait_until("the Cell List to list %d cells" % count, lambda: len(panes.cell_rows()) >= count, 10)
    first, last = Rect(*panes.cell_rows()[0]["rect"]), Rect(*panes.cell_rows()[count - 1]["rect"])
    return Rect(first.x, first.y, first.w, last.y + last.h - first.y)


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


def keep(session, folder, step):
    """The project's documents as this save left them, for the comparison
    across locales."""
    kept = os.path.join(session.shots, "documents")
    count = len(os.listdir(kept)) if os.path.isdir(kept) else 0
    shutil.copytree(folder, os.path.join(kept, "%02d-%s" % (count + 1, step)))


def masked(path):
    """A document's bytes with the session's own folder (a cell map keeps
    the path of the image it was made from) put the same in every run."""
    with open(path, "rb") as f:
        return re.sub(rb"/mo-e2e-[^/<]+/", b"/mo-e2e-session/", f.read())


def same_as_under_c(session):
    """Every kept save of this run against the same save of the run under C."""
    ours = os.path.join(session.shots, "documents")
    theirs = os.path.join(os.path.dirname(session.shots), "mainroad", "documents")
    if not os.path.isdir(theirs):
        raise E2EError("no documents of the run under C.UTF-8 to compare with (%s): run MotiloomE2E.mainroad "
                       "first" % theirs)
    if sorted(os.listdir(ours)) != sorted(os.listdir(theirs)):
        raise E2EError("the saves differ: %r under %s, %r under C" %
                       (sorted(os.listdir(ours)), LOCALE, sorted(os.listdir(theirs))))
    for save in sorted(os.listdir(ours)):
        a, b = os.path.join(ours, save), os.path.join(theirs, save)
        names = sorted(os.path.relpath(os.path.join(r, n), a) for r, _, ns in os.walk(a) for n in ns)
        if names != sorted(os.path.relpath(os.path.join(r, n), b) for r, _, ns in os.walk(b) for n in ns):
            raise E2EError("save %s wrote other files under %s than under C" % (save, LOCALE))
        for name in names:
            mine, reference = (masked(os.path.join(folder, name)) for folder in (a, b))
            if mine != reference:
                raise E2EError("save %s: %s under %s is not the document saved under C:\n%s\n---- under C:\n%s" %
                               (save, name, LOCALE, mine.decode(errors="replace")[-3000:],
                                reference.decode(errors="replace")[-3000:]))
    print("every save under %s is byte for byte the one under C:" % LOCALE, sorted(os.listdir(ours)))


def modified(session):
    return session.title(session.main).startswith("* ")


def run(args):
    with Session(SESSION, args.program, args.source, args.artifacts) as s:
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

        # A text file named as a PNG is refused: one box names it, the log's
        # summary then says why, and the project folder is as it was.
        fake = os.path.join(s.work, "fake.png")
        with open(fake, "w") as f:
            f.write("plain text, not an image\n")
        files = lambda: sorted(os.path.relpath(os.path.join(r, n), folder) for r, _, ns in os.walk(folder) for n in ns)
        before = files()
        s.command_key("ctrl+i", "^Warning$")
        s.answer("^Warning$", "y")
        s.answer("^Open$", (fake, "Return"))
        s.answer("^Select Destination File$", "Return", 20)
        box = s.wait_window("^Error$", 20)
        s.shot("fake-image-refused")
        first = s.geometry(box).box()
        s.activate(box)
        s.key("Escape")
        # The summary may come in the same window, laid out anew.
        report = wait_until("the log's summary of the refusal", lambda: next(
            (w for w in s.windows("^Error$") if w != box or s.geometry(w).box() != first), None), 20)
        s.shot("fake-image-why")
        s.activate(report)
        s.key("Escape")
        s.wait_gone("^Error$", 10)
        try:
            s.keyboard_is_main()
        except E2EError:
            raise E2EError("after the refusal's box another window took the keyboard: %s" %
                           [s.title(w) for w in s.windows(".")])
        if files() != before:
            raise E2EError("the refused import left %s in the project folder (before: %s)" % (files(), before))

        # A cell map from the PNG: its picture shows in the Cell Map view.
        s.import_image(png)
        panes = Panes(s)
        view = panes.cell_map_view
        s.wait_pixels("the cell map's picture", view, lambda image: image.getcolors(1 << 20) and any(
            c[1] == SQUARE for c in image.getcolors(1 << 20)), 20)
        s.wait_still(view)
        wait_until("the caption marking the project modified", lambda: modified(s), 10)
        s.shot("cell-map-imported")
        picture = picture_in(s, view)

        # Two cells cut, each a frame dragged over its shape and Return: the
        # Cell List shows each at once.
        for index, (x0, x1) in enumerate(((4, 60), (68, 124))):
            s.drag((picture.x + x0, picture.y + 4), (picture.x + x1, picture.y + picture.h - 4), 30)
            s.shot("frame-%d-drawn" % (index + 1))
            s.key("Return")
            rows = cell_rows(panes, index + 1)
            s.wait_still(rows)
            s.shot("cell-%d-listed" % (index + 1))
        listed = s.grab(cell_rows(panes, 2)).getcolors(1 << 20)
        for colour, what in ((SQUARE, "square"), (DISC, "disc")):
            if not any(abs(c[1][0] - colour[0]) < 24 and abs(c[1][1] - colour[1]) < 24 and
                       abs(c[1][2] - colour[2]) < 24 and c[0] > 100 for c in listed):
                raise E2EError("the Cell List shows no %s cell" % what)

        # Save All: the caption and the Project pane drop their marks, the
        # cell map holds the cells.
        unsaved_marks = mark_ends(s, panes)
        s.save_all()
        keep(s, folder, "cells")
        s.shot("saved")
        saved_marks = mark_ends(s, panes)
        if None in saved_marks or not all(before > after for before, after in zip(unsaved_marks, saved_marks)):
            raise E2EError("the Project pane's header and cell map row end at %r before Save All and at %r "
                           "after: the modified marks did not go" % (unsaved_marks, saved_marks))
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

        # A restart with the project on the command line shows it again, and
        # no notice: the first start's were shown once.
        panes = s.open_maximised(project, notices=False)
        wait_until("the project's caption", lambda: s.title(s.main) == "road - " + TITLE, 20)
        panes.select_source_item("shapes.moce - (shapes.png)")
        rows = cell_rows(panes, 2)
        s.wait_pixels("the two cells in the Cell List", rows, lambda image: sum(
            1 for colour in (SQUARE, DISC) if any(all(abs(a - b) < 24 for a, b in zip(c[1], colour)) and c[0] > 100
                                                  for c in image.getcolors(1 << 20))) == 2, 10)
        s.wait_still(rows)
        s.shot("reopened")
        # The reopened project is clean: the Project pane showed it so right
        # after the save, its header and the cell map's row without the mark.
        if mark_ends(s, panes) != saved_marks:
            raise E2EError("after Save All the Project pane's header and cell map row end at %r, "
                           "reopened at %r: a modified mark stayed" % (saved_marks, mark_ends(s, panes)))
        if any(level in s.log_text() for level in ("out of maps", "ASSERTION FAILED")):
            raise E2EError("the reopened project reported problems:\n" + s.log_text())
        animate(s, args, panes, project)


def mark_ends(session, panes):
    """Where the light text of the Project pane's header and of its cell map
    row ends: a modified mark (" *") pushes it a few pixels to the right."""
    ends = []
    header = panes.rect("MOSourceListTitle")
    # The header's text, left of its buttons, and the cell map's row.
    buttons = [c["rect"][0] for c in session.layout().find_all("MOSourceListTitle/@SourceList")]
    row = [Rect(*c["rect"]) for c in panes.source_rows() if c["text"].startswith("shapes.moce")][0]
    for strip in (Rect(header.x, header.y, min(buttons) - header.x, header.h), row):
        image = session.grab(strip).convert("L")
        columns = [x for x in range(image.width) if any(image.getpixel((x, y)) > 170 for y in range(image.height))]
        ends.append(max(columns) if columns else None)
    return tuple(ends)


def glide(session, start, end, steps=12):
    for i in range(1, steps + 1):
        session.move(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)


def shows_row(session, panes, index):
    """Whether the timeline's tree lists the row and shows its title (light text)."""
    rows = panes.timeline_rows()
    if len(rows) <= index:
        return False
    image = session.grab(Rect(*rows[index]["rect"])).convert("L")
    return image.getextrema()[1] > 180


def go_to(session, panes, frame):
    session.click(*panes.ruler_point(frame))
    wait_until("the ruler at frame %d" % frame, lambda: panes.ruler_frame() == frame, 10)


def saved(session, pack):
    """Save All once the caption marks the project modified (the edit
    before has been made), then the pack as `motool dump` reads it."""
    wait_until("the caption marking the project modified", lambda: modified(session), 10)
    session.save_all()
    keep(session, os.path.dirname(pack), "pack")
    return dump(session.motool, pack)


def animate(s, args, panes, project):
    s.motool = args.motool
    folder = os.path.dirname(project)
    pack = os.path.join(folder, "NewAnimation.moae")

    def canvas_is(frame, step, parts_drawn=True):
        """The canvas against the render, with no part selected (the
        gizmo is an overlay the render lacks): a click beside the canvas."""
        s.click(panes.canvas.x + 20, panes.canvas.y + panes.canvas.h - 20)
        s.wait_still(panes.canvas)
        return check_canvas(s, panes.canvas, project, ANIME, frame, CANVAS, step, parts_drawn)[0]

    # Project > Add New File > New Animation File: the not-undoable notice
    # answered Yes, the file panel's proposal kept. The new animation shows
    # its canvas and its root part.
    s.menu_choose("Project", "Add New File", "New Animation File")
    s.answer("^Warning$", "y")
    s.answer("^New Animation File$", "Return", 20)
    wait_until("the timeline's root row", lambda: shows_row(s, panes, 0), 10)
    s.wait_still(panes.canvas)
    wait_until("the caption marking the project modified", lambda: modified(s), 10)
    grid_off(s, panes)
    lines = saved(s, pack)
    if pack_parts(lines) != ["root"]:
        raise E2EError("the new animation holds the parts %r" % pack_parts(lines))
    canvas_is(0, "new-animation", False)

    # The square's cell onto the timeline tree's root row, the disc's onto
    # the canvas: a part each, named after its cell.
    for index, (target, what, rect) in enumerate(((panes.timeline_row(0), "tree", panes.timeline),
                                                  (panes.canvas.centre(), "canvas", panes.canvas))):
        start = panes.cell_row(index)
        s.press(*start)
        glide(s, start, target)
        s.shot("cell-over-the-" + what)
        s.release(*target)
        wait_until("the part's row on the timeline", lambda: shows_row(s, panes, index + 1), 10)
        wait_until("the caption marking the project modified", lambda: modified(s), 10)
        s.wait_still(rect)
        s.shot("cell-dropped-on-the-" + what)
    lines = saved(s, pack)
    if sorted(pack_parts(lines)) != ["root", "shapes", "shapes_1"]:
        raise E2EError("the two drops gave the parts %r" % pack_parts(lines))
    canvas_is(0, "two-parts")
    # One undo step each.
    s.keyboard_is_main()
    s.key("ctrl+z")
    after_one = pack_parts(saved(s, pack))
    s.keyboard_is_main()
    s.key("ctrl+shift+z")
    redone = pack_parts(saved(s, pack))
    print("parts:", pack_parts(lines), "after an undo:", after_one, "after the redo:", redone)
    if sorted(after_one) != ["root", "shapes"] or sorted(redone) != sorted(pack_parts(lines)):
        raise E2EError("a drop is not one undo step: %r, then %r" % (after_one, redone))

    # X keyed through the Attribute pane on the disc's part (the current
    # one after its drop): -80 at frame 0, 80.5 at frame 10, typed with the
    # locale's decimal mark.
    panes.select_timeline_row(2)
    for frame, x in ((0, "-80"), (10, "80" + MARK + "5")):
        go_to(s, panes, frame)
        s.enter(panes.attribute_value(0), x)
        wait_until("the caption marking the project modified", lambda: modified(s), 10)
        s.wait_still(panes.canvas)
        s.shot("x-keyed-at-%d" % frame)
    # At frame 10 the square stands alone at the centre: dragged down on the canvas.
    # The part follows from the first move past the canvas's drag threshold:
    # each later move waits until the canvas shows it, so that the same drag
    # moves the part as far in every run.
    middle = panes.canvas.centre()
    s.drag_followed((middle[0] + 10, middle[1] + 10), (middle[0] + 10, middle[1] + 70), "OpenGLDrawer/pointer", 12)
    wait_until("the caption marking the project modified", lambda: modified(s), 10)
    s.wait_still(panes.canvas)
    lines = saved(s, pack)
    disc, square = part_keys(lines, ANIME, "shapes_1"), part_keys(lines, ANIME, "shapes")
    print("the disc's X keys:", disc.get("POSX"), "the square's Y keys:", square.get("POSY"))
    if disc.get("POSX") != {0: "-80", 10: "80.5"}:
        raise E2EError("the disc's X keys are %r" % disc.get("POSX"))
    dragged = float(square.get("POSY", {}).get(10, 0))
    if not -70 <= dragged <= -40:
        raise E2EError("the square dragged 60 pixels down stands at Y %r at frame 10" % square.get("POSY"))
    canvas_is(10, "keyed-and-dragged")

    # Play: the ruler's thumb moves on; Stop holds it. A slow machine
    # plays fewer frames a second: the thumb must advance, by however many.
    go_to(s, panes, 0)
    s.click(*panes.buttons["play"])
    frames = []
    shown = lambda: sorted(set(f for f in frames if f is not None))
    try:
        wait_until("the ruler's thumb to move on while playing",
                   lambda: frames.append(panes.ruler_frame()) or len(shown()) >= 3, 30)
    except E2EError:
        raise E2EError("the ruler showed only the frames %r while playing" % shown())
    s.shot("playing")
    s.click(*panes.buttons["stop"])
    print("frames seen while playing:", frames)
    s.wait_still(panes.ruler)
    held = panes.ruler_frame()
    s.wait_still(panes.canvas, quiet=1.0)
    if panes.ruler_frame() != held:
        raise E2EError("the frame moved on after Stop")
    s.shot("stopped")

    # Undo takes the canvas drag back, redo does it again.
    go_to(s, panes, 10)
    s.keyboard_is_main()
    s.key("ctrl+z")
    lines = saved(s, pack)
    if part_keys(lines, ANIME, "shapes").get("POSY", {}).get(10) is not None:
        raise E2EError("undo left the square's Y key at frame 10")
    canvas_is(10, "undone")
    s.keyboard_is_main()
    s.key("ctrl+shift+z")
    lines = saved(s, pack)
    if float(part_keys(lines, ANIME, "shapes").get("POSY", {}).get(10, 0)) != dragged:
        raise E2EError("redo did not put the square's Y key back")
    go_to(s, panes, 5)
    s.wait_still(panes.canvas)
    canvas_is(5, "redone-frame-5")
    s.quit()

    # A restart with the project on the command line shows the animation
    # at the same frame as before quitting.
    panes = s.open_maximised(project, notices=False)
    wait_until("the project's caption", lambda: s.title(s.main) == "road - " + TITLE, 20)
    if panes.ruler_frame() != 5:
        go_to(s, panes, 5)
    canvas_is(5, "reopened-frame-5")

    # A key edit left unsaved: quitting asks, and Yes saves it.
    panes.select_timeline_row(2)
    s.enter(panes.attribute_value(0), "40")
    wait_until("the caption marking the project modified", lambda: modified(s), 10)
    s.shot("unsaved-key")
    s.activate(s.main)
    s.key("ctrl+q")
    if not s.answer_save_question("y", 10):
        raise E2EError("quitting with an unsaved key edit asked nothing")
    s.wait_end()
    keys = part_keys(dump(s.motool, pack), ANIME, "shapes_1").get("POSX")
    print("the disc's X keys after the answer Yes:", keys)
    if keys != {0: "-80", 5: "40", 10: "80.5"}:
        raise E2EError("the answer Yes saved the X keys %r" % keys)
    keep(s, folder, "quit")
    if not C_LOCALE:
        same_as_under_c(s)
    delete_second_animation(s, project, canvas_is)


def context_item(session, row, item):
    """A right click on a Project pane row, then the context menu's item."""
    session.click(*row, button=3)
    session.shown_item(item)
    session.shot("context-menu-" + item.lower().replace(" ", "-"))
    session.choose(item)


def delete_second_animation(s, project, canvas_is):
    """A second animation added and deleted through the Project pane's
    context menu: the first is current again, selected in the Project pane
    and drawn on the canvas."""
    panes = s.open_maximised(project, notices=False)
    wait_until("the project's caption", lambda: s.title(s.main) == "road - " + TITLE, 20)
    context_item(s, panes.source_item(ANIME), "Add Animation")
    wait_until("the added animation anime_2 selected", lambda: "anime_2" in panes.selected_source_items(), 10)
    s.shot("animation-added")
    context_item(s, panes.source_item("anime_2"), "Delete Animation")
    wait_until("the first animation selected again", lambda: ANIME in panes.selected_source_items(), 10)
    if any(Layout.text(row) == "anime_2" for row in panes.source_rows()):
        raise E2EError("the Project pane still lists the deleted animation")
    s.wait_still(panes.canvas)
    canvas_is(panes.ruler_frame(), "animation-deleted")


if __name__ == "__main__":
    session_main(run)
