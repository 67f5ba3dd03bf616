"""Transport in the running program: Play from frame 0 moves the ruler's
thumb, the frame field and the canvas on (by as many frames as the machine
draws; the player's clock is a unit test's), Stop holds the frame, Go to
end and Go to start and a click on the ruler at frame 5 set it (the canvas
then shows frame 5 as `motool render` draws it), and an end frame typed
into the End field stays."""

import os
import re
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Session, canvas_background, compare_canvas, copy_scene, render_reference,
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
    with Session("transport", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        with open(pack, encoding="utf-8") as f:
            text = f.read()
        with open(pack, "w", encoding="utf-8") as f:
            f.write(re.sub(r"<frameCount>11</frameCount>", "<frameCount>%d</frameCount>" % FRAMES, text))
        panes = s.open_maximised(project)
        s.shot("opened")

        s.click(*panes.buttons["start"])
        wait_until("the ruler at frame 0", lambda: panes.ruler_frame() == 0, 10)
        field = field_rect(panes.fields["frame"])

        # Play: the thumb, the field and the canvas move on. A slow machine
        # (or the sanitizers' build) plays fewer frames a second: each must
        # move on more than once, by however many frames.
        s.click(*panes.buttons["play"])
        frames, last, changes, canvas = [], {}, {"field": 0, "canvas": 0}, panes.canvas

        def moved_on():
            screen = s.grab()
            frames.append(panes.ruler_frame(screen.crop(panes.ruler.box())))
            for name, rect in (("field", field), ("canvas", canvas)):
                now = screen.crop(rect.box())
                if name in last and ImageChops.difference(now, last[name]).getbbox():
                    changes[name] += 1
                last[name] = now
            return len(set(f for f in frames if f is not None)) >= 3 and min(changes.values()) >= 2

        try:
            wait_until("the thumb, the frame field and the canvas to move on", moved_on, 30)
        finally:
            print("frames seen while playing:", frames, "changes:", changes)
        s.shot("playing")
        s.click(*panes.buttons["stop"])
        s.shot("stopped")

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
