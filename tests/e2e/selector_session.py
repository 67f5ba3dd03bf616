"""The cell selector (the Reference Cell row's Edit button) in the running
program on a screen of 1280 x 800: it opens wholly on the screen; a click on
a cell and then the close box, or a double click, set the CELL key at the
current frame to that cell (the saved document holds it, with the map's
id); the close box or Escape without a choice leave no key; and once
closed with Escape it does not come back on later clicks."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_scene, session_main, wait_until

SELECTOR = "^Select reference cell$"


def frame_extents(session, window):
    """The frame the window manager put around the window: left, right,
    top, bottom."""
    out = session.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check=False).stdout
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    return tuple(int(v) for v in found.groups()) if found else (0, 0, 0, 0)


def cell_keys(pack, anime, part):
    """The CELL keys of a part in an animation of the saved pack: {frame: (map id, cell name)}."""
    with open(pack, encoding="utf-8") as f:
        text = f.read()
    for block in re.findall(r"<anime>(.*?)</anime>", text, re.S):
        if re.search(r"<name>%s</name>" % re.escape(anime), block):
            for part_anime in re.findall(r"<partAnime>(.*?)</partAnime>", block, re.S):
                if "<partName>%s</partName>" % part in part_anime:
                    track = re.search(r'<attribute tag="CELL">(.*?)</attribute>', part_anime, re.S)
                    if not track:
                        return {}
                    return {int(t): (int(m), n) for t, m, n in re.findall(
                        r'<key time="(\d+)"[^>]*>\s*<value>\s*<mapId>(-?\d+)</mapId>\s*<name>([^<]*)</name>',
                        track.group(1))}
    return {}


def run(args):
    with Session("selector", args.program, args.source, args.artifacts, screen=(1280, 800)) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        panes = s.open_maximised(project)

        def to_main_window():
            """Keys go to the main window once the closed selector gave it back the focus."""
            s.activate(s.main)
            wait_until("the main window to have the focus",
                       lambda: s.run(["xdotool", "getactivewindow"], check=False).stdout.strip() == str(s.main), 10)

        def save(changed=False):
            """Save All, once the caption marks the change when one was
            made; the keys of the saved document."""
            to_main_window()
            if changed:
                wait_until("the caption marking the change", lambda: s.title(s.main).startswith("* "), 10)
            s.save_all()
            with open(pack, encoding="utf-8") as f:
                if "<mapId>-1</mapId>" in f.read():
                    raise E2EError("a CELL key refers to no cell map")
            return cell_keys(pack, "Turn", "turn")

        def go_to(frame):
            panes.select_timeline_row(3)   # the part "turn"
            s.enter(panes.fields["frame"], str(frame))
            s.wait_layout("the ruler at frame %d" % frame, lambda layout: [
                f["name"] for f in panes.items(panes.RULER) if f.get("selected")] == [str(frame)])

        def open_selector(step):
            # The Reference Cell row's button.
            s.click(*panes.attribute_field("CELL", "Button").centre())
            window = s.wait_window(SELECTOR, 10)
            placed = []

            def on_screen():
                # The window is framed only once shown: it may still move
                # into place by the frame's size after it first appears.
                inside = s.geometry(window)
                left, right, top, bottom = frame_extents(s, window)
                placed[:] = [inside, (left, right, top, bottom)]
                return inside.x - left >= 0 and inside.y - top >= 0 and inside.x + inside.w + right <= 1280 \
                    and inside.y + inside.h + bottom <= 800

            try:
                wait_until("the selector wholly on the screen", on_screen, 20)
            except E2EError:
                raise E2EError("the selector lies off the screen: %r with a frame of %r" % tuple(placed))
            s.shot(step)
            return window, placed[0]

        def cell(name):
            """The selector's row of the cell (a layout entry), once it shows."""
            def row(layout):
                text = layout.find("CellReferenceForm.ListBox/=" + name)
                return text and layout.parent(text)
            return s.wait_layout("the selector's row of " + name, row)

        def choose(name):
            s.click(*Layout.rect(cell(name)).centre())
            s.wait_layout("the row of %s chosen" % name, lambda layout: cell(name).get("selected"))

        keys = save()
        print("CELL keys of 'turn' at the start:", keys)

        # Escape without a choice: no key, and the selector stays closed.
        go_to(5)
        window, inside = open_selector("opened-at-frame-5")
        s.activate(window)
        s.key("Escape")
        s.wait_gone(SELECTOR, 10)
        for point in (panes.timeline_row(2), panes.attribute_value(0), panes.fields["frame"]):
            s.click(*point)
        # The last click has reached the program: the frame field has the keyboard.
        s.wait_layout("the frame field focused", lambda layout: (layout.focused() or {}).get("name") == "FrameTimeEdit")
        if s.windows(SELECTOR):
            raise E2EError("the selector came back after Escape")
        s.shot("closed-for-good")
        if 5 in save():
            raise E2EError("Escape without a choice wrote a CELL key")

        # A click on a cell and the close box, or a double click, set the
        # key; the close box without a choice sets none.
        cases = (
            ("a click on disc and the close box", 5, (0, "disc"),
             lambda window, inside: (choose("disc"), s.shot("disc-clicked"), s.close_window(window))),
            ("a double click on quad (frame 7 shows disc, held from 5)", 7, (0, "quad"),
             lambda window, inside: s.double_click(*Layout.rect(cell("quad")).centre())),
            ("the close box without a choice", 8, None, lambda window, inside: s.close_window(window)),
        )
        for what, frame, expected, act in cases:
            go_to(frame)
            act(*open_selector("opened-at-frame-%d" % frame))
            s.wait_gone(SELECTOR, 10)
            keys = save(expected is not None)
            if keys.get(frame) != expected:
                raise E2EError("%s gave the key %r at frame %d" % (what, keys.get(frame), frame))
        s.shot("chosen-and-closed")
        print("CELL keys of 'turn' at the end:", keys)
        to_main_window()
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
