"""Windows placed at the pointer, and the main window minimised and back, on
the hero fixture at Setup with the main window maximised. Every place the
window manager gives a window's frame is watched on the X server:

- a joint added, its User Data row's button opens the user-data editor at
  the pointer near the screen's bottom right: wholly on the screen, frame
  included, from the moment it shows, at its first and second opening; an
  effect part added, its Selected Effect box opens Select Effect likewise;
  Project > Project Settings chosen with the pointer in the screen's bottom
  right corner opens the dialog there, at the size it opens at, wholly on
  the screen, also at its second opening; each once more after a restart.
- Window > Minimize, the main window restored as a window manager does: it
  comes back maximised, and so after Motiloom > Hide Motiloom; hidden in
  full screen (Window > Enter Full Screen) it comes back in full screen;
  minimised at a size of its own, at that size and place."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, FrameWatch, Rect, Session, attribute_button, copy_project, session_main,
                          wait_until)

USER_DATA, EFFECTS, SETTINGS = "^User Data$", "^Select Effect$", "^Project Settings$"
SETTINGS_SIZE = (717, 500)


def selected(panes, name):
    return lambda layout: [row["name"] for row in panes.timeline_rows() if row.get("selected")] == [name]


def add_part(s, panes, command):
    """Adds a part with the timeline's tool bar button; the new part's name
    once it is the one selected."""
    before = {r["name"] for r in panes.timeline_rows()}
    s.click_control("@" + command)
    part = s.wait_layout("the new part", lambda layout: (
        lambda new: new and new[0])([r["name"] for r in panes.timeline_rows() if r["name"] not in before]))
    s.wait_layout("the new part selected", selected(panes, part))
    return part


def opened_on_screen(s, click, pattern, what, size=None):
    """Opens a window with the click (a point), or with the function given,
    and checks that every place its frame had lay on the screen, the last
    one at the pointer as far as the screen lets it; the window."""
    watch = FrameWatch(s)
    try:
        pointer = click() if callable(click) else click
        if not callable(click):
            s.click(*pointer)
        window = s.wait_window(pattern, 15)
        shown = s.outer_geometry(window, 15)
    finally:
        watch.stop()
    s.shot(re.sub(r"\W+", "-", what).strip("-"))
    watch.expect_on_screen(window, what)
    print("%s at %r, the pointer at %r" % (what, shown, pointer))
    if shown.x > pointer[0] or shown.y > pointer[1]:
        raise E2EError("%s at %r does not lie at the pointer %r" % (what, shown, pointer))
    if size and (shown.w, shown.h) != size:
        raise E2EError("%s is %dx%d, not %dx%d" % ((what, shown.w, shown.h) + size))
    return window


def net_states(s, window):
    out = s.run(["xprop", "-id", str(window), "_NET_WM_STATE"]).stdout
    return set(re.findall(r"_NET_WM_STATE_(\w+)", out))


def viewable(s, window):
    return "IsViewable" in s.run(["xwininfo", "-id", str(window)]).stdout


def shown_state(s):
    """The main window as the user sees it: its frame's place and the states
    the window manager keeps of it."""
    return s.outer_geometry(s.main, 15).box(), net_states(s, s.main) & {"MAXIMIZED_VERT", "MAXIMIZED_HORZ", "FULLSCREEN"}


def away_and_back(s, menu, item, what):
    """Takes the main window away with the menu's item and brings it back
    as a window manager does (its task bar's activation): it comes back as
    it was."""
    before = shown_state(s)
    s.activate(s.main)
    s.menu_choose(menu, item)
    wait_until("the main window gone (%s)" % what, lambda: not viewable(s, s.main), 10)
    s.shot(what + "-gone")
    # Asked again as a user clicks again: a busy window manager still
    # iconifying the window may let the first request go.
    asked = [0.0]

    def back():
        if time.monotonic() - asked[0] > 2:
            s.run(["wmctrl", "-i", "-a", hex(s.main)])
            asked[0] = time.monotonic()
        return viewable(s, s.main)
    wait_until("the main window back (%s)" % what, back, 20)
    try:
        wait_until("the main window as it was (%s)" % what, lambda: shown_state(s) == before, 10)
    except E2EError:
        raise E2EError("the main window came back as %r, not as %r (%s)" % (shown_state(s), before, what))
    finally:
        s.shot(what + "-back")
    print("%s: back as %r" % (what, before))


def at_the_pointer(s, panes, start, openings):
    """The user-data editor, Select Effect and Project Settings opened at the
    pointer near the screen's bottom right, each that many times."""
    root = panes.timeline_rows()[0]["name"]
    panes.select_timeline_part(root)

    # The user-data editor from a joint's User Data row.
    add_part(s, panes, "AddJointPart")
    for opening in range(1, openings + 1):
        editor = opened_on_screen(s, attribute_button(s, panes, "USER").centre(), USER_DATA,
                                  "the user-data editor, %s, opening %d" % (start, opening))
        s.close_window(editor)
        s.wait_gone(USER_DATA, 10)

    # Select Effect from an effect part's Selected Effect box, the Attribute
    # pane scrolled back to its top.
    add_part(s, panes, "AddEmitterPart")
    pane = panes.attribute
    s.move(pane.x + 60, pane.y + pane.h // 2)
    for _ in range(30):
        s.run(["xdotool", "click", "4"])
    for opening in range(1, openings + 1):
        selector = opened_on_screen(s, s.control("AttributeFloating.btnParticleSelect").centre(), EFFECTS,
                                    "Select Effect, %s, opening %d" % (start, opening))
        s.close_window(selector)
        s.wait_gone(EFFECTS, 10)

    # Project Settings, the pointer moved to the screen's bottom right
    # corner while the menu is open, the item then chosen with the keys.
    def settings_from_the_corner():
        s.activate(s.main)
        s.menu("Project")
        corner = (s.screen[0] - 8, s.screen[1] - 8)
        s.move(*corner)
        s.choose("Project Settings...", keys=True)
        return corner
    for opening in range(1, openings + 1):
        dialog = opened_on_screen(s, settings_from_the_corner, SETTINGS,
                                  "Project Settings, %s, opening %d" % (start, opening), SETTINGS_SIZE)
        s.activate(dialog)
        s.key("Escape")
        s.wait_gone(SETTINGS, 10)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("windowplaces", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work, ("hero.moae", "Setup"))
        panes = s.open_maximised(project)
        at_the_pointer(s, panes, "first start", 2)

        # The main window minimised and hidden by the program, then back.
        wait_until("the main window maximised", lambda: shown_state(s)[1] == {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"}, 10)
        away_and_back(s, "Window", "Minimize", "minimised-maximised")
        away_and_back(s, "Motiloom", "Hide Motiloom", "hidden-maximised")
        s.activate(s.main)
        s.menu_choose("Window", "Enter Full Screen")
        wait_until("full screen", lambda: "FULLSCREEN" in net_states(s, s.main) and
                   s.outer_geometry(s.main, 15).box() == (0, 0) + s.screen, 10)
        # Full screen takes Minimize from the Window menu; Hide minimises.
        away_and_back(s, "Motiloom", "Hide Motiloom", "hidden-full-screen")
        s.activate(s.main)
        s.menu_choose("Window", "Exit Full Screen")
        wait_until("full screen left", lambda: "FULLSCREEN" not in net_states(s, s.main), 10)
        s.run(["wmctrl", "-i", "-r", hex(s.main), "-b", "remove,maximized_vert,maximized_horz"])
        s.move_resize(s.main, Rect(120, 90, 1200, 760))
        away_and_back(s, "Window", "Minimize", "minimised-at-its-size")
        s.quit_discarding()

        # Started again: the windows come at the sizes the first start
        # stored, asked before any frame is known.
        panes = s.open_maximised(project, notices=False)
        at_the_pointer(s, panes, "second start", 1)
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
