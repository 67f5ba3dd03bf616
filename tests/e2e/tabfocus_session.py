"""Tab and Shift+Tab through the settings dialogs by real keys, on a copy of
the hero project: in Preferences and in Project Settings > Compatibility,
whose pages are taller than their windows, a round of Tab and a round of
Shift+Tab each bring every control they focus into the window and into
the page's scroll box (its rectangle read from the layout file, and the
box's). Shift+Tab from the dialog's start to "Set default keys for all
animations..." shows that box before Space ticks it; OK keeps it in the
preference file, and Preferences opened in a new run shows it ticked."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_project, session_main, wait_until

PREFERENCES = "^Preferences$"
PROJECT_SETTINGS = "^Project Settings$"
SCROLL_BOXES = ("TScrollBox", "TVertScrollBox", "THorzScrollBox", "TListBox", "TTreeView")
SET_DEFAULT_KEYS = "EnvironmentPage1.CheckBox_SetDefaultKeysForOtherAnimesWhenAddingPart"
SET_DEFAULT_KEYS_OPTION = '<item key="edit.SetDefaultKeysForOtherAnimesWhenAddingPart">1</item>'
# More presses than any round of these dialogs takes.
MOST_STOPS = 100


def open_preferences(s):
    s.activate(s.main)
    s.menu_choose("Motiloom", "Preferences...")
    window = s.wait_window(PREFERENCES, 15)
    s.activate(window)
    s.wait_layout("the preferences page", lambda layout: layout.find("EnvironmentPage1.LanguagePopupBox"))
    return window


def open_project_settings(s):
    s.activate(s.main)
    s.menu_choose("File", "Project Settings...")
    window = s.wait_window(PROJECT_SETTINGS, 15)
    s.activate(window)
    s.wait_layout("the compatibility page", lambda layout: layout.find("ProjectOptionPage4.CB_EnableEffectFeature"))
    return window


def key_of(entry):
    return entry and (entry.get("owner"), entry["name"], entry["class"])


def label(entry):
    return "%s.%s" % (entry.get("owner"), entry["name"]) if entry else "a control not shown"


def check_in_view(layout, window, entry, after):
    """The focused control lies whole in the dialog's client area, and
    inside every scroll box it lies in from its top to its bottom and from
    its left edge (a bar may cover its right end, as it covers the page's)."""
    if not entry:
        raise E2EError("%s moved the focus onto a control the window does not show" % after)
    whole = Layout.rect(entry, "rect")
    client = Layout.rect(next(f for f in layout.forms if f["window"] == window))
    if not (client.x <= whole.x and client.y <= whole.y and whole.x + whole.w <= client.x + client.w and
            whole.y + whole.h <= client.y + client.h):
        raise E2EError("%s focused %s at %r, outside the window's %r" % (after, label(entry), whole, client))
    up = layout.parent(entry)
    while up:
        if up["class"] in SCROLL_BOXES:
            box = Layout.rect(up)
            if not (box.y <= whole.y and whole.y + whole.h <= box.y + box.h and box.x <= whole.x < box.x + box.w):
                raise E2EError("%s focused %s at %r, scrolled out of %s's %r" % (after, label(entry), whole,
                                                                                 up["name"], box))
        up = layout.parent(up)


def in_view(window, after):
    """What a walk checks of every control the key focuses: that it is in
    view."""
    return lambda layout, entry: check_in_view(layout, window, entry, after)


def press(s, window, key, before):
    """Presses the key in the dialog; its newly focused control, once seen
    in view."""
    s.key(key)
    layout = s.wait_layout("%s to move the focus from %s" % (key, label(before)),
                           lambda layout: key_of(layout.focused_in(window)) != key_of(before) and layout)
    entry = layout.focused_in(window)
    check_in_view(layout, window, entry, "%s from %s" % (key, label(before)))
    return entry


def round_of(s, window, key):
    """Presses the key until the focus comes back to the first control it
    reached; the names of the controls met, in order."""
    entry = press(s, window, key, s.layout().focused_in(window))
    first, met = key_of(entry), [label(entry)]
    for _ in range(MOST_STOPS):
        entry = press(s, window, key, entry)
        if key_of(entry) == first:
            return met
        met.append(label(entry))
    raise E2EError("%s never came round to %s again: %r" % (key, met[0], met))


def walk(s, window, page, scrolled):
    """A round of Tab and one of Shift+Tab, the same controls the other way
    round; among them the page's controls named in `scrolled`, which lie
    beyond the page's first view."""
    forward = round_of(s, window, "Tab")
    s.shot(page + "-tab")
    backward = round_of(s, window, "shift+Tab")
    s.shot(page + "-shift-tab")
    if sorted(forward) != sorted(backward):
        raise E2EError("Tab met %r, Shift+Tab %r" % (forward, backward))
    missing = [name for name in scrolled if name not in forward]
    if missing:
        raise E2EError("Tab never reached %r on the %s page: %r" % (missing, page, forward))


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("tabfocus", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        s.open_maximised(project)

        window = open_preferences(s)
        walk(s, window, "preferences", ["EnvironmentPage1.CheckBox_useNewImageLoader", SET_DEFAULT_KEYS])
        s.key("Escape")
        wait_until("the preferences closed", lambda: window not in s.windows(PREFERENCES), 10)

        # As the dialog opens: Shift+Tab back to the check box, seen before
        # Space ticks it, and seen ticked.
        window = open_preferences(s)
        entry = s.tab_to(SET_DEFAULT_KEYS, "shift+Tab", window, in_view(window, "Shift+Tab"))
        if entry.get("checked"):
            raise E2EError("the check box is ticked in a fresh home")
        s.key("space")
        layout = s.wait_layout("Space to tick the check box", lambda layout: (
            lambda c: c and c.get("checked") and c.get("focused") and layout)(layout.find(SET_DEFAULT_KEYS)))
        check_in_view(layout, window, layout.find(SET_DEFAULT_KEYS), "Space")
        s.shot("ticked")
        s.click_control("ProjectOption.Button1")
        wait_until("the preferences closed", lambda: window not in s.windows(PREFERENCES), 10)

        window = open_project_settings(s)
        walk(s, window, "compatibility", ["ProjectOptionPage4.SignalPopupBox", "ProjectOptionPage4.PlayerPopupBox"])
        s.key("Escape")
        wait_until("the project settings closed", lambda: window not in s.windows(PROJECT_SETTINGS), 10)
        s.quit()
        with open(os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop"), encoding="utf-8") as f:
            stored = f.read()
        if SET_DEFAULT_KEYS_OPTION not in stored:
            raise E2EError("the preference file does not keep the box ticked by Space: %r" %
                           [line.strip() for line in stored.splitlines() if "SetDefaultKeys" in line])

        # A new run shows it ticked, reached by Tab.
        s.open_maximised(project, notices=False)
        window = open_preferences(s)
        entry = s.tab_to(SET_DEFAULT_KEYS, "Tab", window, in_view(window, "Tab"))
        if not entry.get("checked"):
            raise E2EError("the check box ticked in the last run shows unticked")
        s.shot("ticked-in-a-new-run")
        s.key("Escape")
        wait_until("the preferences closed", lambda: window not in s.windows(PREFERENCES), 10)
        s.quit()


if __name__ == "__main__":
    session_main(run)
