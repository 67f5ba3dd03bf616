"""The signal list and the tag dialogs in the running program, on the scene
fixture at "Turn" with signal settings of two commands:

- Window > Signal Editor shows the list; Add opens the signal edit dialog,
  whose command popup is opened and set with the mouse, a note typed,
  OK: the list shows the command, and the saved pack holds a SIGN key of
  turn at frame 0 with it; the row's box switches it off, saved as well.
- The Cell List's tag bar opens "Organize Cell Tags": Add opens the tag
  editor, a name typed and a palette colour clicked; the name "a b" is
  refused with a warning first. OK: the project holds the tag.
- With the cell disc chosen, the tag bar opens the selector; the new tag's
  box checked, OK: the saved cell map gives disc the tag.
- Project Settings' signal button opens the signal settings editor: the
  command's row follows each key typed into its name; "abc12x" typed into a
  new list item's ID refuses the four letters aloud."""

import os
import re
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, choose_in_popup, Layout, Rect, Session, copy_scene, session_main, wait_until
from projectsettings_session import TITLE as PROJECT_SETTINGS, open_dialog

SIGNALS_ITEM = "Signals [β]"
SIGNALS = """<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<MotiloomSignal version="1.00.00" edition="Professional" editorVersion="6.5.0">
\t<name>default</name>
\t<exportPath></exportPath>
\t<commands>
\t\t<value><id>mv</id><name>move</name><valueId>pos</valueId></value>
\t\t<value><id>st</id><name>stop</name><valueId></valueId></value>
\t</commands>
\t<values>
\t\t<value><id>pos</id><params>
\t\t\t<value><id>x</id><name>x</name><type>integer</type><listId></listId></value>
\t\t</params></value>
\t</values>
\t<lists />
</MotiloomSignal>
"""


def sign_commands(pack):
    """The commands of the SIGN key of turn at frame 0 in the saved pack:
    [(commandId, active, note)], None without the key."""
    with open(pack, encoding="utf-8") as f:
        text = f.read()
    for block in re.findall(r"<anime>(.*?)</anime>", text, re.S):
        if "<name>Turn</name>" not in block:
            continue
        for part_anime in re.findall(r"<partAnime>(.*?)</partAnime>", block, re.S):
            if "<partName>turn</partName>" not in part_anime:
                continue
            track = re.search(r'<attribute tag="SIGN">(.*?)</attribute>', part_anime, re.S)
            key = track and re.search(r'<key time="0"[^>]*>(.*?)</key>', track.group(1), re.S)
            if not key:
                return None
            return [(re.search(r"<commandId>([^<]*)</commandId>", c).group(1),
                     re.search(r"<active>(\d)</active>", c).group(1) == "1",
                     (re.search(r"<note>([^<]*)</note>", c) or re.search(r"()", "")).group(1))
                    for c in re.findall(r"<commands>.*?</commands>", key.group(1), re.S)[0].split("</value>\n")
                    if "<commandId>" in c]
    return None


