"""Rendering to files in the running program: Animation > Render Animations
opens the Rendering dialog on the animation shown; an output folder typed
in, Animated GIF chosen and Output pressed render the animation, the
dialog closes and the file browser is asked about a second later to show
the folder. The GIF holds every frame as `motool render` draws it over the
dialog's background colour, its page stands beside it, and the project,
saved with Save All, keeps the folder and the kind for the next render;
the caption marks the project modified until then. A PNG sequence then
rendered the same way writes a file for every frame beside its page, each
holding the pixels `motool render` draws, as Pillow, ffmpeg (ffprobe)
and `motool decode` read them alike. After a restart, with
preferences whose default settings are GIF with alpha (no click makes
them), Restore from Default shows the alpha box checked and greyed, and
the GIF rendered is again drawn over the background colour. After another,
with project settings that widen the rendered area, the dialog opened,
closed by Escape and opened again renders the canvas with the expansions.
Last, an AVI rendered into a disk that fills up (a tmpfs of 200 KiB, where
one can be mounted) ends in the message that names the movie that could
not be written; the dialog stays open, and the folder holds the earlier
movie of that name as it was and nothing of the failed render. A PNG
sequence of large frames aborted once three are written ends after one more
frame, and its page plays the frames written."""

import os
import re
import subprocess
import sys
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Session, copy_scene, fake_opener, render_reference, session_main,
                          wait_until)

# The dialog's controls: the output folder, Animated GIF, PNG sequence,
# Output, the alpha box and Restore from Default.
OUTPUT_FOLDER, ANIMATED_GIF, PNG_SEQUENCE, OUTPUT_BUTTON = "outFilepath", "rbOutGIF", "rbOutPngs", "BtnOK"
AVI = "rbOutAVI"
# Abort, the pixel size and whether it keeps the canvas's aspect.
STOP_BUTTON, PIXEL_WIDTH, PIXEL_HEIGHT, KEEP_ASPECT = "BtnStop", "NumberBox1", "NumberBox2", "CheckBox1"
ALPHA, RESTORE = "ChkAddAlpha", "BtnRestoreFromDefault"
BACKGROUND = (96, 96, 96)   # the rendering background of a new project


def run(args):
    with Session("render", args.program, args.source, args.artifacts) as s:
        project = copy_scene(s).project
        opened = fake_opener(s.work)
        output = os.path.join(s.work, "renders")
        s.open_maximised(project)
        s.shot("opened")
        # Its opening mends the fixture a little: saved first, the caption
        # shows no change until the render.
        s.save_all()

        open_dialog(s)
        # The dialog fills its fields as it shows: the folder is typed over
        # the one it proposes.
        s.wait_layout("the proposed output folder", lambda layout: (
            lambda field: field and Layout.text(field))(layout.find(OUTPUT_FOLDER)))
        render_gif(s, args, project, output, opened, "")
        # The project took the dialog's settings: its caption says so.
        wait_until("the caption marking the project modified", lambda: s.title(s.main).startswith("* "), 10)

        # Saved, the project keeps the dialog's folder and kind.
        s.save_all()
        read = lambda: open(project, encoding="utf-8").read()
        if "<outputType>GIF</outputType>" not in read():
            raise E2EError("the saved project does not keep the kind")
        settings = re.search(r"<renderingSettings>.*?</renderingSettings>", read(), re.S).group(0)
        if "<outputFolder>%s</outputFolder>" % output not in settings:
            raise E2EError("the saved rendering settings are %s" % settings)
        s.shot("saved")

        open_dialog(s, "png-")
        render_pngs(s, args, project, os.path.join(s.work, "sequence"), opened)
        s.save_all()
        s.quit()

        # Default settings of GIF with alpha, as only the preferences file
        # holds them: restored, the alpha box stays checked, and greyed.
        preferences = os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop")
        with open(preferences, encoding="utf-8") as f:
            text = f.read()
        defaults = re.search(r"<renderingSettings>.*?</renderingSettings>", text, re.S)
        gif = re.sub(r"<outputType>[^<]*</outputType>", "<outputType>GIF</outputType>", defaults.group(0))
        gif = re.sub(r"<addAlphaChanel>[^<]*</addAlphaChanel>", "<addAlphaChanel>1</addAlphaChanel>", gif)
        with open(preferences, "w", encoding="utf-8") as f:
            f.write(text[:defaults.start()] + gif + text[defaults.end():])
        s.open_maximised(project)
        open_dialog(s, "restored-")
        s.click_control(RESTORE)
        s.wait_layout("GIF restored with the alpha box checked and greyed", lambda layout: (
            lambda kind, alpha: kind and kind.get("checked") and alpha and alpha.get("checked") and
            alpha.get("disabled"))(layout.find(ANIMATED_GIF), layout.find(ALPHA)))
        s.shot("defaults-restored")
        render_gif(s, args, project, os.path.join(s.work, "restored"), opened, "restored-")
        s.quit_discarding()

        # Settings that widen the rendered area 10 up and 20 left: the
        # dialog closed by Escape and opened again, when its boxes show the
        # expansions already, renders the canvas with them.
        with open(project, encoding="utf-8") as f:
            text = f.read()
        kept = re.search(r"<renderingSettings>.*?</renderingSettings>", text, re.S)
        grown = kept.group(0)
        for side, pixels in ((0, 10), (2, 20)):
            tag = "imageSizeExpansion%d" % side
            grown, found = re.subn(r"<%s>[^<]*</%s>" % (tag, tag), "<%s>%d</%s>" % (tag, pixels, tag), grown)
            if found != 1:
                raise E2EError("the saved rendering settings hold no %s: %s" % (tag, kept.group(0)))
        with open(project, "w", encoding="utf-8") as f:
            f.write(text[:kept.start()] + grown + text[kept.end():])
        s.open_maximised(project)
        open_dialog(s, "expanded-")
        s.key("Escape")
        wait_until("no window ^Rendering$ after Escape", lambda: not s.windows("^Rendering$"), 10)
        open_dialog(s, "expanded-again-")
        gif = output_gif(s, os.path.join(s.work, "expanded"), opened, "expanded-")
        movie = Image.open(gif)
        print("the GIF of the second opening: %d frames of %s" % (movie.n_frames, movie.size))
        if movie.n_frames != 11 or movie.size != (148, 106):
            raise E2EError("the GIF has %d frames of %s, not 11 of 148 x 106" % (movie.n_frames, movie.size))
        render_into_full_disk(s, os.path.join(s.work, "full"))
        abort_pngs(s, os.path.join(s.work, "aborted"), opened)
        s.quit_discarding()


