"""The cell-map settings, old-version export and backup settings dialogs in
the running program, reached as a user reaches them, their drop-downs used
with the mouse and the keyboard.

The hero fixture: body.moce's context menu in the Project pane gives Cell
Map Settings, whose pop-up boxes are disabled until Override Settings is
checked; Repeat and Nearest, OK: the caption gains "* " and, saved, the
project's body.moce holds its own repeat and nearest while face.moce keeps
the defaults. Project > Save Project for Older Version: 6.0 ~ 6.1 chosen in
the version list disables the 5.8-only switch; a folder that does not
exist is refused with an error and the dialog stays; "out" then Output:
the preference file holds the version and the folder. Velqar Labs >
Automatic Backup: an interval of 1000 typed and Escape leave 720 in the
preference file."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_project, fake_opener, session_main, wait_until

CELL_MAPS = "^Cell Map Settings$"
EXPORTER = "^Export to the specific version$"
BACKUP = "^Auto Backup Setting$"
SETTINGS_ITEM = "Cell Map Settings"


def sections(text):
    """`motool dump` of a project: {"cell map body.moce": its document text}."""
    found, name = {}, None
    for line in text.splitlines():
        if line.startswith("== "):
            name = line[3:]
            found[name] = ""
        elif name:
            found[name] += line + "\n"
    return found


def element(text, name):
    found = re.search(r"<%s>([^<]*)</%s>" % (name, name), text)
    return found.group(1) if found else None


def preference(s, group, name):
    """A value of the preference file's group, once the file exists."""
    path = os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop")
    with open(path, encoding="utf-8") as f:
        block = re.search(r"<%s>(.*?)</%s>" % (group, group), f.read(), re.S)
    return element(block.group(1), name) if block else None


def cell_map_settings(s, panes, project, args):
    row = "body.moce - (sheet.png)"
    panes.select_source_item(row)
    s.click(*panes.source_item(row), button=3)
    s.shown_item(SETTINGS_ITEM)
    s.shot("context-menu")
    s.choose(SETTINGS_ITEM)
    dialog = s.wait_window(CELL_MAPS, 10)
    s.activate(dialog)
    popups = ("CellMapSettingDlg.PopupBox1", "CellMapSettingDlg.PopupBox2")
    s.wait_layout("the pop-up boxes disabled without the override",
                  lambda layout: all(layout.find(p) and layout.find(p).get("disabled") for p in popups))
    s.shot("cell-map-settings")
    s.click_control("CellMapSettingDlg.CheckBox1")
    s.wait_layout("the pop-up boxes enabled with the override",
                  lambda layout: not any(layout.find(p).get("disabled") for p in popups))
    # Each pop-up box's list, walked with the keys.
    for popup, text in ((popups[0], "Repeat"), (popups[1], "Nearest")):
        s.click_control(popup)
        s.shown_item(text)
        s.shot("list-of-" + popup.split(".")[1])
        s.choose(text, keys=True)
        s.wait_text(popup, text)
    s.shot("cell-map-settings-chosen")
    s.click_control("CellMapSettingDlg.Button1")
    s.wait_gone(CELL_MAPS, 10)
    wait_until("the caption's modified mark", lambda: s.title(s.main).startswith("* "), 10)
    s.shot("modified")

    s.save_all()
    dumped = sections(s.run([args.motool, "dump", project]).stdout)
    body, face = dumped.get("cell map body.moce", ""), dumped.get("cell map face.moce", "")
    got = {name: (element(body, "overrideTexSettings"), element(body, "wrapMode"), element(body, "filterMode"))
           for name, body in (("body", body), ("face", face))}
    print("saved texture settings:", got)
    # The documents name the nearest filter "nearlest".
    if got["body"] != ("1", "repeat", "nearlest"):
        raise E2EError("body.moce was saved with %r" % (got["body"],))
    if got["face"] != ("0", "clamp", "linear"):
        raise E2EError("face.moce changed: %r" % (got["face"],))


def old_version_export(s, project):
    folder = os.path.dirname(project)
    os.makedirs(os.path.join(folder, "out"))
    s.main_takes_keys()
    s.menu_choose("Project", "Save Project for Older Version...")
    dialog = s.wait_window(EXPORTER, 10)
    s.activate(dialog)
    shown = "MoOldVersionExporterDialog.textOutputFolder"
    s.wait_text(shown, os.path.join(folder, "Exported") + "/")
    s.shot("exporter")

    # The version list drops down; a click on its row chooses.
    combo = s.control("MoOldVersionExporterDialog.comboNewPlatform")
    s.click(*combo.centre())
    row = s.wait_layout("the version list's row of 6.0 ~ 6.1", lambda layout: next(
        (c for c in layout.find_all("=6.0 ~ 6.1") if c["class"] == "TListBoxItem"), None))
    s.shot("version-list")
    s.click(*Layout.rect(row).centre())
    s.wait_text("MoOldVersionExporterDialog.comboNewPlatform", "6.0 ~ 6.1")
    s.wait_layout("remove-setup disabled for 6.0 ~ 6.1", lambda layout: (lambda c: c and c.get("disabled") and
                                                                         c.get("checked"))(
        layout.find("MoOldVersionExporterDialog.checkRemoveSetup")))

    def type_folder(text):
        s.click_control("MoOldVersionExporterDialog.editOutputFolder")
        s.key("ctrl+a")
        s.type(text)
        s.click_control(shown)
        s.wait_text(shown, os.path.join(folder, text))

    type_folder("missing")
    s.click_control("MoOldVersionExporterDialog.buttonOK")
    s.answer("^Error$", "Return")
    if not s.windows(EXPORTER):
        raise E2EError("the dialog closed on a folder that does not exist")
    s.activate(dialog)
    type_folder("out")
    s.shot("exporter-filled")
    s.click_control("MoOldVersionExporterDialog.buttonOK")
    s.wait_gone(EXPORTER, 10)
    wait_until("the preference file with the chosen version",
               lambda: preference(s, "oldVersionExporterSettings", "destVersion") == "v6_0", 10)
    if preference(s, "oldVersionExporterSettings", "outputFolder") != "out":
        raise E2EError("the preference file holds the folder %r" %
                       preference(s, "oldVersionExporterSettings", "outputFolder"))


def backup_settings(s):
    s.main_takes_keys()
    s.menu_choose("Velqar Labs", "Automatic Backup...")
    dialog = s.wait_window(BACKUP, 10)
    s.activate(dialog)
    field = "MoBackupSettingDialog.Interval_Edit"
    s.wait_text(field, "5")
    s.shot("backup-settings")
    s.click_control(field)
    s.key("ctrl+a")
    s.type("1000")
    s.shot("interval-typed")
    s.key("Escape")
    s.wait_gone(BACKUP, 10)
    wait_until("the preference file with the interval held to 720",
               lambda: preference(s, "backupSettings", "interval") == "720", 10)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("cellmapsettings", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        # Output runs the export, which shows its folder at the end.
        fake_opener(s.work)
        panes = s.open_maximised(project)
        if s.title(s.main).startswith("* "):
            s.save_all()   # what the opening mended is not the dialog's change
        s.shot("opened")
        cell_map_settings(s, panes, project, args)
        old_version_export(s, project)
        backup_settings(s)
        s.quit()


if __name__ == "__main__":
    session_main(run)
