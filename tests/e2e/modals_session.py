"""Modal windows with a drop-down or a list, each opened the way a user
opens it, take the mouse and the keyboard (the opening's warnings close
with Escape first): the cell-map reference changer from the timeline
chart's right-click menu and from the Edit menu, the key optimiser from
the Edit menu, the colour picker from the Layout pane's tool strip (shown
while Shift+Space is held over the canvas), the Open panel of File >
Import by its key, the colour picker from the Cell Map pane's tool bar (its
hidden tools), and the sequence editor by a double click in the Project
pane. In each a drop-down opens, an item is picked or a check toggles, and
the window closes with Escape or with Cancel; every step changes the
screen as a user expects. In the changer from the Edit menu the grid takes
the arrow keys while it has the focus, and Tab and Shift+Tab leave it for
Cancel and come back, each way round; Space then presses Cancel. The
program then quits with ctrl+q."""

import os
import re
import sys
import time

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Rect, Session, add_document_copy, copy_project, copy_scene,
                          reference_grid_cells, selector_pack_box, session_main, wait_until)

CHANGER = "^Change Referenced Cellmap$"
CHANGER_SELECTED = "^Change Referenced Cellmap on selected region$"
OPTIMISER = "^Remove changeless keys$"
PICKER = "^Color picker$"
SEQUENCE_EDITOR = "^Sequence Editor$"
SEQUENCE_TYPES = ["Loop last item", "Keep last frame", "Loop all"]
# The colour picker's default colours lie this far apart.
SWATCH_PITCH = 32


def changed(before, after):
    return ImageChops.difference(before, after).getbbox() is not None


def lit(image):
    """The box around an image's lit pixels (icons on the dark pop-up)."""
    return image.convert("L").point(lambda v: 255 if v > 60 else 0).getbbox()


def offered(session, item):
    """The texts of the menu or list just shown that offers the item."""
    window, _ = session.shown_item(item)
    return [i["text"] for shown, items in session.popup_items(session.layout()) if shown == window for i in items]


def step(session, name, area, before, timeout=10):
    """Waits until the area shows a change after a step; keeps a picture of
    the step and returns the area's new image."""
    try:
        now = session.wait_pixels(name, area, lambda image: changed(before, image), timeout)
    except E2EError:
        session.shot(name + "-unchanged")
        raise E2EError("%s: the screen did not change" % name)
    session.shot(name)
    return now


def placed(session, pattern):
    """A window once shown and placed: the window manager frames and moves
    it a moment after it maps, and it draws itself then (a text caret
    blinks on: the window need not stand still). (window, its inside)."""
    window = session.wait_window(pattern, 10)
    last, steady = None, 0
    for _ in range(100):
        rect = session.geometry(window)
        steady = steady + 1 if last and rect.box() == last.box() else 0
        if steady >= 3:
            break
        last = rect
        time.sleep(0.1)
    time.sleep(0.3)
    print("%s at %r" % (pattern, last))
    return window, last


def drop_down(session, pattern, cell, item):
    """A drop-down of a dialog (a grid cell's) opens, takes a click on the
    item (the box shows it) and closes; opened again, Escape closes it and
    leaves the dialog."""
    box = Layout.rect(cell).centre()
    field = Rect(box[0] - 70, box[1] - 9, 120, 18)
    below = Rect(box[0] - 70, box[1] + 12, 160, 50)
    shown, closed = session.grab(field), session.grab(below)
    known = set(session.popups())
    session.click(*box)
    opened = step(session, "drop-down-open", below, closed)
    wait_until("the drop-down's list window", lambda: set(session.popups()) - known, 10)
    session.choose(item)
    step(session, "item-picked", field, shown)
    # The list's own window goes; the grid below may re-lay its columns for
    # the picked text, so the area need not read as before.
    wait_until("the drop-down to close", lambda: set(session.popups()) <= known, 10)
    closed = session.grab(below)
    session.click(*box)
    step(session, "drop-down-open-again", below, closed)
    # The grid's re-lay may be the change seen: Escape goes to the list
    # once its window shows, and closes it.
    wait_until("the drop-down's list window again", lambda: set(session.popups()) - known, 10)
    opened = session.grab(below)
    session.key("Escape")
    step(session, "drop-down-escaped", below, opened)
    wait_until("the drop-down to close on Escape", lambda: set(session.popups()) <= known, 10)
    if not session.windows(pattern):
        raise E2EError("Escape in the drop-down closed its dialog too")