def open_dialog(s, shots=""):
    """Animation > Render Animations: the Rendering dialog at its size."""
    titles = s.menu_titles(8)
    if len(titles) != 8:
        raise E2EError("the menu bar shows %d titles, not 8" % len(titles))
    s.menu("Animation")
    s.shown_item("Render Animations")
    s.shot(shots + "animation-menu")
    s.choose("Render Animations")
    dialog = s.wait_window("^Rendering$", 10)
    place = s.geometry(dialog)
    if (place.w, place.h) != (545, 707):
        raise E2EError("the Rendering dialog is %dx%d" % (place.w, place.h))
    s.shot(shots + "dialog")


def render_gif(s, args, project, output, opened, shots):
    """Renders a GIF (output_gif) whose every frame is as motool render
    draws it over the background."""
    gif = output_gif(s, output, opened, shots)
    # Every frame, as motool render draws it over that background.
    movie = Image.open(gif)
    if movie.n_frames != 11 or movie.size != (128, 96):
        raise E2EError("the GIF has %d frames of %s" % (movie.n_frames, movie.size))
    for frame in (0, 5, 10):
        movie.seek(frame)
        got = movie.convert("RGB")
        got.save(os.path.join(s.shots, "%sgif-frame%d.png" % (shots, frame)))
        want = render_reference(args.motool, project, "Turn", frame, BACKGROUND,
                                os.path.join(s.shots, "%srender-frame%d.png" % (shots, frame)))
        r, g, b = ImageChops.difference(got, want).split()
        wrong = ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v > 40 else 0)
        share = 1 - wrong.histogram()[255] / (128 * 96)
        print("GIF frame %d: %.3f of the pixels as motool render draws them" % (frame, share))
        if share < 0.97:
            raise E2EError("GIF frame %d differs from motool render (%.3f)" % (frame, share))


