"""Middle-button pans in the running program, each released over another
control than the one pressed: the key chart's over the part tree and over
the canvas, the part tree's over the chart, the Cell Map pane's over the
timeline, the canvas's over the part tree, the curve editor's graph over
the main window's timeline, and, with the timeline floating
in a window of its own, its chart's over the main window's Project pane.
Each pan moves its view while the button is held; after the release
nothing holds the pointer (another X client can grab it) and one click on
the menu bar's first title opens its menu. Once more after a restart."""

import ctypes
import os
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Rect, Session, many_parts_project, session_main, wait_until

MIDDLE = 2
CHART = "FrameControlFloating.Chart"
TIMELINE_TITLE = "MOFrameControlTitle/=Frame Control"
POINTER = "OpenGLDrawer/pointer"   # where the canvas took the pointer last
GRAPH = "CurveEditorForm.Image1"
CURVE_EDITOR = "^Curve Editor"


def pointer_free(display):
    """Whether another client of the X display can grab the pointer now (a
    grab the program still holds makes the X server refuse it)."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                               ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    x.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(display.encode())
    if not d:
        raise E2EError("the probe could not open the display %s" % display)
    try:
        button_press_mask, grab_mode_async, grab_success = 1 << 2, 1, 0
        status = x.XGrabPointer(d, x.XDefaultRootWindow(d), 0, button_press_mask, grab_mode_async,
                                grab_mode_async, 0, 0, 0)
        if status == grab_success:
            x.XUngrabPointer(d, 0)
        return status == grab_success
    finally:
        x.XCloseDisplay(d)


def pan(s, start, end, shown, step, steps=12):
    """A middle-button pan as a hand makes it: the press at start, moves to
    end, the release there. Before the release the area `shown` has moved
    with the pan (the program has taken the press and the moves)."""
    before = s.grab(shown)
    s.press(*start, button=MIDDLE)
    for i in range(1, steps + 1):
        s.move(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
    s.wait_pixels("the view to follow the pan (%s)" % step, shown,
                  lambda now: ImageChops.difference(now, before).getbbox(), 20)
    s.shot(step + "-held")
    s.release(*end, button=MIDDLE)


def pan_ended(s, step):
    """Nothing holds the pointer after the pan: another client grabs it,
    and one click on the menu bar's first title opens its menu (which
    Escape closes)."""
    try:
        wait_until("the pointer free", lambda: pointer_free(s.display), 15)
    except E2EError:
        raise E2EError("%s: after the release the program still holds the pointer" % step)
    title = s.menu_titles(1)[0]
    before = s.before_popup()
    s.click(*title)
    try:
        window, _ = s.wait_popup("the menu", before)
    except E2EError:
        raise E2EError("%s: one click on the menu bar's first title at %r opened no menu" % (step, title))
    s.shot(step + "-menu")
    s.key("Escape")
    wait_until("the menu closed", lambda: window not in s.popups(), 10)


def docked_pans(s, panes):
    chart, tree = panes.rect(CHART), panes.rect(panes.TREE)
    # The key chart's pan, across the chart and on over the part tree; and
    # up over the canvas.
    start = (chart.x + chart.w * 3 // 4, chart.y + chart.h // 2)
    pan(s, start, tree.centre(), chart, "chart-over-the-tree")
    pan_ended(s, "chart-over-the-tree")
    pan(s, (chart.x + chart.w // 2, chart.y + chart.h * 3 // 4), panes.canvas.centre(), chart,
        "chart-over-the-canvas")
    pan_ended(s, "chart-over-the-canvas")
    # The part tree's, up and on over the chart.
    pan(s, (tree.x + tree.w // 2, tree.y + tree.h - 20), (chart.x + chart.w // 2, chart.y + 20), tree,
        "tree-over-the-chart")
    pan_ended(s, "tree-over-the-chart")
    # The canvas's, over the part tree, once the canvas takes the pointer
    # (its surface is a window of its own, which a menu just closed may
    # still keep it from).
    canvas = panes.canvas
    s.move(*canvas.centre())
    s.wait_layout("the canvas to take the pointer", lambda layout: (
        lambda item: item and Layout.rect(item, "rect").box()[:2] == canvas.centre())(layout.find(POINTER)))
    pan(s, canvas.centre(), tree.centre(), canvas, "canvas-over-the-tree")
    pan_ended(s, "canvas-over-the-tree")


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("pan", args.program, args.source, args.artifacts) as s:
        # Parts and frames enough that the timeline scrolls both ways.
        project, _ = many_parts_project(os.path.join(data, "playback", "scene"), s.work, count=100, frames=200)
        panes = s.open_maximised(project)
        s.shot("opened")
        docked_pans(s, panes)

        # The Cell Map pane, its image zoomed in past the pane by the wheel,
        # panned over the timeline.
        panes.select_source_item("scene.moce - (scene.png)")
        view = panes.cell_map_view
        s.move(*view.centre())
        for _ in range(4):
            s.click(*view.centre(), button=4)
        s.wait_still(view)
        s.shot("cell-map-zoomed-in")
        pan(s, view.centre(), panes.timeline.centre(), view, "cell-map-over-the-timeline")
        pan_ended(s, "cell-map-over-the-timeline")

        # The curve editor's graph of a part's Z rotation over the 200
        # frames, wider than its window: its pan released over the main
        # window's timeline.
        panes.select_timeline_row(1)
        s.wait_layout("the Attribute pane's ROTZ row",
                      lambda layout: layout.find("AttributeListBox/ROTZ/Interpolation"))
        s.click(*panes.attribute_field("ROTZ", "Interpolation").centre())
        editor = s.wait_window(CURVE_EDITOR)
        layout = panes.rect("Layout")
        s.move_resize(editor, Rect(layout.x, layout.y + 20, min(layout.w, 700), max(layout.h - 40, 240)))
        s.wait_layout("the editor where the window manager put it", lambda l: (
            lambda form, frame: form and abs(form["rect"][0] - frame.x) <= 8)(l.form("CurveEditorForm"),
                                                                            s.geometry(editor)))
        graph = s.control(GRAPH)
        s.wait_still(graph)
        s.shot("curve-editor")
        pan(s, (graph.x + graph.w * 3 // 4, graph.y + graph.h // 2), panes.timeline.centre(), graph,
            "curve-graph-over-the-timeline")
        pan_ended(s, "curve-graph-over-the-timeline")
        s.close_window(editor)
        s.wait_gone(CURVE_EDITOR, 10)

        # The timeline floating in a window of its own: its chart's pan
        # released over the main window's Project pane.
        s.double_click(*panes.point(TIMELINE_TITLE))
        s.wait_window("^Frame Control$", 10)
        s.shot("timeline-floating")
        chart = s.control(CHART)
        pan(s, (chart.x + chart.w // 2, chart.y + chart.h // 2), panes.rect("SourceList").centre(), chart,
            "floating-chart-over-the-project-pane")
        pan_ended(s, "floating-chart-over-the-project-pane")
        s.double_click(*s.control("FrameControlFloating.FloatingTitleBar").centre())
        s.wait_gone("^Frame Control$", 10)
        s.quit_discarding()

        # After a restart, the same pans once more.
        panes = s.open_maximised(project)
        s.shot("restarted")
        docked_pans(s, panes)
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