def run(args):
    with Session("signaltag", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack, cell_map = scene.project, scene.pack, scene.cell_map
        settings = os.path.join(s.home, "Documents", "Motiloom")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "default.mo-signalsettings"), "w", encoding="utf-8") as f:
            f.write(SIGNALS)
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")


        # ---- the signal list from the Window menu.
        s.menu_choose("Window", SIGNALS_ITEM)
        s.wait_layout("the signal list shown", lambda layout: layout.find("MoSignalEditor.ButtonAddSignal"))
        signal_list = s.wait_window("^Signal Editor$", 10)
        s.shot("signal-list")

        def edit_dialog():
            """The signal edit dialog's window (its caption is the list's)."""
            return wait_until("the signal edit dialog's window",
                              lambda: ([w for w in s.windows("^Signal Editor$") if w != signal_list] or [None])[0], 10)
        s.click_control("MoSignalEditor.ButtonAddSignal")
        s.activate(edit_dialog())
        s.wait_layout("the signal edit dialog", lambda layout: layout.find("SignalEditDialog.ComboBoxCommand"))
        s.wait_text("SignalEditDialog.ComboBoxCommand", "move")
        s.shot("signal-edit-dialog")
        # The command popup opened and the other command chosen with the mouse.
        choose_in_popup(s, s.control("SignalEditDialog.ComboBoxCommand"), "stop")
        s.wait_text("SignalEditDialog.ComboBoxCommand", "stop")
        s.click_control("SignalEditDialog.MemoMemo")
        s.type("go")
        s.shot("signal-edit-dialog-stop")
        s.click_control("SignalEditDialog.ButtonOK")
        s.wait_layout("the list showing the command",
                      lambda layout: layout.row_texts("MoSignalEditor.ListBoxSignal") == ['stop  [    ]  "go"'])
        s.shot("signal-list-stop")
        s.activate(s.main)
        s.save_all()
        if sign_commands(pack) != [("st", True, "go")]:
            raise E2EError("the saved SIGN key holds %r" % sign_commands(pack))
        # The row's box switches the command off.
        s.activate(signal_list)
        row = Layout.rect(s.layout().rows("MoSignalEditor.ListBoxSignal")[0])
        s.click(row.x + 12, row.y + row.h // 2)
        s.wait_layout("the box cleared",
                      lambda layout: not layout.rows("MoSignalEditor.ListBoxSignal")[0].get("checked"))
        s.shot("signal-list-switched-off")
        s.activate(s.main)
        s.save_all()
        if sign_commands(pack) != [("st", False, "go")]:
            raise E2EError("the switched-off SIGN key holds %r" % sign_commands(pack))
        # Escape leaves the edit dialog and changes nothing.
        s.activate(signal_list)
        s.click_control("MoSignalEditor.ButtonAddSignal")
        dialog = edit_dialog()
        s.activate(dialog)
        s.key("Escape")
        wait_until("the edit dialog closed", lambda: dialog not in s.windows("^Signal Editor$"), 10)
        # The Window menu's item again hides the list.
        s.activate(s.main)
        s.menu_choose("Window", SIGNALS_ITEM)
        wait_until("the signal list hidden", lambda: signal_list not in s.windows("^Signal Editor$"), 10)
        s.save_all()
        if sign_commands(pack) != [("st", False, "go")]:
            raise E2EError("Escape changed the SIGN key: %r" % sign_commands(pack))

        # ---- the tag organiser from the Cell List's tag bar.
        s.click_control("@OpenCellTagOrganizer")
        organizer = s.wait_window("^Organize Cell Tags$", 10)
        s.shot("organizer")
        s.click_control("TagOrganizer.AddButton")
        s.wait_window("^Edit Cell Tag$", 10)
        s.wait_layout("the tag editor's name field focused",
                      lambda layout: (layout.find("TagEditor.NameEdit") or {}).get("focused"))
        s.type("a b")
        s.key("Return")
        s.wait_window("^Warning$", 10)
        s.shot("tag-name-refused")
        s.key("Return")
        s.wait_gone("^Warning$", 10)
        s.click_control("TagEditor.NameEdit")
        s.key("ctrl+a")
        s.type("round")
        s.click_control("TagEditor.ColorButton5")
        s.shot("tag-editor")
        s.click_control("TagEditor.OkButton")
        s.wait_gone("^Edit Cell Tag$", 10)
        s.wait_layout("the new pill", lambda layout: layout.find("TagOrganizer.TagListBox/=round"))
        s.shot("organizer-round")
        s.click_control("TagOrganizer.OkButton")
        s.wait_gone("^Organize Cell Tags$", 10)
        s.saved_match(project, r"<cellTags>\s*<value>\s*<name>round</name>\s*<color>FF11A457</color>",
                      "the project holds no tag round of the fifth palette colour")

        # ---- the selector for the cell disc.
        panes.select_cell("disc")
        s.click_control("@SelectCellTag")
        s.wait_window("^Select Cell Tag$", 10)
        # The row is clicked once the dialog stands where the layout says,
        # and its check box is seen to change before OK.
        rows = s.placed_entry("the selector's row", lambda layout: layout.rows("TagSelector.TagListBox"))
        box = Layout.rect(rows[0])
        mark = Rect(box.x, box.y, 24, box.h)
        unchecked = s.grab(mark)
        s.click(box.x + 12, box.y + box.h // 2)
        s.wait_pixels("the row's box checked", mark, lambda image: ImageChops.difference(unchecked, image).getbbox(), 10)
        s.shot("selector-checked")
        s.click_control("TagSelector.OkButton")
        s.wait_gone("^Select Cell Tag$", 10)
        disc = s.saved_match(cell_map, r"<cell>\s*<name>disc</name>(.*?)</cell>", "no cell disc saved", re.S).group(1)
        if "<value>round</value>" not in disc:
            raise E2EError("the saved cell disc carries no tag round")
        s.shot("saved")

        # ---- round renamed ball in the organiser: disc follows, and the Cell
        # List never draws a tag the project's list lacks.
        s.click_control("@OpenCellTagOrganizer")
        s.wait_window("^Organize Cell Tags$", 10)
        s.click(*s.control("TagOrganizer.TagListBox/=round").centre())
        s.click_control("TagOrganizer.EditButton")
        s.wait_window("^Edit Cell Tag$", 10)
        s.wait_layout("the tag editor's name field focused",
                      lambda layout: (layout.find("TagEditor.NameEdit") or {}).get("focused"))
        s.key("ctrl+a")
        s.type("ball")
        s.click_control("TagEditor.OkButton")
        s.wait_gone("^Edit Cell Tag$", 10)
        s.wait_layout("the renamed pill", lambda layout: layout.find("TagOrganizer.TagListBox/=ball"))
        s.click_control("TagOrganizer.OkButton")
        s.wait_gone("^Organize Cell Tags$", 10)
        s.shot("renamed")
        disc = s.saved_match(cell_map, r"<cell>\s*<name>disc</name>(.*?)</cell>", "no cell disc saved", re.S).group(1)
        if "<value>ball</value>" not in disc or "<value>round</value>" in disc:
            raise E2EError("after the rename the saved cell disc carries %s" % re.findall(r"<value>(\w+)</value>", disc))
        unknown = re.findall(r"Not found tag named .*", s.log_text())
        if unknown:
            raise E2EError("the Cell List drew a tag the project's list lacks: %s" % unknown)

        # ---- the signal settings editor from Project Settings' Compatibility
        # page: a command's row follows each key typed into its name; letters
        # typed into a list item's ID are refused aloud.
        open_dialog(s)
        page = s.control("ProjectOptionPage4.CB_EnableEffectFeature")
        button = "ProjectOptionPage4.SignalEditButton"
        # The button lies below the page's fold: the wheel scrolls to it.
        for _ in range(20):
            found = s.layout().find(button)
            if found and Layout.rect(found).h >= 10:
                break
            s.click(page.x + 200, page.y + 100, button=5)
        s.click_control(button)
        editor = s.wait_window("^Signal Settings Editor$", 10)
        s.activate(editor)
        commands = "SignalSettingsEditor.ListBoxCommands"
        rows = s.placed_entry("the editor's command rows", lambda layout: layout.rows(commands))
        s.click(*Layout.rect(rows[0]).centre())
        s.click_control("SignalSettingsEditor.EditCommandName")
        s.key("ctrl+a")
        s.type("walk")
        s.wait_layout("the command's row to follow the keys",
                      lambda layout: layout.row_texts(commands)[:1] == ["mv ( walk )"])
        if not (s.layout().find("SignalSettingsEditor.EditCommandName") or {}).get("focused"):
            raise E2EError("the name field lost the focus while its row followed")
        s.shot("signal-settings-row-follows")
        s.click_control("SignalSettingsEditor.ButtonAddList")
        s.click_control("SignalSettingsEditor.ButtonAddItem")
        item_id = "SignalSettingsEditor.EditItemId"
        s.click_control(item_id)
        s.wait_layout("the item ID to take the keyboard", lambda layout: (
            lambda c: c and c.get("focused"))(layout.find(item_id)))
        beeps = s.layout().beeps
        s.key("ctrl+a")
        s.type("abc12x")
        s.wait_text(item_id, "12")
        s.wait_layout("four letters refused aloud", lambda layout: layout.beeps == beeps + 4)
        s.shot("signal-settings-letters-refused")
        s.click_control("SignalSettingsEditor.ButtonCancel")
        s.wait_gone("^Signal Settings Editor$", 10)
        s.key("Escape")
        s.wait_gone(PROJECT_SETTINGS, 10)
        s.quit()


if __name__ == "__main__":
    session_main(run)