def render_pngs(s, args, project, output, opened):
    """Types the folder, chooses PNG sequence (the alpha box, unchecked by
    the GIF, stays so) and presses Output; the dialog closes, the folder
    holds the 11 frames and the page and is shown. Every frame read by
    Pillow is what motool render draws over the background, and ffmpeg
    (the size and kind ffprobe reports) and motool decode read it alike."""
    s.type_into(s.control(OUTPUT_FOLDER).centre(), output)
    s.click_control(PNG_SEQUENCE)
    s.wait_layout("PNG sequence chosen, the alpha box free and unchecked", lambda layout: (
        layout.find(PNG_SEQUENCE).get("checked") and not layout.find(ALPHA).get("disabled") and
        not layout.find(ALPHA).get("checked")))
    s.shot("png-dialog-filled")
    s.click_control(OUTPUT_BUTTON)
    wait_until("no window ^Rendering$", lambda: not s.windows("^Rendering$"), 60)
    s.shot("png-rendered")
    names = sorted(["scene_Turn_%04d.png" % n for n in range(11)] + ["scene_Turn.html"])
    if sorted(os.listdir(output)) != names:
        raise E2EError("the folder holds %s" % sorted(os.listdir(output)))
    wait_until("the folder shown in the file browser", lambda: os.path.exists(opened), 10)
    os.remove(opened)
    for frame in (0, 5, 10):
        png = os.path.join(output, "scene_Turn_%04d.png" % frame)
        got = Image.open(png)
        if got.mode != "RGB" or got.size != (128, 96):
            raise E2EError("frame %d is %s %s, not RGB of 128 x 96" % (frame, got.mode, got.size))
        got.save(os.path.join(s.shots, "png-frame%d.png" % frame))
        want = render_reference(args.motool, project, "Turn", frame, BACKGROUND,
                                os.path.join(s.shots, "png-render-frame%d.png" % frame))
        r, g, b = ImageChops.difference(got, want).split()
        differing = ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v > 3 else 0)
        off = differing.histogram()[255]
        print("PNG frame %d: %d pixels further than 3 from motool render" % (frame, off))
        if off:
            raise E2EError("PNG frame %d differs from motool render at %d pixels" % (frame, off))
        probed = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=width,height,pix_fmt",
                                 "-of", "csv=p=0", png], stdout=subprocess.PIPE, text=True, check=True).stdout
        if probed.split() != ["128,96,rgb24"]:
            raise E2EError("ffprobe reads frame %d as %s" % (frame, probed))
        decoded = subprocess.run(["ffmpeg", "-v", "error", "-i", png, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                                 stdout=subprocess.PIPE, check=True).stdout
        if decoded != got.tobytes():
            raise E2EError("ffmpeg reads other pixels than Pillow in frame %d" % frame)
        ours = os.path.join(s.work, "decoded.png")
        subprocess.run([args.motool, "decode", png, ours], stdout=subprocess.PIPE, check=True)
        if Image.open(ours).convert("RGB").tobytes() != got.tobytes():
            raise E2EError("motool decode reads other pixels than Pillow in frame %d" % frame)


def render_into_full_disk(s, disk):
    """Output of an AVI into a tmpfs that an earlier movie of the name and a
    filler leave one page of: the overwrite question answered Yes, the
    render fails with a message naming the movie, the dialog stays, and the
    folder holds what it held."""
    os.makedirs(disk)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=200k", "tmpfs", disk],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        print("no tmpfs can be mounted here: the render into a full disk is left out")
        return
    try:
        movie = os.path.join(disk, "scene_Turn.avi")
        with open(movie, "w") as f:
            f.write("earlier")
        space = os.statvfs(disk)
        with open(os.path.join(disk, "filler"), "wb") as f:
            f.write(b"f" * (space.f_bavail * space.f_frsize - 4096))
        open_dialog(s, "full-")
        s.type_into(s.control(OUTPUT_FOLDER).centre(), disk)
        s.click_control(AVI)
        s.wait_layout("AVI chosen", lambda layout: layout.find(AVI).get("checked"))
        s.shot("full-dialog-filled")
        s.click_control(OUTPUT_BUTTON)
        s.answer("^Confirmation$", "y")
        s.wait_window("^Error$", 60)
        s.wait_layout("the message naming the movie", lambda layout: any(
            "Cannot create file." in c.get("text", "") and movie in c.get("text", "") for c in layout.controls))
        s.shot("full-message")
        s.answer("^Error$", "Return")
        if not s.windows("^Rendering$"):
            raise E2EError("the dialog closed after a render that failed")
        left = sorted(os.listdir(disk))
        with open(movie) as f:
            kept = f.read()
        print("the full disk holds %s after the render, the movie %r" % (left, kept))
        if left != ["filler", "scene_Turn.avi"] or kept != "earlier":
            raise E2EError("the full disk holds %s, the movie %r" % (left, kept[:40]))
        s.shot("full-dialog-kept")
        s.key("Escape")
        wait_until("no window ^Rendering$ after Escape", lambda: not s.windows("^Rendering$"), 10)
    finally:
        subprocess.run(["umount", disk], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def abort_pngs(s, output, opened):
    """A PNG sequence of 4096 x 3072 pixels with alpha, whose frames take the
    workers a while, aborted once three files are written: the job ends
    before its last frame, the dialog stays for another start and shows
    the folder, and the page plays the frames written and no other."""
    open_dialog(s, "abort-")
    s.type_into(s.control(OUTPUT_FOLDER).centre(), output)
    s.click_control(PNG_SEQUENCE)
    s.wait_layout("PNG sequence chosen", lambda layout: layout.find(PNG_SEQUENCE).get("checked"))
    if not s.layout().find(ALPHA).get("checked"):
        s.click_control(ALPHA)
    if s.layout().find(KEEP_ASPECT).get("checked"):
        s.click_control(KEEP_ASPECT)
    s.wait_layout("alpha kept, the aspect free", lambda layout: (
        layout.find(ALPHA).get("checked") and not layout.find(KEEP_ASPECT).get("checked")))
    for box, pixels in ((PIXEL_WIDTH, "4096"), (PIXEL_HEIGHT, "3072")):
        s.type_into(s.control(box).centre(), pixels)
    s.shot("abort-dialog-filled")
    stop = s.control(STOP_BUTTON).centre()
    frames = lambda: sorted(name for name in os.listdir(output) if name.endswith(".png"))
    s.click_control(OUTPUT_BUTTON)
    wait_until("three frames written", lambda: os.path.isdir(output) and len(frames()) >= 3, 120, interval=0.005)
    s.click(*stop)
    at_click = len(frames())
    s.wait_layout("the job ended, Output free again", lambda layout: (
        not layout.find(OUTPUT_BUTTON).get("disabled") and layout.find(STOP_BUTTON).get("disabled")), 120)
    s.shot("abort-ended")
    wait_until("the folder shown in the file browser", lambda: os.path.exists(opened), 10)
    os.remove(opened)
    written = frames()
    # One more frame at most once the program has taken the click, and one
    # more may have come between the session's count and that moment (the
    # jobs' tests hold the writers and count exactly).
    print("%d frames when Abort was clicked, %d written in all" % (at_click, len(written)))
    if len(written) > at_click + 2:
        raise E2EError("Abort, clicked at %d frames, let %d be written" % (at_click, len(written)))
    with open(os.path.join(output, "scene_Turn.html"), encoding="utf-8") as f:
        played = re.findall(r"'\./([^']*)'", f.read())
    if played != written or sorted(os.listdir(output)) != sorted(written + ["scene_Turn.html"]):
        raise E2EError("after Abort the folder holds %s, the page plays %s" % (sorted(os.listdir(output)), played))
    if not s.windows("^Rendering$"):
        raise E2EError("the dialog closed after Abort")
    s.key("Escape")
    wait_until("no window ^Rendering$ after Escape", lambda: not s.windows("^Rendering$"), 10)


def output_gif(s, output, opened, shots):
    """Types the folder, chooses Animated GIF and presses Output; the dialog
    closes, the folder holds the GIF and its page and is shown about a
    second later. The GIF's path."""
    s.type_into(s.control(OUTPUT_FOLDER).centre(), output)
    s.click_control(ANIMATED_GIF)
    # A GIF keeps no alpha: the box is greyed.
    s.wait_layout("Animated GIF chosen, the alpha box greyed", lambda layout: (
        layout.find(ANIMATED_GIF).get("checked") and layout.find(ALPHA).get("disabled")))
    s.shot(shots + "dialog-filled")
    s.click_control(OUTPUT_BUTTON)
    # The last moment the dialog was seen still open: it closed after it.
    # (When the session sees it gone depends on the machine's load.)
    still_open = [time.time()]

    def closed():
        asked = time.time()
        if s.windows("^Rendering$"):
            still_open[0] = asked
            return False
        return True
    wait_until("no window ^Rendering$", closed, 60)
    s.shot(shots + "rendered")

    gif = os.path.join(output, "scene_Turn.gif")
    if sorted(os.listdir(output)) != ["scene_Turn.gif", "scene_Turn_gif.html"]:
        raise E2EError("the folder holds %s" % sorted(os.listdir(output)))
    wait_until("the folder shown in the file browser", lambda: os.path.exists(opened), 10)
    # At most this long after the dialog closed.
    shown_after = os.stat(opened).st_mtime - still_open[0]
    with open(opened) as f:
        targets = f.read().split()
    print("the file browser was asked for %s, %.1f s after the dialog closed" % (targets, shown_after))
    if targets != [output] or shown_after < 0.5:
        raise E2EError("the folder was shown as %s after %.1f s" % (targets, shown_after))
    os.remove(opened)
    return gif


if __name__ == "__main__":
    session_main(run)
