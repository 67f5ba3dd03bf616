"""Window sizes and places kept across showings and starts, on the scene
fixture at "Turn" in one HOME: the program started three times, File >
Project Settings opened five times in all (and Preferences, which shares its
size, once). The main window comes back at the size it had when the program
quit and the dialog at the size it had when it closed, with the window
manager's frame as the user sees them, and the preference file
(MoOption_v6.moop) stores those sizes: the default ones first, then the ones
the user left after resizing each window with the window manager. The
user-data editor, opened from the User Data row's button near the screen's
bottom right corner (the main window maximised for it, then back), lies at
the pointer wholly on the screen at its stored size, at two starts."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Panes, Rect, Session, attribute_button, copy_scene, session_main,
                          wait_until)

SETTINGS = "^Project Settings$"
PREFERENCES = "^Preferences$"
USER_DATA = "^User Data$"
# The sizes the program starts from, with the frame.
SETTINGS_SIZE, USER_DATA_SIZE = (717, 500), (350, 370)


def size(rect):
    return (rect.w, rect.h)


def stored_sizes(s):
    """The stored sizes (width, height) of the main window, the settings
    dialog and the user-data editor in the preference file's last layout."""
    with open(os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop"), encoding="utf-8") as f:
        text = f.read()
    found = {}
    for key in ("swsMainForm", "swsProjectOption", "swsUserDataEditor"):
        m = re.search(r"<%s>.*?<size>(-?\d+) (-?\d+) (\d+) (\d+)</size>" % key, text, re.S)
        if not m:
            raise E2EError("the preference file keeps no size of %s" % key)
        found[key] = (int(m.group(3)), int(m.group(4)))
    return found


class Run:
    """One start of the program in the session's HOME and what the user does in it."""

    def __init__(self, s, project, first):
        self.s = s
        s.start(project)
        if first:
            s.dismiss_first_start_notices()
        else:
            s.expect_no_notices()
        s.dismiss_reports()

    def main(self):
        return self.s.outer_geometry(self.s.main)

    def open(self, menu, item, title):
        s = self.s
        s.activate(s.main)
        s.menu_choose(menu, item)
        window = s.wait_window(title, 15)
        s.activate(window)
        return window

    def settings(self):
        return self.open("File", "Project Settings...", SETTINGS)

    def preferences(self):
        return self.open("Motiloom", "Preferences...", PREFERENCES)

    def close(self, window, title):
        s = self.s
        s.activate(window)
        s.key("Escape")
        wait_until("the dialog closed", lambda: window not in s.windows(title), 10)

    def user_data_at_pointer(self, step):
        """Opens the user-data editor with the User Data row's button of the
        part turn, the main window maximised: it lies at the pointer, as far
        as the screen lets it, wholly on the screen; closed with Escape, and
        the main window back at its size."""
        s = self.s
        before = size(self.main())
        s.maximise(s.main)
        wait_until("the maximised window", lambda: s.geometry(s.main).w == s.screen[0], 10)
        panes = Panes(s)
        panes.select_timeline_part("turn")
        pointer = attribute_button(s, panes, "USER").centre()
        s.click(*pointer)
        editor = s.wait_window(USER_DATA, 15)
        shown = s.outer_geometry(editor)
        s.shot("user-data-" + step)
        print("the user-data editor at", shown, "the pointer at", pointer)
        if (shown.x < 0 or shown.y < 0 or shown.x + shown.w > s.screen[0] or shown.y + shown.h > s.screen[1] or
                shown.x > pointer[0] or shown.y > pointer[1]):
            raise E2EError("the user-data editor at %r does not lie at the pointer %r on the screen" % (shown, pointer))
        expect("the user-data editor's size", size(shown), USER_DATA_SIZE)
        self.close(editor, USER_DATA)
        s.run(["wmctrl", "-i", "-r", hex(s.main), "-b", "remove,maximized_vert,maximized_horz"])
        wait_until("the main window back at its size", lambda: size(self.main()) == before, 10)

    def resize(self, window, inside):
        """Resized by the user with the window manager to an inside of the
        given size; the size with the frame it then has."""
        s = self.s
        place = s.geometry(window)
        s.move_resize(window, Rect(place.x, place.y, inside[0], inside[1]))
        wait_until("the window resized", lambda: size(s.geometry(window)) == inside, 10)
        return s.outer_geometry(window)


def expect(what, got, want):
    print(what, got)
    if got != want:
        raise E2EError("%s is %r, not %r" % (what, got, want))


def run(args):
    with Session("windowsizes", args.program, args.source, args.artifacts) as s:
        project = copy_scene(s).project
        opening = 0

        def settings_at(r, want, step):
            nonlocal opening
            opening += 1
            window = r.settings()
            shown = r.s.outer_geometry(window)
            s.shot("settings-%d-%s" % (opening, step))
            expect("Project Settings at opening %d" % opening, size(shown), want)
            return window

        def stored(main, dialog):
            return {"swsMainForm": main, "swsProjectOption": dialog, "swsUserDataEditor": USER_DATA_SIZE}

        # First start: the main window and the dialog at their first sizes,
        # the dialog the same at its second opening; resized by the user,
        # that size is stored at the close.
        r = Run(s, project, first=True)
        main = size(r.main())
        s.shot("first-start")
        dialog = settings_at(r, SETTINGS_SIZE, "default")
        r.close(dialog, SETTINGS)
        dialog = settings_at(r, SETTINGS_SIZE, "again")
        left = size(r.resize(dialog, (800, 560)))
        s.shot("settings-resized")
        r.close(dialog, SETTINGS)
        s.quit_discarding()
        expect("the stored sizes after the first start", stored_sizes(s), stored(main, left))

        # Second start: the main window as it was left; then resized by the
        # user. The dialog twice at the size it was left at.
        r = Run(s, project, first=False)
        expect("the main window at the second start", size(r.main()), main)
        r.user_data_at_pointer("second-start")
        main = size(r.resize(s.main, (1200, 760)))
        s.shot("main-resized")
        for step in ("left", "again"):
            r.close(settings_at(r, left, step), SETTINGS)
        s.quit_discarding()
        expect("the stored sizes after the second start", stored_sizes(s), stored(main, left))

        # Third start: both as the user left them; Preferences shares the
        # dialog's size.
        r = Run(s, project, first=False)
        expect("the main window at the third start", size(r.main()), main)
        s.shot("third-start")
        r.close(settings_at(r, left, "third-start"), SETTINGS)
        preferences = r.preferences()
        expect("Preferences", size(s.outer_geometry(preferences)), left)
        r.close(preferences, PREFERENCES)
        r.user_data_at_pointer("third-start")
        s.quit_discarding()
        expect("the stored sizes after the third start", stored_sizes(s), stored(main, left))


if __name__ == "__main__":
    session_main(run)
