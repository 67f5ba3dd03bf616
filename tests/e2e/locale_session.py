"""The program as users of other locales start it: under de_DE.UTF-8,
fr_FR.UTF-8 (a decimal comma) and ja_JP.UTF-8, each a first start of its
own, with a project named on the command line. Each time the main window
comes up with the project's canvas drawn as `motool render` draws it (a
picture per locale under artifacts/e2e/locale/), the texts follow the
locale's language (the Japanese menu bar is not the English one of the two
others), nothing in the log reports a bad number, and the program quits
cleanly."""

import os
import sys
import time

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Panes, Rect, Session, check_canvas, copy_scene, grid_off, session_main,
                          wait_until)

LOCALES = ("de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8")
SIZE = (128, 96)     # the scene fixture's canvas


def others(session):
    """The program's windows but the main one: those the window manager
    framed, not the canvas's native child."""
    found = session.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "2", "--pid",
                         str(session.proc.pid)], check=False)
    return [int(w) for w in found.stdout.split() if int(w) != session.main]


def dismiss_others(session, settle=3.0):
    """Closes every window of the program but the main one (the first
    start's notices, in the locale's language) until none has come for
    `settle` seconds."""
    quiet, closes = 0.0, 0
    while quiet < settle:
        shown = others(session)
        if shown:
            # One message window may show the next message at once.
            quiet, closes = 0.0, closes + 1
            if closes > 20:
                raise E2EError("the windows %r do not close" % [session.title(w) for w in shown])
            for window in shown:
                session.close_window(window)
        time.sleep(0.25)
        quiet += 0.25


def run(args):
    with Session("locale", args.program, args.source, args.artifacts) as s:
        s.motool = args.motool
        menus = {}
        for locale in LOCALES:
            name = locale.split(".")[0]
            # A first start of its own: the preferences keep the language of
            # the start that made them.
            s.home = os.path.join(s.work, "home-" + name)
            os.makedirs(s.home)
            s.grid_hidden = False
            folder = os.path.join(s.work, name)
            os.makedirs(folder)
            project = copy_scene(s, folder).project
            s.start(project, env=s.env(LC_ALL=locale))
            dismiss_others(s)
            s.maximise(s.main)
            wait_until("the maximised window", lambda: s.geometry(s.main).w == s.screen[0], 10)
            panes = Panes(s)
            s.wait_still(panes.canvas)
            grid_off(s, panes)
            check_canvas(s, panes.canvas, project, "Turn", 0, SIZE, name)
            window = s.geometry(s.main)
            menus[name] = s.grab(Rect(window.x, window.y, 640, 20))
            # The start's update check of an installation whose update
            # source names no server ends in its one error line by design.
            log = "\n".join(line for line in s.log_text().splitlines()
                             if not line.endswith("[ERR] MoUpdater Version Check Error."))
            for bad in ("bad number", "[ERR]", "ASSERTION FAILED", "FATAL SIGNAL"):
                if bad in log:
                    raise E2EError("under %s the log reports %r:\n%s" % (locale, bad, log[-4000:]))
            # The opening marks the fixture modified: quitting asks, in the
            # locale's language, and the answer is No (its key N in each).
            s.activate(s.main)
            s.key("ctrl+q")
            question = wait_until("the save question or the end",
                                  lambda: s.proc.poll() is not None or others(s), 60)
            if s.proc.poll() is None:
                s.activate(question[0])
                s.key("n")
            s.wait_end()
        if ImageChops.difference(menus["de_DE"], menus["fr_FR"]).getbbox():
            raise E2EError("the menu bars under de_DE and fr_FR differ: both are English")
        if not ImageChops.difference(menus["de_DE"], menus["ja_JP"]).getbbox():
            raise E2EError("the menu bar under ja_JP is the English one")


if __name__ == "__main__":
    session_main(run)