def the_grid(entry):
    return entry["class"] == "TGrid"


def grid_rows(layout):
    """The rows the changer's grid has selected (one at most)."""
    cells = reference_grid_cells(layout) or []
    return [row for row, c in enumerate(cells[::2]) if c.get("selected")]


def tab_through_the_grid(session, window):
    """Tab and Shift+Tab leave the changer's grid, from the cell whose
    drop-down was open too, round to Cancel and back, each way; the keys go
    with the focus: the grid's row moves by an arrow while the grid has the
    focus, and Space on Cancel closes the window."""
    cancel = "ObjectSelector.CancelButton"
    session.tab_to(the_grid, "Tab", window)
    session.shot("grid-focused")
    for key, back in (("Tab", "shift+Tab"), ("shift+Tab", "Tab")):
        session.tab_to(cancel, key, window)
        session.shot("cancel-by-" + key.lower().replace("+", "-"))
        session.tab_to(the_grid, back, window)
        session.shot("grid-by-" + back.lower().replace("+", "-"))
        rows = session.wait_layout("the grid's selected row", grid_rows)
        session.key("Down" if rows == [0] else "Up")
        session.wait_layout("the grid's row moved by the arrow", lambda layout: grid_rows(layout) not in ([], rows))
    session.tab_to(cancel, "Tab", window)
    session.key("space")
    session.wait_gone(CHANGER, 10)
    session.shot("closed-by-space-on-cancel")


def close(session, pattern, point=None):
    """Closes a dialog with a click on its button at the point, or Escape."""
    if point:
        session.click(*point)
    else:
        session.key("Escape")
    session.wait_gone(pattern, 10)
    session.shot("closed-" + pattern.strip("^$").replace(" ", "-").lower())


def escape_reports(session):
    """The opening's two warnings, the summary of what it logged and then
    the notice of deprecated features (one window shows both), each close
    with Escape, whatever button has the focus."""
    for which in ("log-summary", "conversion-notice"):
        _, inside = placed(session, "^Warning$")
        shown = session.grab(inside)
        session.shot("warning-" + which)
        session.key("Escape")
        wait_until("Escape to close the " + which,
                   lambda: not session.windows("^Warning$") or changed(shown, session.grab(inside)), 10)
    session.wait_gone("^Warning$", 10)


