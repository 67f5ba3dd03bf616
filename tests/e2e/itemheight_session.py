"""Preferences > Item height set by keys and the wheel, as a user sets it
(under a decimal-comma locale): Up steps it from 96 to 97 and the wheel
over the focused field on to 99 and back to 98; after OK the preference
file keeps 98, and Preferences opened in a new run shows it."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, session_main

PREFERENCES = "^Preferences$"
ITEM_HEIGHT = "EnvironmentPage1.CellItemHeightEdit"


def open_preferences(s):
    s.main_takes_keys()
    s.menu_choose("Motiloom", "Preferences...")
    window = s.wait_window(PREFERENCES, 15)
    s.opened_with_keyboard(window, "preferences")
    s.wait_layout("the item height", lambda layout: layout.find(ITEM_HEIGHT))
    return window


def height_shown(s):
    return Layout.text(s.layout().find(ITEM_HEIGHT) or {})


def step(s, action, shown, what):
    """A key or a wheel notch over the field; the height it shows after."""
    if action in ("wheel up", "wheel down"):
        s.move(*s.control(ITEM_HEIGHT).centre())
        s.run(["xdotool", "click", "4" if action == "wheel up" else "5"])
    else:
        s.key(action)
    s.wait_text(ITEM_HEIGHT, shown)
    print("%s: %s" % (what, shown))


def stored_height(home):
    with open(os.path.join(home, "Documents", "Motiloom", "MoOption_v6.moop"), encoding="utf-8") as f:
        text = f.read()
    settings = re.search(r"<cellListViewSettings\b.*?</cellListViewSettings>", text, re.S)
    height = settings and re.search(r"<itemHeight>(\d+)</itemHeight>", settings.group(0))
    return height and height.group(1)


def run(args):
    with Session("itemheight", args.program, args.source, args.artifacts) as s:
        s.start()
        s.dismiss_first_start_notices()
        s.dismiss_reports()

        open_preferences(s)
        s.tab_to(ITEM_HEIGHT)
        if height_shown(s) != "96":
            raise E2EError("a fresh home shows the item height %r" % height_shown(s))
        s.shot("item-height-focused")
        step(s, "Up", "97", "Up")
        step(s, "wheel up", "98", "a notch up")
        step(s, "wheel up", "99", "another notch up")
        step(s, "wheel down", "98", "a notch down")
        s.shot("item-height-stepped")
        s.click_control("ProjectOption.Button1")
        s.wait_gone(PREFERENCES, 10)
        # The preferences are written when the program ends.
        s.quit()
        if stored_height(s.home) != "98":
            raise E2EError("after OK and the quit the preference file keeps the item height %r" %
                           stored_height(s.home))

        # A new run shows it.
        s.start()
        s.expect_no_notices()
        s.dismiss_reports()
        open_preferences(s)
        if height_shown(s) != "98":
            raise E2EError("a new run shows the item height %r" % height_shown(s))
        s.shot("item-height-in-a-new-run")
        s.key("Escape")
        s.wait_gone(PREFERENCES, 10)
        s.quit()


if __name__ == "__main__":
    session_main(run)
