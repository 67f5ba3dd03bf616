"""The Cell List's list-mode button in the running program: toggled ten times
on the scene copy and on a project of two packs, the Anime List shows a
thumbnail of every animation of the project, its own pack's too, and the
Project pane, the list and its tool bar are enabled again each time within
2 s of the caption's change (the thumbnail pass ends every time, also when
its first poll comes before the render pass). An animation the current
pack may not show (its own) dropped on the timeline makes nothing; the
other pack's becomes an instance part, dropped on the timeline and again
on the canvas, as the saved pack shows; each time the Attribute pane's
Instance row shows the animation it plays at once, without the warning of
a source it cannot find."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, add_document_copy, copy_scene, session_main, wait_until

CELL_MAP = "scene.moce - (scene.png)"   # the cell map's row of the Project pane
TOGGLE = "@ListModeToggle"
CAPTIONS = {True: "Anime List", False: "Cell List"}
ENABLED_WITHIN = 2.0   # seconds from the caption's change


def disabled_parts(s):
    """What of the Project pane, the Cell List and its tool bar is disabled."""
    layout = s.layout()
    found = []
    if any(c.get("disabled") for c in layout.controls if "level" in c and c.get("owner") == "SourceListFloating"):
        found.append("the Project tree")
    for path, what in (("ObjectListFloating.ListBox", "the list"), ("ObjectListFloating.ToolBarLayout", "its tool bar"),
                       (TOGGLE, "the list-mode button")):
        entry = layout.find(path)
        if not entry or entry.get("disabled"):
            found.append(what)
    return found


def caption_shown(s, text):
    """The Cell List pane's header reads the text."""
    layout = s.layout()
    pane = layout.pane("ObjectList")
    return pane and any(Layout.text(c) == text and c.get("class") == "TText" and pane.y <= c["rect"][1] < pane.y + 24
                        for c in layout.controls)


def toggle_ten_times(s, panes, animations, cells, name):
    """Ten clicks on the list-mode button; after each the caption changes,
    everything is enabled again within ENABLED_WITHIN and the list shows
    the animations (Anime List) or the cells (Cell List)."""
    slowest = 0.0
    for n in range(10):
        anime_list = n % 2 == 0
        s.click(*s.control(TOGGLE).centre())
        wait_until("the caption %s" % CAPTIONS[anime_list], lambda: caption_shown(s, CAPTIONS[anime_list]), 10)
        shown = time.monotonic()
        try:
            wait_until("the Project pane and the Cell List enabled", lambda: not disabled_parts(s), ENABLED_WITHIN)
        except E2EError:
            raise E2EError("toggle %d of %s: %s still disabled %.1f s after the caption changed" %
                           (n + 1, name, ", ".join(disabled_parts(s)), time.monotonic() - shown))
        slowest = max(slowest, time.monotonic() - shown)
        expected = animations if anime_list else cells
        wait_until("the list to show %r" % expected, lambda: [r["name"] for r in panes.cell_rows()] == expected, 10)
        if n < 2 or n >= 8:
            s.wait_still(panes.cell_list)
            s.shot("%s-toggle-%d-%s" % (name, n + 1, "anime-list" if anime_list else "cell-list"))
    print("%s: enabled again at most %.2f s after the caption changed" % (name, slowest))


def instance_parts(pack):
    """The saved pack's instance parts as (name, pack shown, animation shown)."""
    with open(pack, encoding="utf-8") as f:
        model = re.search(r"<partList>(.*?)</partList>", f.read(), re.S).group(1)
    return [(re.search(r"<name>([^<]*)</name>", part).group(1),) + refs.groups()
            for part in re.findall(r"<value>(.*?)</value>", model, re.S)
            for refs in [re.search(r"<refAnimePack>([^<]*)</refAnimePack>\s*<refAnime>([^<]*)</refAnime>", part)]
            if refs and refs.group(2)]


def shows_source(s, text):
    """The Attribute pane's Instance row names the animation, and its
    warning of a source not found is not shown."""
    layout = s.layout()
    box = layout.find("AttributeFloating.SourceAnimeComboBox")
    return box is not None and Layout.text(box) == text and not layout.find("SourceAnimenotFindText")


def drag_row(s, panes, name, onto):
    start = panes.item(panes.CELLS, name).centre()
    s.press(*start)
    for i in range(1, 13):
        s.move(start[0] + (onto[0] - start[0]) * i / 12, start[1] + (onto[1] - start[1]) * i / 12)
    s.release(*onto)


def run(args):
    with Session("animelist", args.program, args.source, args.artifacts) as s:
        # One pack: the Anime List shows its own animation (its setup
        # animation has no picture).
        os.makedirs(os.path.join(s.work, "one"))
        project = copy_scene(s, os.path.join(s.work, "one")).project
        panes = s.open_maximised(project)
        panes.select_source_item(CELL_MAP)
        s.wait_layout("the Cell List to list the cells", lambda layout: len(panes.cell_rows()) == 2)
        toggle_ten_times(s, panes, ["scene:Turn"], ["quad", "disc"], "one-pack")
        s.quit_discarding()

        # Two packs: both packs' animations.
        os.makedirs(os.path.join(s.work, "two"))
        scene = copy_scene(s, os.path.join(s.work, "two"))
        project, pack = scene.project, scene.pack
        # A second pack, stage.moae: the scene's pack under another name.
        add_document_copy(project, pack, "stage")
        panes = s.open_maximised(project)
        panes.select_source_item(CELL_MAP)
        s.wait_layout("the Cell List to list the cells", lambda layout: len(panes.cell_rows()) == 2)
        toggle_ten_times(s, panes, ["scene:Turn", "stage:Turn"], ["quad", "disc"], "two-packs")

        # In the Anime List, onto the timeline's root row: the scene's own
        # Turn is refused, the stage's becomes an instance part.
        s.click(*s.control(TOGGLE).centre())
        wait_until("the Anime List", lambda: caption_shown(s, CAPTIONS[True]) and not disabled_parts(s) and
                   [r["name"] for r in panes.cell_rows()] == ["scene:Turn", "stage:Turn"], 10)
        rows = len(panes.timeline_rows())
        drag_row(s, panes, "scene:Turn", panes.timeline_part("root"))
        s.wait_still(panes.timeline)
        s.shot("own-pack-dropped")
        drag_row(s, panes, "stage:Turn", panes.timeline_part("root"))
        s.wait_layout("the instance part's row on the timeline", lambda layout: len(panes.timeline_rows()) > rows, 30)
        s.wait_still(panes.timeline)
        s.shot("other-pack-dropped")
        if len(panes.timeline_rows()) != rows + 1:
            raise E2EError("the two drops gave the rows %r" % [r["name"] for r in panes.timeline_rows()])
        s.wait_layout("the Instance row naming stage:Turn", lambda layout: shows_source(s, "stage:Turn"))
        # The same onto the canvas: the new part current, its source shown.
        drag_row(s, panes, "stage:Turn", panes.canvas.centre())
        s.wait_layout("the second instance part's row", lambda layout: len(panes.timeline_rows()) > rows + 1, 30)
        s.wait_still(panes.timeline)
        s.shot("dropped-on-the-canvas")
        s.wait_layout("the Instance row of the canvas's part naming stage:Turn",
                      lambda layout: shows_source(s, "stage:Turn"))
        s.save_all()
        saved = instance_parts(pack)
        print("instance parts saved:", saved)
        if [refs for _, *refs in saved] != [["stage", "Turn"]] * 2:
            raise E2EError("the saved pack's instance parts are %r" % saved)
        s.quit()


if __name__ == "__main__":
    session_main(run)
