"""The project optimiser in the running program: Velqar Labs > Optimize
Project asks first, then opens the "Optimize Cell Map" window; the copy's
project file typed in as input and a project in another folder as output,
Convert writes the optimised copy and the result message counts it. The
input folder is byte for byte what it was; the output's cell map is the
used cells packed into one sheet named after the project, every CELL key
names a cell of it that holds, in the sheet PNG (read by Pillow, checked
by pngcheck), the source cell's pixels; and the output project, opened,
draws "Turn" as `motool render` draws the input."""

import os
import re
import subprocess
import sys

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Session, check_canvas, copy_scene, documents, dump, grid_off,
                          part_keys, session_main, wait_until)

TITLE = "^Optimize Cell Map$"


def cells_of(lines):
    """{name: (x, y, w, h)} of a dumped cell map."""
    cells = {}
    for k, name in lines.items():
        m = re.fullmatch(r"(.*/cells\[0\]/cell\[\d+\])/name\[0\]", k)
        if m:
            x, y = (int(v) for v in lines[m.group(1) + "/pos[0]"].split())
            w, h = (int(v) for v in lines[m.group(1) + "/size[0]"].split())
            cells[name] = (x, y, w, h)
    return cells


def listed(lines, element):
    return [v for k, v in sorted(lines.items()) if re.fullmatch(r".*/%s\[0\]/value\[\d+\]" % element, k)]


def run(args):
    with Session("optimise", args.program, args.source, args.artifacts) as s:
        s.motool = args.motool
        scene = copy_scene(s)
        project, folder = scene.project, scene.folder
        output = os.path.join(s.work, "optimized", "scene", "scene.mopj")
        before = documents(folder)
        s.open_maximised(project)
        s.shot("opened")

        # Velqar Labs > Optimize Project.
        s.menu("Velqar Labs")
        s.shown_item("Optimize Project")
        s.shot("labs-menu")
        s.choose("Optimize Project")
        s.shot("notice")
        s.answer("^Confirmation$", "Return")
        dialog = s.wait_window(TITLE, 10)
        place = s.geometry(dialog)
        if (place.w, place.h) != (640, 320):
            raise E2EError("the Optimize Cell Map window is %dx%d" % (place.w, place.h))
        s.wait_text("ButtonOK", "Convert")
        s.wait_text("ComboBoxLimitSize", "4096")
        s.shot("dialog")
        # A smaller sheet limit from its drop-down, by the mouse and the keys.
        s.click_control("ComboBoxLimitSize")
        s.shown_item("1024")
        s.shot("sizes")
        s.choose("1024", keys=True)
        s.wait_text("ComboBoxLimitSize", "1024")

        for box, path in (("TextBoxInput", project), ("TextBoxOutput", output)):
            s.click_control(box)
            s.key("ctrl+a")
            s.type(path)
            s.wait_text(box, path)
        s.shot("paths-typed")
        s.click_control("ButtonOK")
        s.wait_gone(TITLE, 30)

        # The run's log first (a warning when it warned): nothing may have
        # failed.
        summary_box = s.wait_window("^(Warning|Information)$", 60)
        summary = s.wait_layout("the log summary", lambda layout: [
            Layout.text(c) for c in layout.controls if re.search(r"\[(INF|WRN|ERR)\]", c.get("text", ""))], 10)
        s.shot("log-summary")
        if any("[ERR]" in text for text in summary):
            raise E2EError("the run logged errors: %s" % summary)
        s.activate(summary_box)
        s.key("Return")
        # The result: one project optimised, none failed.
        texts = s.wait_layout("the result message", lambda layout: [
            Layout.text(c) for c in layout.controls if "Success:" in c.get("text", "")], 60)
        s.shot("result")
        shown = " ".join(texts)
        if not re.search(r"Success: 1 Failure: 0\b", shown):
            raise E2EError("the result message says %r" % shown)
        s.answer("^Information$", "Return")
        s.shot("answered")

        if documents(folder) != before:
            raise E2EError("the input project's folder changed")
        out_folder = os.path.dirname(output)
        # The output project opens with all its documents: its dump prints
        # the project and then each document it read.
        whole = subprocess.run([args.motool, "dump", output], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True)
        if whole.returncode != 0:
            raise E2EError("motool dump of the output project failed: " + whole.stdout)
        head = whole.stdout.split("</MotiloomProject>")[0]
        maps = re.findall(r"<value>([^<]*)</value>", head.split("<cellmapNames>")[1].split("</cellmapNames>")[0])
        opened = re.findall(r"^== cell map (.+)$", whole.stdout, re.M)
        if maps != ["scene_0.moce"] or opened != ["scene_0.moce"]:
            raise E2EError("the output project lists the cell maps %r and opens %r" % (maps, opened))
        sheet_map = dump(args.motool, os.path.join(out_folder, "cellmaps", "scene_0.moce"))
        packed = cells_of(sheet_map)
        source = cells_of(dump(args.motool, os.path.join(folder, "cellmaps", "scene.moce")))
        image = os.path.join(out_folder, "images", "scene_0.png")
        check = subprocess.run(["pngcheck", image], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if check.returncode != 0:
            raise E2EError("pngcheck: " + check.stdout)
        sheet = Image.open(image).convert("RGBA")
        original = Image.open(os.path.join(folder, "images", "scene.png")).convert("RGBA")
        pack = dump(args.motool, os.path.join(out_folder, "anime", "scene.moae"))
        if listed(pack, "cellmapNames") != ["scene_0.moce"]:
            raise E2EError("the output pack names the cell maps %r" % listed(pack, "cellmapNames"))
        keyed = set()
        for anime in ("Setup", "Turn"):
            for part in ("turn", "mirror", "glow"):
                for frame, cell in part_keys(pack, anime, part).get("CELL", {}).items():
                    keyed.add(cell)
        if not keyed:
            raise E2EError("the output pack keys no cell")
        for cell in sorted(keyed):
            m = re.fullmatch(r"(.+)\[scene\]", cell or "")
            if not m or cell not in packed or m.group(1) not in source:
                raise E2EError("a CELL key names %r, not a cell of the new map %r" % (cell, sorted(packed)))
            x, y, w, h = packed[cell]
            sx, sy, sw, sh = source[m.group(1)]
            got = sheet.crop((x, y, x + w, y + h))
            want = original.crop((sx, sy, sx + sw, sy + sh))
            if (w, h) != (sw, sh) or ImageChops.difference(got, want).getbbox():
                got.save(os.path.join(s.shots, "cell-%s.png" % m.group(1)))
                raise E2EError("%s at (%d, %d) in the sheet is not the source cell's pixels" % (cell, x, y))
            print("%s at (%d, %d) %dx%d holds the source cell's pixels" % (cell, x, y, w, h))
        # Opening mended the fixture a little in memory: not saved.
        s.quit_discarding()

        # The optimised project draws as the input does.
        panes = s.open_maximised(output)
        grid_off(s, panes)
        s.click(*panes.ruler_point(5))
        wait_until("the ruler at frame 5", lambda: panes.ruler_frame() == 5, 10)
        s.wait_still(panes.canvas)
        check_canvas(s, panes.canvas, project, "Turn", 5, (128, 96), "optimised-frame5")
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
