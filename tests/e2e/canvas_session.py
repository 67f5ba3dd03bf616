"""The Layout canvas of the running program draws what `motool render` of
the same saved project draws: every fixture project (and one of a thousand
parts), at frame 0 and at a later frame reached by a click on the ruler;
again after the window was resized and while the Layout pane floats and
after it docked, and after the tool bar's Zoom In and Zoom Out, which the
pane's status follows; and, without a project, nothing stale (one
colour)."""

import os
import sys

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Session, check_canvas, compare_canvas, copy_project, copy_scene, grid_off,
                          many_parts_project, session_main, wait_until, Rect)

def check_not_frame(screen, view, reference, own, step):
    _, parts, _ = compare_canvas(screen, view, reference)
    if parts > own - 0.02:
        raise E2EError("%s: the canvas matches frame 0 as well as its own frame (%.3f, %.3f)" % (step, parts, own))


def check_uniform(session, view, step):
    screen = session.shot(step)
    colours = screen.crop(view.inset(2).box()).getcolors(1 << 20)
    if len(colours) != 1:
        raise E2EError("%s: the empty canvas shows %d colours, not one cleared colour" % (step, len(colours)))


def run(args):
    source = args.source
    data = os.path.join(source, "tests", "data")
    with Session("canvas", args.program, source, args.artifacts) as s:
        s.motool = args.motool
        # No project: the view is cleared, also where a message lay over it.
        panes = s.open_maximised()
        check_uniform(s, panes.canvas, "no-project")
        s.quit()

        fixtures = [
            (copy_scene(s).project, "Turn", 5),
            (copy_project(os.path.join(data, "playback", "pivots"), s.work, ("pivots.moae", "Low")), "Low", None),
            (copy_project(os.path.join(data, "project", "hero"), s.work, ("hero.moae", "Setup")), "hero/Setup", None),
        ]
        many, many_size = many_parts_project(os.path.join(data, "playback", "scene"), s.work)
        sizes = {fixtures[0][0]: (128, 96), fixtures[1][0]: (128, 96), fixtures[2][0]: (320, 320), many: many_size}
        fixtures.append((many, "Turn", 6))

        for project, anime, later in fixtures:
            name = os.path.splitext(os.path.basename(project))[0]
            panes = s.open_maximised(project)
            grid_off(s, panes)
            # The hero fixture's only animations are its packs' empty setups.
            check_canvas(s, panes.canvas, project, anime, 0, sizes[project], name + "-frame0", name != "hero")
            if later is not None:
                first = Image.open(os.path.join(s.shots, "%02d-%s-frame0-render.png" % (s.step, name))).convert("RGB")
                s.click(*panes.ruler_point(later))
                wait_until("the ruler at frame %d" % later, lambda: panes.ruler_frame() == later, 10)
                s.wait_still(panes.canvas)
                screen, own = check_canvas(s, panes.canvas, project, anime, later, sizes[project],
                                           "%s-frame%d" % (name, later))
                check_not_frame(screen, panes.canvas, first, own, "%s-frame%d" % (name, later))
            if name != "scene":
                s.quit_discarding()
                continue

            # A smaller window: the view shrinks and the canvas is drawn again at its centre.
            wide = panes.canvas.w
            s.move_resize(s.main, Rect(40, 30, 1300, 900))
            wait_until("the smaller canvas view", lambda: s.gl_view(s.main) and s.gl_view(s.main).w != wide, 10)
            view = s.settled_view(s.main)
            check_canvas(s, view, project, anime, later, sizes[project], "scene-resized")

            # The Layout pane floated by a double click on its header, then docked again.
            s.double_click(*panes.point("MOLayoutTitle/=Layout"))
            floating = s.wait_window("^Layout$", 10)
            wait_until("the canvas in the floating pane", lambda: s.gl_view(floating), 10)
            view = s.settled_view(floating)
            check_canvas(s, view, project, anime, later, sizes[project], "scene-floating")
            s.double_click(*s.control("LayoutFloating.FloatingTitleBar").centre())
            s.wait_gone("^Layout$", 10)
            wait_until("the canvas docked again", lambda: s.gl_view(s.main), 10)
            view = s.settled_view(s.main)
            docked, _ = check_canvas(s, view, project, anime, later, sizes[project], "scene-docked")

            # The tool bar's Zoom In and Zoom Out reach the pane: its status
            # follows the zoom, the canvas draws the scene larger and then
            # as before.
            zoom = panes.zoom()
            s.click_control("@LoZoomIn")
            wait_until("the pane's status after Zoom In", lambda: (panes.zoom() or 0) > zoom, 10)
            larger = s.wait_pixels("the canvas drawn larger", view,
                                   lambda image: ImageChops.difference(image, docked.crop(view.box())).getbbox())
            s.shot("scene-zoomed-in")
            s.click_control("@LoZoomOut")
            wait_until("the pane's status after Zoom Out", lambda: panes.zoom() == zoom, 10)
            s.wait_pixels("the canvas drawn as before", view,
                          lambda image: ImageChops.difference(image, larger).getbbox())
            check_canvas(s, s.settled_view(s.main), project, anime, later, sizes[project], "scene-zoomed-back")
            s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