def other_map(cells):
    """A map the changer grid's first row does not change to now (the
    cells of the grid: a row's name, then the map it changes to)."""
    return next(c["name"] for c in cells[3::2] if c["name"] != cells[1]["name"])


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("modals", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project = scene.project
        # A second cell map of the scene's image, "other": the changer's
        # drop-downs then offer two destinations.
        add_document_copy(project, scene.cell_map, "other")
        panes = s.open_maximised(project, reports=lambda: escape_reports(s))

        # The timeline chart's right-click menu on a key: Change Cell Map
        # Reference of Selection, a drop-down per cell map; closed with
        # Escape, then with Cancel.
        key = (panes.frame_rect(0).centre()[0], panes.timeline_part("turn")[1])   # the key of "turn" at frame 0
        for by_escape in (True, False):
            s.click(*key)
            s.click(*key, button=3)
            s.choose("Change Cell Map Reference of Selection")
            placed(s, CHANGER_SELECTED)
            cells = s.placed_entry("the changer's grid", reference_grid_cells)
            s.shot("changer-from-chart")
            drop_down(s, CHANGER_SELECTED, cells[1], other_map(cells))   # the first map's Change To
            if by_escape:
                s.key("Escape")   # the grid's cell leaves its editing first
            close(s, CHANGER_SELECTED, None if by_escape else
                  s.control("CellmapReferenceChangerForm.CancelButton").centre())

        # Edit > Animation > Change Cell Map Reference: the animation
        # selector's tree of animations beside the changer's drop-downs.
        s.keyboard_is_main()
        s.menu_choose("Edit", "Animation", "Change Cell Map Reference")
        selector, _ = placed(s, CHANGER)
        s.shot("changer-from-menu")
        box = Layout.rect(s.placed_entry("the scene pack's row",
                                         lambda layout: selector_pack_box(layout, "anime/scene.moae")))
        around = Rect(box.x - 4, box.y - 4, box.w + 8, box.h + 8)
        before = s.grab(around)
        s.click(*box.centre())   # the scene pack's check box
        step(s, "animation-checked", around, before)
        cells = s.placed_entry("the changer's grid", reference_grid_cells)
        drop_down(s, CHANGER, cells[1], other_map(cells))
        tab_through_the_grid(s, selector)

        # Edit > Animation > Optimize Keys: a check in the list of kinds.
        s.keyboard_is_main()
        s.menu_choose("Edit", "Animation", "Optimize Keys")
        _, inside = placed(s, OPTIMISER)
        s.shot("optimiser")
        kinds = Rect(inside.x + inside.w - 260, inside.y + 40, 250, 120)
        before = s.grab(kinds)
        s.click(kinds.x + 12, kinds.y + 29)   # the second kind's check box
        step(s, "kind-unchecked", kinds, before)
        close(s, OPTIMISER)

        # The Layout pane's tool pop-up: held Shift+Space over the canvas
        # shows the tool bar's buttons around the pointer; the last one opens
        # the background colour picker, and the pop-up goes.
        s.keyboard_is_main()
        s.click(panes.canvas.x + 40, panes.canvas.y + panes.canvas.h - 40)
        at = (panes.canvas.x + 120, panes.canvas.y + 120)
        s.move(*at)
        s.run(["xdotool", "keydown", "shift", "keydown", "space"])
        try:
            # Its buttons are copies, listed by the commands they stand for:
            # the last one is the background colour's, clicked once it shows.
            strip = Layout.rect(s.placed_entry("the tool pop-up",
                                               lambda layout: layout.find("LayoutToolPopup.FlowLayout1")))
            button = Layout.rect(s.placed_entry("the tool pop-up's background colour button", lambda layout: next(
                (i for i in layout.items("LayoutToolPopup.FlowLayout1") if i["name"] == "LoChangeBGColor"), None)))
            shown = wait_until("the tool pop-up's buttons", lambda: (
                lambda image: image if lit(image) else None)(s.grab(strip)), 10)
            wait_until("the background colour button drawn", lambda: lit(s.grab(button)), 10)
            s.shot("tool-strip")
            s.click(*button.centre())
            _, inside = placed(s, PICKER)
        finally:
            s.run(["xdotool", "keyup", "space", "keyup", "shift"])
        if not changed(shown, s.grab(strip)):
            raise E2EError("the tool pop-up stayed up under the colour picker")
        spot = Rect(panes.canvas.x + 30, panes.canvas.y + panes.canvas.h - 30, 4, 4)
        # The red one of the default colours, first of their second row (the
        # rows above them shrink with the channels the picker shows).
        s.click(inside.x + 25, inside.y + inside.h - 26)
        # Around the canvas frame the view shows the background colour dimmed.
        wait_until("the canvas's background in red", lambda: (lambda p: p[0] > p[1] + 40 and p[0] > p[2] + 40)(
            s.grab(spot).getpixel((1, 1))), 10)
        s.shot("background-red")
        channels = Rect(inside.x, inside.y + 215, inside.w, 80)
        before = s.grab(channels)
        s.click(inside.x + 110, inside.y + 106)   # inside the gradient
        step(s, "gradient-picked", channels, before)
        picked = s.grab(spot).getpixel((1, 1))
        close(s, PICKER)
        if s.grab(spot).getpixel((1, 1)) != picked:
            raise E2EError("the colour picked went after Escape")

        # File > Import by its key: after the notice, the Open panel; its
        # drop-down of file kinds opens and closes, then Escape closes it.
        s.command_key("ctrl+i", "^Warning$")
        s.answer("^Warning$", "y")
        _, inside = placed(s, "^Open$")
        s.shot("open-panel")
        kinds = (inside.x + inside.w // 2, inside.y + inside.h - 22)
        below = Rect(inside.x, inside.y + inside.h - 40, inside.w, 120)
        closed = s.grab(below)
        s.click(*kinds)
        opened = step(s, "file-kinds-open", below, closed)
        s.key("Escape")
        step(s, "file-kinds-closed", below, opened)
        close(s, "^Open$")

        # The Cell Map pane's tool bar, too narrow for its buttons: the
        # press on its button of hidden tools opens them as a menu, whose
        # background colour item opens the colour picker; a swatch colours
        # what the image leaves uncovered.
        s.keyboard_is_main()
        image = s.control("SourceObjectFloating.CellMapBack")
        bare = s.grab(image)
        hidden = max(s.layout().find_all("MOSourceObjectTitle/@SourceObject"), key=lambda c: c["rect"][1])
        s.click(*Layout.rect(hidden).centre())
        s.shown_item("Background Color")
        s.shot("cell-map-tools")
        s.choose("Background Color")
        _, inside = placed(s, PICKER)
        s.shot("picker-from-tool-bar")
        s.click(inside.x + 25 + 2 * SWATCH_PITCH, inside.y + inside.h - 26)   # blue, third of the second row
        blue = lambda picture: sum(1 for r, g, b in picture.convert("RGB").getdata() if b > r + 100 and b > g + 100)
        # Waited for as it shows: a slow program may repaint the view before
        # the colour reaches it.
        blue_before = blue(bare)
        try:
            s.wait_pixels("the cell map's background to turn blue", image, lambda now: blue(now) > blue_before, 10)
        except E2EError:
            s.shot("cell-map-not-blue")
            raise E2EError("the cell map's background did not turn blue")
        s.shot("cell-map-blue")
        close(s, PICKER)

        s.quit_discarding()

    # A double click in the Project pane: the sequence editor and its
    # drop-down of playback types, closed with Escape, then with Cancel.
    with Session("modals-double-click", args.program, args.source, args.artifacts) as s:
        panes = s.open_maximised(copy_project(os.path.join(data, "project", "hero"), s.work))
        for by_escape in (True, False):
            s.double_click(*panes.source_item("(0) - intro"))
            _, inside = placed(s, SEQUENCE_EDITOR)
            s.shot("sequence-editor")
            box = s.control("SequenceEditorDialog.ComboBoxType")
            shown = s.layout().find("SequenceEditorDialog.ComboBoxType").get("text")
            before = s.before_popup()
            s.click(*box.centre())
            picked = SEQUENCE_TYPES[1 if by_escape else 2]
            types = offered(s, picked)
            if types != SEQUENCE_TYPES:
                raise E2EError("the playback types offered are %r, not %r" % (types, SEQUENCE_TYPES))
            s.shot("sequence-types-open")
            s.choose(picked)
            s.wait_layout("the picked type", lambda layout: layout.find(
                "SequenceEditorDialog.ComboBoxType").get("text") not in (None, shown))
            wait_until("the types to close", lambda: not [w for w in s.popups() if w not in before.windows], 10)
            s.shot("sequence-type-picked")
            before = s.before_popup()
            s.click(*box.centre())
            s.shown_item(SEQUENCE_TYPES[0])
            s.key("Escape")
            wait_until("Escape to close the types", lambda: not [w for w in s.popups() if w not in before.windows], 10)
            if not s.windows(SEQUENCE_EDITOR):
                raise E2EError("Escape in the drop-down closed the sequence editor too")
            s.shot("sequence-types-escaped")
            close(s, SEQUENCE_EDITOR, None if by_escape else s.control("SequenceEditorDialog.ButtonCancel").centre())
        s.quit()


if __name__ == "__main__":
    session_main(run)
