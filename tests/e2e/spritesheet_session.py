"""Sprite sheets in the running program: Animation > Make Sprite Sheet opens
the "Make Sprite Sheet" window on the animation shown. The texture size is
chosen from its drop-downs by the keys, each list opening on the size
shown (Down takes the width below 1024, Up the height above it; the sheet
and its table are that size). Preview packs the rendered frames and shows
the sheet, an output folder typed in (made when asked) and Output write
the sheet's PNG with its property list and ask the file browser to show
the folder. Every frame cut from the sheet is the frame as `motool render-files`
draws it with its alpha; the project and its pack, saved before,
are the same afterwards: a sheet stores nothing in the documents."""

import os
import plistlib
import re
import subprocess
import sys

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, dump, fake_opener, session_main, wait_until

TITLE = "^Make Sprite Sheet$"
NAME = "sheet_scene_scene_Turn"


def numbers(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


def step_size(s, control, key, text):
    """Opens a size's drop-down with a click: its list marks the size shown
    (1024), and the arrow key then Return take the size next to it."""
    s.click_control(control)
    window, _ = s.shown_item("1024")
    s.wait_layout("the list to open on 1024", lambda layout: s.marked_text(window, layout) == "1024")
    s.shot("list-" + control)
    s.key(key)
    s.wait_layout("%s to mark %s" % (key, text), lambda layout: s.marked_text(window, layout) == text)
    s.key("Return")
    s.wait_text(control, text)


def run(args):
    with Session("spritesheet", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        opened = fake_opener(s.work)
        output = os.path.join(s.work, "sheets")
        s.open_maximised(project)
        s.shot("opened")
        # Its opening mends the fixture a little: saved first.
        s.save_all()
        before = (dump(args.motool, project), dump(args.motool, pack))

        # Animation > Make Sprite Sheet.
        s.menu("Animation")
        s.shown_item("Make Sprite Sheet")
        s.shot("animation-menu")
        s.choose("Make Sprite Sheet")
        dialog = s.wait_window(TITLE, 10)
        place = s.geometry(dialog)
        if (place.w, place.h) != (1014, 664):
            raise E2EError("the Make Sprite Sheet window is %dx%d" % (place.w, place.h))
        s.wait_text("_TextureWidth", "1024")
        s.shot("dialog")

        step_size(s, "_TextureWidth", "Down", "2048")
        step_size(s, "_TextureHeight", "Up", "512")
        s.shot("size-chosen")
        s.click_control("BtnApply")
        s.wait_layout("the job to start", lambda layout: layout.find("BtnApply").get("disabled"), 10)
        s.wait_layout("the job to end", lambda layout: not layout.find("BtnApply").get("disabled"), 60)
        # The preview shows the sheet at 100 %: 2048 x 512 of frames over the checker.
        entry = s.layout().find("ImageArea")
        whole, area = Layout.rect(entry, "rect"), Layout.rect(entry)
        if (whole.w, whole.h) != (2048, 512):
            raise E2EError("the sheet is shown at %dx%d" % (whole.w, whole.h))
        shown = s.wait_pixels("the packed sheet in the preview", area,
                              lambda image: sum(1 for r, g, b in image.getdata() if max(r, g, b) - min(r, g, b) > 80)
                              > 2000, 10)
        shown.save(os.path.join(s.shots, "preview-sheet.png"))
        s.shot("previewed")

        s.click_control("outFilepath")
        s.key("ctrl+a")
        s.type(output)
        s.wait_text("outFilepath", output)
        s.click_control("Button3")
        s.answer("^Warning$", "y")   # make the folder
        wait_until("the sheet's files", lambda: os.path.isdir(output) and len(os.listdir(output)) == 2, 60)
        s.wait_layout("the job to end", lambda layout: not layout.find("Button3").get("disabled"), 60)
        s.shot("written")
        files = sorted(os.listdir(output))
        if files != [NAME + ".plist", NAME + ".png"]:
            raise E2EError("the folder holds %s" % files)
        wait_until("the folder shown in the file browser", lambda: os.path.exists(opened), 10)
        with open(opened) as f:
            targets = f.read().split()
        if targets != [output]:
            raise E2EError("the file browser was asked for %s" % targets)

        # Every frame in the sheet where its table says, as motool renders
        # it with its alpha (a render over a background would differ where
        # a part blends additively with what lies under it).
        reference = os.path.join(s.work, "reference")
        result = subprocess.run([args.motool, "render-files", project, "Turn", reference, "PNGs"],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                env=dict(os.environ, MOTILOOM_GL="egl"))
        if result.returncode != 0:
            raise E2EError("motool render-files failed: " + result.stdout)
        sheet = Image.open(os.path.join(output, NAME + ".png")).convert("RGBA")
        with open(os.path.join(output, NAME + ".plist"), "rb") as f:
            table = plistlib.load(f)
        keys = sorted(table["frames"])
        if keys != ["frame%03d" % i for i in range(11)] or table["metadata"]["size"] != "{2048,512}":
            raise E2EError("the table lists %s on %s" % (keys, table["metadata"]["size"]))
        for i, key in enumerate(keys):
            frame = table["frames"][key]
            x, y, w, h = numbers(frame["frame"])
            ox, oy = numbers(frame["offset"])
            sw, sh = numbers(frame["sourceSize"])
            tx, ty = ox + int((sw - w) / 2), int((sh - h) / 2) - oy
            m = (sw - 128) // 2
            want = Image.open(os.path.join(reference, "scene_Turn_%04d.png" % i)).convert("RGBA")
            want = want.crop((tx - m, ty - m, tx - m + w, ty - m + h))
            got = sheet.crop((x, y, x + w, y + h))
            worst = max(hi for lo, hi in ImageChops.difference(got, want).getextrema())
            print("%s at (%d, %d) %dx%d: at most %d off the frame motool renders" % (key, x, y, w, h, worst))
            if worst > 2:
                got.save(os.path.join(s.shots, "cell-%s.png" % key))
                want.save(os.path.join(s.shots, "want-%s.png" % key))
                raise E2EError("%s differs from motool's frame by up to %d" % (key, worst))

        s.click_control("Button2")
        s.wait_gone(TITLE, 10)
        s.shot("closed")
        if s.title(s.main).startswith("* "):
            raise E2EError("making a sheet marked the project modified")
        after = (dump(args.motool, project), dump(args.motool, pack))
        if after != before:
            raise E2EError("the saved project or pack changed")
        s.quit()


if __name__ == "__main__":
    session_main(run)
