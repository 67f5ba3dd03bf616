"""The curve editor in the running program: the scene fixture at "Turn",
the part "turn" selected, a click on the Attribute pane's interpolation
button of its ROTZ row shows the editor with the keys at frames 0 and 10
drawn and the current frame's line on the current frame; Right in the
editor moves the timeline's ruler one frame; the button's right menu,
Bezier, bends the drawn curve; Window > Curve Editor hides the editor and
shows it again on the same track. After Save All the pack holds the ROTZ
keys at 0 and 10, the one at 0 bezier. A key added at 5 takes a value
typed with Return, and one typed and left for the main window (saved so),
undone there in one step. On a fresh copy, the Left and Right
interpolation boxes set the keys around the frame, and Frame All keeps a
curved key in view with its handle dragged far up."""

import os
import re
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Rect, Session, copy_project, copy_scene, dump, part_keys, session_main,
                          wait_until)

GRAPH = "CurveEditorForm.Image1"
EDITOR = "^Curve Editor"
MARK = (0xFF, 0x59, 0xB3)       # CurveEditorMark: a key's marker
MARK_ACTIVE = (0xFF, 0x0C, 0x9D)  # CurveEditorMarkActive: the selected key last clicked
CURRENT = (0xE8, 0xCD, 0x3C)    # CurveEditorCurrent: the current frame's line


