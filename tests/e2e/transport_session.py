"""Transport in the running program: Play from frame 0 at 30 fps moves the
ruler's thumb, the frame field and the canvas for a second (about 30
frames), Stop holds the frame, Go to end and Go to start and a click on
the ruler at frame 5 set it (the canvas then shows frame 5 as `motool
render` draws it), and an end frame typed into the End field stays."""

import os
import re
import sys
import time

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Session, canvas_background, compare_canvas, copy_project, render_reference,
                          session_main, wait_until, Rect)

FRAMES = 45


def field_rect(point):
    x, y = point
    return Rect(x - 18, y - 8, 36, 16)


def shaded(session, panes, frame):
    """Whether the ruler shades the frame as outside the start-end span."""
    screen = session.grab()
    colour = lambda f: (lambda r: screen.getpixel((r.x + 3, r.y + r.h // 2)))(panes.frame_rect(f))
    # Frame 25 lies inside the span and away from the thumb in this session.
    return colour(frame) != colour(25)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("transport", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "playback", "scene"), s.work, ("scene.moae", "Turn"))
        pack = os.path.join(os.path.dirname(project), "anime", "scene.moae")
        with open(pack, encoding="utf-8") as f:
            text = f.read()
        with open(pack, "w", encoding="utf-8") as f:
            f.write(re.sub(r"<frameCount>11</frameCount>", "<frameCount>%d</frameCount>" % FRAMES, text))
        panes = s.open_maximised(project)
        s.shot("opened")

        s.click(*panes.buttons["start"])
        wait_until("the ruler at frame 0", lambda: panes.ruler_frame() == 0, 10)
        field = field_rect(panes.fields["frame"])

        # Play for a second: the thumb, the field and the canvas move. The
        # second counts from the first frame shown after frame 0: a slow
        # build (the sanitizers') takes a while to start playing.
        s.click(*panes.buttons["play"])
        clicked = time.monotonic()
        began = None
        seen, fields, canvases = [], [], []
        # Until a second after the play began, or ten after the click.
        while time.monotonic() < (began + 1.0 if began else clicked + 10.0):
            screen = s.grab()
            frame = panes.ruler_frame(screen.crop(panes.ruler.box()))
            if began is None and frame:
                began = time.monotonic()
            seen.append((time.monotonic() - clicked, frame))
            fields.append(screen.crop(field.box()))
            canvases.append(screen.crop(panes.canvas.box()))
        s.shot("playing")
        s.click(*panes.buttons["stop"])
        s.shot("stopped")
        frames = [f for _, f in seen if f is not None]
        print("frames seen while playing:", frames)
        reached = frames[-1] if frames else 0
        if not 20 <= reached <= FRAMES:
            raise E2EError("one second of play at 30 fps reached frame %d, not about 30" % reached)
        thumbs, field_changes, canvas_changes = (4, 3, 1) if os.environ.get("MO_E2E_SANITIZED") else (8, 5, 3)
        if len(set(frames)) < thumbs:
            raise E2EError("the ruler's thumb showed only %d frames while playing" % len(set(frames)))
        distinct = lambda images: sum(1 for a, b in zip(images, images[1:]) if ImageChops.difference(a, b).getbbox())
        if distinct(fields) < field_changes:
            raise E2EError("the frame field changed only %d times while playing" % distinct(fields))
        if distinct(canvases) < canvas_changes:
            raise E2EError("the canvas changed only %d times while playing" % distinct(canvases))

        # Stop holds the frame.
        s.wait_still(Rect(panes.ruler.x, panes.ruler.y, panes.ruler.w, panes.ruler.h))
        held = panes.ruler_frame()
        still = s.grab(field)
        s.wait_still(panes.canvas, quiet=1.0)
        if panes.ruler_frame() != held or ImageChops.difference(still, s.grab(field)).getbbox():
            raise E2EError("the frame moved on after Stop")
        print("held at frame", held)

        s.click(*panes.buttons["end"])
        wait_until("the ruler at the last frame", lambda: panes.ruler_frame() == FRAMES - 1, 10)
        s.shot("go-to-end")
        s.click(*panes.buttons["start"])
        wait_until("the ruler at frame 0", lambda: panes.ruler_frame() == 0, 10)
        s.shot("go-to-start")

        # A click on the ruler at frame 5: the canvas shows frame 5.
        s.click(*panes.ruler_point(5))
        wait_until("the ruler at frame 5", lambda: panes.ruler_frame() == 5, 10)
        s.wait_still(panes.canvas)
        screen = s.shot("ruler-frame5")
        reference = render_reference(args.motool, project, "Turn", 5, canvas_background(screen, panes.canvas, (128, 96)),
                                     os.path.join(s.shots, "ruler-frame5-render.png"))
        everything, parts, _ = compare_canvas(screen, panes.canvas, reference)
        if everything < 0.95 or parts < 0.88:
            raise E2EError("after the ruler click the canvas is not frame 5 (%.3f, %.3f)" % (everything, parts))

        # End 30 typed into the field stays: the ruler shades the frames after it.
        s.enter(panes.fields["end"], "30")
        wait_until("the frames after 30 shaded", lambda: shaded(s, panes, 31) and not shaded(s, panes, 30), 10)
        s.click(*panes.ruler_point(2))
        s.wait_still(panes.ruler)
        s.shot("end-30")
        if not shaded(s, panes, 31) or shaded(s, panes, 30):
            raise E2EError("the end frame 30 did not stay")
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
