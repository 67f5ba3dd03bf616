"""The settings dialog in the running program, on a copy of the hero
project: File > Project Settings opens "Project Settings" on Compatibility;
on New Animation the sort mode is chosen in its popup with the mouse, the
canvas typed as 640 x 480 and the total frames as "0"; OK marks the project
modified, and after Save All `motool dump` of the project shows the canvas,
the sort mode and one frame (a count of 0 is stored as 1). The dialog opened
again starts on that page. On Cell Map, Tab reaches Texture Wrap Mode, Mirror
is chosen in its list and Return there closes the dialog with OK: the saved
project keeps mirror. The project reopened in a new run shows the stored
values."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, choose_in_popup, Session, copy_project, session_main, wait_until

TITLE = "^Project Settings$"


def open_dialog(s):
    s.activate(s.main)
    s.menu_choose("File", "Project Settings...")
    window = s.wait_window(TITLE, 15)
    s.activate(window)
    return window


def anime_settings(motool, project):
    """The project's default animation settings as `motool dump` shows the
    saved project: {element: text}."""
    result = subprocess.run([motool, "dump", project], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise E2EError("motool dump failed: " + result.stdout)
    block = re.search(r"<animeSettings>(.*?)</animeSettings>", result.stdout, re.S)
    if not block:
        raise E2EError("no animeSettings in the saved project:\n" + result.stdout)
    return dict(re.findall(r"<(\w+)>([^<]*)</\1>", block.group(1)))


def project_wrap_mode(motool, project):
    """The texture wrap mode of the project's settings, as `motool dump`
    shows the saved project."""
    result = subprocess.run([motool, "dump", project], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise E2EError("motool dump failed: " + result.stdout)
    own = result.stdout.split("\n== ")[0]
    found = re.search(r"<wrapMode>([^<]*)</wrapMode>", own)
    return found.group(1) if found else None


def retype(s, path, text):
    s.click_control(path)
    s.key("ctrl+a")
    s.type(text)
    s.key("Tab")


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("projectsettings", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        s.open_maximised(project)

        dialog = open_dialog(s)
        s.wait_layout("the compatibility page", lambda layout: layout.find("ProjectOptionPage4.CB_EnableEffectFeature"))
        s.shot("compatibility")
        s.click_control("ProjectOption.TV/=New Animation")
        s.wait_layout("the new animation page", lambda layout: layout.find("ProjectOptionPage6.Edit1"))
        choose_in_popup(s, s.control("ProjectOptionPage6.PartsSortModePopupBox"), "By Z Position")
        s.wait_text("ProjectOptionPage6.PartsSortModePopupBox", "By Z Position")
        retype(s, "ProjectOptionPage6.Edit1", "640")
        retype(s, "ProjectOptionPage6.Edit2", "480")
        retype(s, "ProjectOptionPage6.Edit_frameCount", "0")
        s.wait_text("ProjectOptionPage6.Edit2", "480")
        s.shot("new-animation")
        s.click_control("ProjectOption.Button1")
        wait_until("the dialog closed", lambda: dialog not in s.windows(TITLE), 10)
        wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
        s.save_all()
        settings = anime_settings(args.motool, project)
        want = {"canvasSize": "640 480", "frameCount": "1", "sortMode": "z", "endFrame": "0"}
        got = {k: settings.get(k) for k in want}
        if got != want:
            raise E2EError("the saved animation defaults are %r, not %r (all: %r)" % (got, want, settings))

        # Reopened within the run, the dialog starts on the page seen last.
        dialog = open_dialog(s)
        s.wait_layout("the last page again", lambda layout: layout.find("ProjectOptionPage6.Edit1"))
        s.wait_text("ProjectOptionPage6.Edit_frameCount", "1")
        s.key("Escape")
        wait_until("the dialog closed", lambda: dialog not in s.windows(TITLE), 10)

        # Cell Map: Tab to Texture Wrap Mode, Mirror chosen in its list, and
        # Return from the box is the dialog's OK, not the box's list again.
        dialog = open_dialog(s)
        s.click_control("ProjectOption.TV/=Cell Map")
        wrap = "ProjectOptionPage8.PopupBox1"
        s.wait_layout("the cell map page", lambda layout: layout.find(wrap))
        s.tab_to(wrap)
        choose_in_popup(s, s.control(wrap), "Mirror")
        s.wait_text(wrap, "Mirror")
        s.wait_layout("Texture Wrap Mode still focused", lambda layout: (lambda c: c and c.get("focused"))(
            layout.find(wrap)))
        s.shot("cell-map-mirror")
        s.key("Return")
        wait_until("the dialog closed by Return", lambda: dialog not in s.windows(TITLE), 10)
        s.shot("cell-map-closed-by-return")
        wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
        s.save_all()
        if project_wrap_mode(args.motool, project) != "mirror":
            raise E2EError("the saved project's texture wrap mode is %r, not mirror" %
                           project_wrap_mode(args.motool, project))

        # Preferences from the application menu: the popup tool box's popup
        # scrolled into view with the wheel and set with the mouse; kept in
        # the preference file at exit.
        s.activate(s.main)
        s.menu_choose("Motiloom", "Preferences...")
        preferences = s.wait_window("^Preferences$", 15)
        s.activate(preferences)
        s.wait_layout("the preferences page", lambda layout: layout.find("EnvironmentPage1.LanguagePopupBox"))
        s.move(*s.control("EnvironmentPage1.CellItemHeightEdit").centre())
        popup = "EnvironmentPage1.PopupBox_layoutPopup"
        shown = lambda layout: (lambda c: c and Layout.rect(c).h >= 20)(layout.find(popup))
        # A wheel step at a time, each seen to scroll the page, until the box
        # shows: as many as the dialog's height asks.
        marker = "EnvironmentPage1.CellItemHeightEdit"
        top = lambda layout: (lambda c: c and Layout.rect(c, "rect").y)(layout.find(marker))
        for _ in range(12):
            if shown(s.layout()):
                break
            before = top(s.layout())
            s.run(["xdotool", "click", "5"])
            s.wait_layout("the page scrolled by a wheel step", lambda layout: top(layout) != before)
        s.wait_layout("the popup tool box scrolled into view", shown)
        choose_in_popup(s, s.control(popup), "No use")
        s.wait_text(popup, "No use")
        s.shot("preferences")
        s.click_control("ProjectOption.Button1")
        wait_until("the preferences closed", lambda: preferences not in s.windows("^Preferences$"), 10)
        s.quit()
        with open(os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop"), encoding="utf-8") as f:
            if '<item key="layout.layoutPopup">nouse</item>' not in f.read():
                raise E2EError("the preference file does not keep the popup tool box's choice")

        # The project reopened: its saved defaults show again.
        s.open_maximised(project, notices=False)
        dialog = open_dialog(s)
        s.wait_layout("the compatibility page of a new run",
                      lambda layout: layout.find("ProjectOptionPage4.CB_EnableEffectFeature"))
        s.click_control("ProjectOption.TV/=New Animation")
        s.wait_text("ProjectOptionPage6.Edit1", "640")
        s.wait_text("ProjectOptionPage6.Edit2", "480")
        s.wait_text("ProjectOptionPage6.Edit_frameCount", "1")
        s.wait_text("ProjectOptionPage6.PartsSortModePopupBox", "By Z Position")
        s.click_control("ProjectOption.TV/=Cell Map")
        s.wait_text("ProjectOptionPage8.PopupBox1", "Mirror")
        s.shot("reopened-project")
        s.key("Escape")
        wait_until("the dialog closed", lambda: dialog not in s.windows(TITLE), 10)
        s.quit()

if __name__ == "__main__":
    session_main(run)