def near(colour, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def has_colour(image, rect, target, tolerance=40):
    """Whether the screen picture has the colour inside the rectangle."""
    crop = image.crop(rect.box())
    return any(near(c, target, tolerance) for _, c in crop.getcolors(1 << 16) or [])


def graph_item(s, name):
    """Where the editor's graph shows the thing of that name ("key 10",
    "frame 5", "current"), on the screen."""
    found = [i for i in s.layout().items(GRAPH) if i["name"] == name]
    if not found:
        raise E2EError("the curve editor's graph shows no %s (it shows %r)"
                       % (name, [i["name"] for i in s.layout().items(GRAPH)]))
    return Layout.rect(found[0])


def graph_rect(s):
    return s.control(GRAPH)


def key_types(lines, anime, part, tag):
    """The interpolation of each key of a track of a dumped pack: {frame: type}."""
    types = {}
    for k, v in lines.items():
        m = re.fullmatch(r"(.*/attribute\[\d+\])/(key\[\d+\])@time", k)
        if not m or lines.get(m.group(1) + "@tag") != tag:
            continue
        types[int(v)] = lines.get(m.group(1) + "/" + m.group(2) + "@ipType", "none")
    return types


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("curveeditor", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        panes = s.open_maximised(project)
        s.click(*panes.ruler_point(4))
        wait_until("the ruler at frame 4", lambda: panes.ruler_frame() == 4, 10)
        panes.select_timeline_part("turn")

        # The editor shows the track: both keys marked, the current frame's
        # line at frame 4.
        editor = panes.open_curve_editor("ROTZ")
        s.wait_layout("the graph's keys", lambda layout: len([i for i in layout.items(GRAPH)
                                                               if i["name"].startswith("key ")]) == 2)
        if "Z" not in s.title(editor) and "Rotation" not in s.title(editor):
            raise E2EError("the editor's caption %r names no rotation" % s.title(editor))
        s.wait_still(graph_rect(s))
        screen = s.shot("editor-shown")
        for frame in (0, 10):
            if not has_colour(screen, graph_item(s, "key %d" % frame), MARK):
                raise E2EError("no key marker drawn at frame %d" % frame)
        current, column = graph_item(s, "current"), graph_item(s, "frame 4")
        if abs(current.centre()[0] - column.centre()[0]) > 2:
            raise E2EError("the current frame's line stands at %r, not on frame 4 at %r" % (current, column))
        line = current.inset(0)
        line.w, line.x = 5, current.centre()[0] - 2
        if not has_colour(screen, line, CURRENT, 30):
            raise E2EError("no current frame's line drawn on frame 4")

        # Right in the editor (its graph has the keys): the program's frame
        # moves on by one.
        s.activate(editor)
        s.key("Right")
        wait_until("the ruler at frame 5", lambda: panes.ruler_frame() == 5, 10)

        # The interpolation button's right menu: Bezier bends the curve.
        graph = graph_rect(s)
        before = s.grab(graph)
        s.activate(s.main)
        s.click(*panes.attribute_field("ROTZ", "Interpolation").centre(), button=3)
        s.choose("Bezier")
        s.wait_pixels("the curve redrawn", graph, lambda now: ImageChops.difference(now, before).getbbox(), 10)
        s.wait_still(graph)
        s.shot("curve-bezier")

        # Window > Curve Editor hides it; again shows it on the same track.
        toggle(s)
        s.wait_gone(EDITOR, 10)
        toggle(s)
        s.wait_window(EDITOR, 10)
        s.wait_layout("the same track's keys", lambda layout: len([i for i in layout.items(GRAPH)
                                                                  if i["name"].startswith("key ")]) == 2)

        s.main_takes_keys()
        s.save_all()
        keys = part_keys(dump(args.motool, pack), "Turn", "turn")
        if sorted(keys.get("ROTZ", {})) != [0, 10]:
            raise E2EError("the saved ROTZ keys are %r, not at 0 and 10" % keys.get("ROTZ"))
        types = key_types(dump(args.motool, pack), "Turn", "turn", "ROTZ")
        if types.get(0) != "bezier":
            raise E2EError("the saved key at 0 is %r, not bezier" % types.get(0))

        edit_keys(s, panes, editor, pack, args)
        s.quit()

        boxes_and_fit(s, args, os.path.join(data, "playback", "scene"))


def turn_cell(s, panes, frame):
    """The part "turn"'s chart cell at the frame on the timeline."""
    row, column = panes.item(panes.TREE, "turn"), panes.frame_rect(frame)
    return Rect(column.x, row.y + 2, column.w, row.h - 4)


def key_5_drawn_at(value):
    """Whether the graph draws the key at frame 5 at the value, between the
    keys at 0 (30) and 10 (60)."""
    def drawn(layout):
        keys = {i["name"]: Layout.rect(i, "rect").centre()[1] for i in layout.items(GRAPH)}
        if not {"key 0", "key 5", "key 10"} <= set(keys):
            return False
        return abs(keys["key 5"] - (keys["key 0"] + (keys["key 10"] - keys["key 0"]) * (value - 30) / 30)) <= 2
    return drawn


def edit_keys(s, panes, editor, pack, args):
    """A key added by a double click at frame 5, its value typed into the
    value box (confirmed with Return; then another typed and left for the
    main window, and undone there), the key at 10 deleted from its menu; the
    saved keys follow."""
    s.activate(editor)
    s.wait_form_placed(editor, "CurveEditorForm")
    cell = turn_cell(s, panes, 5)
    before = s.grab(cell)
    s.double_click(*graph_item(s, "frame 5").centre())
    s.wait_layout("a key at frame 5", lambda layout: any(i["name"] == "key 5" for i in layout.items(GRAPH)))
    s.wait_pixels("the timeline's key at frame 5", cell, lambda now: ImageChops.difference(now, before).getbbox(), 10)
    s.wait_still(graph_rect(s))
    screen = s.shot("key-added")
    if not has_colour(screen, graph_item(s, "key 5"), MARK_ACTIVE):
        raise E2EError("no marker of the new, selected key drawn at frame 5")

    # The value box takes 45 (the key at 5 is the current one).
    s.click(*s.control("CurveEditorForm.ValueBox").centre())
    s.key("ctrl+a")
    s.type("45")
    s.key("Return")
    s.wait_layout("the key at 5 at 45", lambda layout: (
        lambda box: box and Layout.text(box) == "45")(layout.find("CurveEditorForm.ValueBox")))
    # The box shows what was typed before the program takes it: the key is
    # there once the graph draws it halfway between the keys at 0 (30) and
    # 10 (60), where the right click below finds it.
    s.wait_layout("the graph's key at 5 drawn at 45", key_5_drawn_at(45))

    # 52 typed and not confirmed, then a click on the main window (the
    # Project pane's header): the key takes it as the editor loses the
    # keyboard, the saved pack holds it, and one undo there gives the 45
    # back.
    s.click(*s.control("CurveEditorForm.ValueBox").centre())
    s.key("ctrl+a")
    s.type("52")
    header = panes.rect("MOSourceListTitle")
    s.click(header.x + 8, header.centre()[1])
    s.keyboard_is_main()
    s.wait_layout("the graph's key at 5 drawn at 52", key_5_drawn_at(52))
    s.wait_text("CurveEditorForm.ValueBox", "52")
    s.shot("value-left-for-the-main-window")
    s.save_all()
    saved = part_keys(dump(args.motool, pack), "Turn", "turn").get("ROTZ", {})
    if float(saved.get(5, "nan")) != 52:
        raise E2EError("the saved key at 5 holds %r, not the 52 left in the value box" % saved.get(5))
    s.edit_key("ctrl+z")
    s.wait_layout("the key at 5 back at 45 after one undo", key_5_drawn_at(45))
    s.activate(editor)

    # The menu on the key at 5: Enter Curve Values opens the curve parameter
    # dialog; a start time of 1.5 typed there (a point whatever the locale).
    s.click(*graph_item(s, "key 5").centre(), button=3)
    s.choose("Enter Curve Values")
    dialog = s.wait_window("^Curve Parameter Editor", 10)
    s.shot("curve-values")
    s.activate(dialog)
    s.key("ctrl+a")
    s.type("1.5")
    s.key("Return")
    s.wait_gone("^Curve Parameter Editor", 10)

    # The menu on the key at 10: its Delete item.
    ten = graph_item(s, "key 10")
    s.click(*ten.centre(), button=3)
    s.shown_item("Delete Key")
    s.shot("key-menu")
    s.choose("Delete Key")
    s.wait_layout("the key at 10 gone", lambda layout: not any(i["name"] == "key 10" for i in layout.items(GRAPH)))
    s.wait_still(graph_rect(s))
    screen = s.shot("key-deleted")
    if has_colour(screen, ten, MARK, 20):
        raise E2EError("a key marker is still drawn at frame 10")

    s.main_takes_keys()
    s.save_all()
    keys = part_keys(dump(args.motool, pack), "Turn", "turn").get("ROTZ", {})
    if sorted(keys) != [0, 5]:
        raise E2EError("the saved ROTZ keys are %r, not at 0 and 5" % keys)
    if float(keys[5]) != 45:
        raise E2EError("the saved key at 5 holds %r, not 45" % keys[5])
    curves = [v for k, v in dump(args.motool, pack).items() if k.endswith("/curve[0]")]
    if not any(c.split()[:1] == ["1.5"] for c in curves):
        raise E2EError("no saved curve starts with the typed 1.5: %r" % curves)


def choose_in_box(s, box, text):
    """The interpolation box's list opened by a click, the item of the text
    chosen with the keys; done when the box shows the text."""
    s.click(*s.control(box).centre())
    s.choose(text, keys=True)
    s.wait_text(box, text)


def boxes_and_fit(s, args, fixture):
    """A fresh copy of the fixture: the key at 0 clicked, Bezier in Right
    makes it bezier, one undo step (ctrl+z takes it back); the key at 10
    clicked, Bezier in Left makes the key at 0 bezier again, the graph
    redrawn. The key's start handle dragged far up, Frame All shows the key
    (30) and its handle. The saved key at 0 is bezier with the handle
    above it."""
    folder = os.path.join(s.work, "boxes")
    os.makedirs(folder)
    project = copy_project(fixture, folder, ("scene.moae", "Turn"))
    pack = os.path.join(os.path.dirname(project), "anime", "scene.moae")
    panes = s.open_maximised(project)
    panes.select_timeline_part("turn")
    editor = panes.open_curve_editor("ROTZ")
    s.wait_layout("the graph's keys", lambda layout: len([i for i in layout.items(GRAPH)
                                                           if i["name"].startswith("key ")]) == 2)
    left, right = "CurveEditorForm.DPopupBox1", "CurveEditorForm.DPopupBox2"

    # Right on the key at 0 sets that key, in one undo step; Left on the key
    # at 10 sets the key before it, the one at 0 again.
    for clicked, box, step in (("key 0", right, "right-bezier"), ("key 10", left, "left-bezier")):
        s.click(*graph_item(s, clicked).centre())
        s.wait_text(box, "Linear")
        s.wait_still(graph_rect(s))
        before = s.grab(graph_rect(s))
        choose_in_box(s, box, "Bezier")
        s.wait_pixels("the curve bent", graph_rect(s), lambda now: ImageChops.difference(now, before).getbbox(), 10)
        s.shot(step)
        if box == right:
            s.key("ctrl+z")
            s.wait_text(right, "Linear")

    # The key at 0's start handle dragged far up; Frame All fits the key
    # and the handle.
    handle = graph_item(s, "start handle 0").centre()
    top = graph_rect(s).y + 4
    s.drag(handle, (handle[0], top))
    s.wait_layout("the handle dragged up", lambda layout: not any(
        i["name"] == "start handle 0" and Layout.rect(i, "rect").centre()[1] >= handle[1] - 20
        for i in layout.items(GRAPH)))
    s.click(*s.control("CurveEditorForm.FrameAllButton").centre())
    s.wait_still(graph_rect(s))
    screen = s.shot("frame-all-curved")
    graph = graph_rect(s)
    plot_bottom = graph.y + graph.h - 20   # the frame labels' strip below the plot
    for name in ("key 0", "start handle 0", "key 10"):
        found = [i for i in s.layout().items(GRAPH) if i["name"] == name]
        centre = Layout.rect(found[0]).centre() if found else None
        if not centre or not graph.y <= centre[1] <= plot_bottom:
            raise E2EError("after Frame All the graph does not show %s (at %r, the plot %d to %d)"
                           % (name, centre, graph.y, plot_bottom))
    if not has_colour(screen, graph_item(s, "key 0"), MARK, 60):
        raise E2EError("no key marker drawn at frame 0 after Frame All")

    s.main_takes_keys()
    s.save_all()
    lines = dump(args.motool, pack)
    types = key_types(lines, "Turn", "turn", "ROTZ")
    if types.get(0) != "bezier" or types.get(10) != "linear":
        raise E2EError("the saved keys' types are %r, not bezier at 0 and linear at 10" % types)
    curves = [v.split() for k, v in lines.items() if k.endswith("/curve[0]")]
    if not any(len(c) >= 2 and float(c[1]) > 0 for c in curves):
        raise E2EError("no saved curve has its start handle above its key: %r" % curves)
    s.quit()


def toggle(s):
    """Window > Curve Editor."""
    s.main_takes_keys()
    s.menu("Window")
    s.shown_item("Curve Editor")
    s.shot("window-menu")
    s.choose("Curve Editor")


if __name__ == "__main__":
    session_main(run)
