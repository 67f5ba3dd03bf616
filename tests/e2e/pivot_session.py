"""The cell editor in the running program: the Cell List's context menu on
the cell "c" of body.moce gives Edit Cell, which shows c with its pivot in
pixels; a pixel typed and left by Tab moves the pivot, Tab goes on to the
presets and Return presses the first; the centre preset moves the pivot
there, closing the window marks the project modified, and the saved cell
map holds the pivot 0 0 for c.
Then App > About shows the version with the build number; Escape closes
it, and OK the next one."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, TITLE, copy_project, dump, session_main, wait_until

EDITOR = "^Edit Cell$"
ABOUT = "^About Velqar Motiloom$"
CELL_MAP = "body.moce - (sheet.png)"


def cell_pivot(lines, name):
    """The saved pivot of the named cell in a dumped cell map."""
    for key, value in lines.items():
        found = re.fullmatch(r"(.*/cell\[\d+\])/name\[0\]", key)
        if found and value == name:
            return lines.get(found.group(1) + "/pivot[0]")
    raise E2EError("the cell map holds no cell %s" % name)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("pivot", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        cellmap = os.path.join(os.path.dirname(project), "cellmaps", "body.moce")
        panes = s.open_maximised(project)
        panes.select_source_item(CELL_MAP)
        wait_until("body.moce's cells in the Cell List",
                   lambda: [r["name"] for r in panes.cell_rows()] == ["c", "a", "b"], 10)
        s.shot("cells-listed")

        # A right click on c, then Edit Cell.
        s.click(*panes.item(panes.CELLS, "c").centre(), button=3)
        s.choose("Edit Cell")
        editor = s.wait_window(EDITOR, 15)
        s.wait_text("CellPivotEditor.CellNameEdit", "c")
        # c is 30 x 40 with the pivot (0.25, -0.5): X round(22.5), Y 40 - round(0).
        s.wait_text("CellPivotEditor.PivotPixelEditX", "23")
        s.wait_text("CellPivotEditor.PivotPixelEditY", "40")
        s.shot("editor-shows-c")

        # The keyboard: x 0 typed into the pixel field and Tab, and the
        # pivot follows (no click elsewhere) with the focus on the Y field;
        # one more Tab reaches the first preset, and Return presses it (Space
        # is the main window's play key in this window, which runs beside it).
        focused = lambda name: lambda layout: (lambda c: c and c.get("focused"))(
            layout.find("CellPivotEditor." + name))
        s.type_into(s.control("CellPivotEditor.PivotPixelEditX").centre(), "0")
        s.key("Tab")
        s.wait_layout("Tab to move on to the Y field", focused("PivotPixelEditY"))
        s.wait_text("CellPivotEditor.PositionText", "-0.5000, -0.5000")
        s.shot("typed-x-left-by-tab")
        s.key("Tab")
        s.wait_layout("Tab to reach the first preset", focused("PivotButton0"))
        s.key("Return")
        s.wait_text("CellPivotEditor.PositionText", "-0.5000, 0.5000")
        s.wait_text("CellPivotEditor.PivotPixelEditY", "0")
        s.shot("first-preset-by-return")

        # The centre preset, then the window's close box.
        s.click_control("CellPivotEditor.PivotButton4")
        s.wait_text("CellPivotEditor.PivotPixelEditX", "15")
        s.wait_text("CellPivotEditor.PivotPixelEditY", "20")
        s.wait_text("CellPivotEditor.PositionText", "0.0000, 0.0000")
        s.shot("centre-preset")
        s.close_window(editor)
        s.wait_gone(EDITOR, 10)
        wait_until("the modified mark in the caption", lambda: s.title(s.main).startswith("* "), 10)
        s.shot("closed-modified")

        # App > About: the version with the build number; Escape closes it,
        # and a second one closes with OK.
        for way in ("Escape", "OK"):
            s.menu_choose("Motiloom", "About Velqar Motiloom")
            s.wait_window(ABOUT, 15)
            version = s.wait_layout("the about box's version",
                                    lambda layout: (lambda c: c and Layout.text(c))(
                                        layout.find("AboutForm.VersionEdit")), 10)
            if not re.fullmatch(r"Version : \d+\.\d+\.\d+\.1133", version):
                raise E2EError("the about box shows %r" % version)
            s.shot("about-" + way.lower())
            if way == "Escape":
                s.key("Escape")
            else:
                s.click_control("AboutForm.Button1")
            s.wait_gone(ABOUT, 10)
        s.shot("about-closed")

        s.save_all()
        pivot = cell_pivot(dump(args.motool, cellmap), "c")
        print("c's saved pivot:", pivot)
        if pivot.split() != ["0", "0"]:
            raise E2EError("c's saved pivot is %r, not 0 0" % pivot)
        saved = dump(args.motool, project)
        if not any("body.moce" in k or "body.moce" in v for k, v in saved.items()):
            raise E2EError("the project names no body.moce")
        s.quit()


if __name__ == "__main__":
    session_main(run)
