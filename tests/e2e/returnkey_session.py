"""Return ends a dialog whose keys say so with OK, whatever button has the
focus, in the running program on the scene fixture at "Turn":

- The Cell List's "Organize Cell Tags" opens with Add focused: a tag added
  through Add, the focus taken back to Add with Tab, Return closes the
  organiser (no "Edit Cell Tag" opens), and the saved project holds the
  tag.
- "Select Cell Tag" for the cell disc, Add focused as it opens: the tag's box
  checked, the focus back on Add, Return closes it, and the saved cell map
  gives disc the tag.
- Help > About Sending Usage Statistics opens with "Open Saved Folder" focused: "Do not
  send usage statistics" chosen, the focus back on that button, Return
  closes the dialog, and the preference file holds the choice at once."""

import os
import re
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Rect, Session, copy_scene, session_main

ORGANIZER, SELECTOR, EDITOR = "^Organize Cell Tags$", "^Select Cell Tag$", "^Edit Cell Tag$"
USAGE, USAGE_ITEM = "^About Sending Usage Statistics$", "About Sending Usage Statistics..."


def focused(s, path, what):
    s.wait_layout(what, lambda layout: (layout.find(path) or {}).get("focused"))


def return_on(s, button, dialog, shot):
    """Return pressed while the button has the focus: the dialog closes by
    it, and no window the button opens comes up."""
    s.tab_to(button)
    s.shot(shot)
    s.key("Return")
    s.wait_gone(dialog, 10)
    if s.windows(EDITOR):
        raise E2EError("Return on %s opened the tag editor" % button)


def run(args):
    with Session("returnkey", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, cell_map = scene.project, scene.cell_map
        options = os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop")
        panes = s.open_maximised(project)
        # The part's cell shows its cell map in the Cell List, whose tag bar
        # opens the tag dialogs.
        panes.select_timeline_part("turn")

        # ---- the tag organiser.
        s.click_control("@OpenCellTagOrganizer")
        s.wait_window(ORGANIZER, 10)
        focused(s, "TagOrganizer.AddButton", "the organiser's Add focused")
        s.shot("organizer-add-focused")
        s.click_control("TagOrganizer.AddButton")
        s.wait_window(EDITOR, 10)
        focused(s, "TagEditor.NameEdit", "the tag editor's name field focused")
        s.type("round")
        s.click_control("TagEditor.ColorButton5")
        s.click_control("TagEditor.OkButton")
        s.wait_gone(EDITOR, 10)
        s.wait_layout("the new pill", lambda layout: layout.find("TagOrganizer.TagListBox/=round"))
        return_on(s, "TagOrganizer.AddButton", ORGANIZER, "organizer-return-on-add")
        s.saved_match(project, r"<cellTags>\s*<value>\s*<name>round</name>",
                      "Return on Add did not keep the organiser's new tag")

        # ---- the tag selector for the cell disc.
        panes.select_cell("disc")
        s.click_control("@SelectCellTag")
        s.wait_window(SELECTOR, 10)
        focused(s, "TagSelector.AddButton", "the selector's Add focused")
        rows = s.placed_entry("the selector's row", lambda layout: layout.rows("TagSelector.TagListBox"))
        box = Layout.rect(rows[0])
        mark = Rect(box.x, box.y, 24, box.h)
        unchecked = s.grab(mark)
        s.click(box.x + 12, box.y + box.h // 2)
        s.wait_pixels("the row's box checked", mark, lambda image: ImageChops.difference(unchecked, image).getbbox(), 10)
        return_on(s, "TagSelector.AddButton", SELECTOR, "selector-return-on-add")
        disc = s.saved_match(cell_map, r"<cell>\s*<name>disc</name>(.*?)</cell>", "no cell disc saved", re.S).group(1)
        if "<value>round</value>" not in disc:
            raise E2EError("Return on Add did not give disc the tag round")

        # ---- Help > About Sending Usage Statistics.
        s.menu_choose("Help", USAGE_ITEM)
        s.wait_window(USAGE, 20)
        focused(s, "SendLogSettingsDialog.BtnFind", "Open Saved Folder focused")
        s.shot("usage-opened")
        s.click_control("SendLogSettingsDialog.selectNotUse")
        s.wait_layout("Do not send chosen",
                      lambda layout: (layout.find("SendLogSettingsDialog.selectNotUse") or {}).get("checked"))
        return_on(s, "SendLogSettingsDialog.BtnFind", USAGE, "usage-return-on-open-saved-folder")
        with open(options, encoding="utf-8") as f:
            if not re.search(r"<sendUsageStatistics>0</sendUsageStatistics>", f.read()):
                raise E2EError("Return did not store the choice not to send")
        s.shot("closed")
        s.quit()


if __name__ == "__main__":
    session_main(run)
