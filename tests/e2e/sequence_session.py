"""The sequence editor in the running program: a double click on the
sequence intro of moves.moqe in the Project pane opens "Sequence Editor",
whose row "hero : walk  <2>" is red (the hero pack has no walk); a double
click on the row opens "Sequence Animation Editor", where the villain pack's
walk is chosen and the repeat count set to 3; the row then reads
"villain : walk  <3>" in white. OK, Save All: the saved sequence pack holds
the new item, one undo brings the old one back. Then the number and name,
each field left by Tab: "x12345678" typed into the Index refuses the letter
aloud and shows 999999, its range's end, as it is typed and after Tab;
7 and "opening" show in the Project pane at once and after Save All, and
in the saved pack."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_project, session_main, wait_until

EDITOR = "^Sequence Editor$"
ITEM_EDITOR = "^Sequence Animation Editor$"


def add_walk_to_villain(project):
    """The villain pack of the copy gets an animation walk beside its setup."""
    pack = os.path.join(os.path.dirname(project), "anime", "villain.moae")
    with open(pack, encoding="utf-8") as f:
        text = f.read()
    setup = re.search(r"\t\t<anime>.*?</anime>\n", text, re.S).group(0)
    walk = setup.replace("<name>Setup</name>", "<name>walk</name>", 1).replace(
        "<isSetup>1</isSetup>", "<isSetup>0</isSetup>", 1)
    with open(pack, "w", encoding="utf-8") as f:
        f.write(text.replace(setup, setup + walk, 1))


def sequence_items(motool, project):
    """The items of the sequence pack moves.moqe as `motool dump` of the
    project shows them: [(pack, animation, repeat count)]."""
    dumped = dump_text(motool, project)
    part = dumped.split("== sequence pack moves.moqe", 1)
    if len(part) < 2:
        raise E2EError("the dump shows no sequence pack moves.moqe")
    return re.findall(r"<refAnimePack>([^<]*)</refAnimePack>\s*<refAnime>([^<]*)</refAnime>\s*"
                      r"<repeatCount>(-?\d+)</repeatCount>", part[1])


def dump_text(motool, document):
    """`motool dump` of a document as its text."""
    result = subprocess.run([motool, "dump", document], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise E2EError("motool dump failed: " + result.stdout)
    return result.stdout


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("sequence", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        add_walk_to_villain(project)
        if sequence_items(args.motool, project) != [("hero", "walk", "2")]:
            raise E2EError("the fixture's sequence changed: %r" % sequence_items(args.motool, project))
        panes = s.open_maximised(project)
        s.shot("opened")


        def red_text(rect):
            """Whether the row's text is drawn in red."""
            image = s.grab(rect)
            return any(r > 180 and g < 80 and b < 80 for r, g, b in image.getdata())

        # The Project pane: the sequence pack's sequence.
        s.double_click(*panes.source_item("(0) - intro"))
        editor = s.wait_window(EDITOR, 10)
        s.wait_layout("the sequence editor's rows",
                      lambda layout: layout.row_texts("SequenceEditorDialog.ListBoxList"))
        if s.layout().row_texts("SequenceEditorDialog.ListBoxList") != ["hero : walk  <2>"]:
            raise E2EError("the sequence editor shows %r" % s.layout().row_texts("SequenceEditorDialog.ListBoxList"))
        row = Layout.rect(s.placed_entry("the sequence editor's first row", lambda layout: (
            lambda rows: rows and rows[0])(layout.rows("SequenceEditorDialog.ListBoxList"))))
        wait_until("the row of the missing animation in red", lambda: red_text(row), 10)
        s.shot("sequence-editor-red-row")

        # The item editor: hero has no walk (only its setup), villain has.
        s.double_click(*row.centre())
        s.wait_window(ITEM_EDITOR, 10)
        packs = "SequenceItemEditorDialog.ListBoxAnimationPack"
        animes = "SequenceItemEditorDialog.ListBoxAnimation"
        s.wait_layout("the packs", lambda layout: layout.row_texts(packs) == ["hero", "villain"])
        if s.layout().row_texts(animes):
            raise E2EError("the hero pack offers %r" % s.layout().row_texts(animes))
        s.shot("item-editor-hero")
        s.click(*Layout.rect(s.layout().rows(packs)[1]).centre())
        s.wait_layout("villain's animations", lambda layout: layout.row_texts(animes) == ["walk"])
        s.click(*Layout.rect(s.layout().rows(animes)[0]).centre())
        s.enter(s.control("SequenceItemEditorDialog.TextBoxRepeatCount").centre(), "3")
        s.wait_text("SequenceItemEditorDialog.TextBoxRepeatCount", "3")
        s.shot("item-editor-villain-walk-3")
        s.click_control("SequenceItemEditorDialog.ButtonOK")
        s.wait_gone(ITEM_EDITOR, 10)
        s.wait_layout("the edited row", lambda layout: layout.row_texts("SequenceEditorDialog.ListBoxList") ==
                      ["villain : walk  <3>"])
        row = Layout.rect(s.layout().rows("SequenceEditorDialog.ListBoxList")[0])
        s.shot("sequence-editor-edited")
        if red_text(row):
            raise E2EError("the row of an animation the project has is red")
        s.click_control("SequenceEditorDialog.ButtonOK")
        s.wait_gone(EDITOR, 10)

        s.save_all()
        items = sequence_items(args.motool, project)
        if items != [("villain", "walk", "3")]:
            raise E2EError("the saved sequence holds %r" % items)
        s.shot("saved")
        # One undo step gives the old item back.
        s.edit_key("ctrl+z")
        s.save_all()
        if sequence_items(args.motool, project) != [("hero", "walk", "2")]:
            raise E2EError("undo left %r" % sequence_items(args.motool, project))

        # The number and name, each field left by Tab: a letter typed into
        # the Index is refused aloud, a number typed past its range shows
        # its end (999999) as it is typed and after Tab, and the Project
        # pane shows the edit at once.
        s.double_click(*panes.source_item("(0) - intro"))
        s.wait_window(EDITOR, 10)
        index = "SequenceEditorDialog.TextBoxIndex"
        s.click_control(index)
        s.wait_layout("the Index to take the keyboard", lambda layout: (
            lambda c: c and c.get("focused"))(layout.find(index)))
        beeps = s.layout().beeps
        s.key("ctrl+a")
        s.type("x12345678")
        s.wait_text(index, "999999")
        if s.layout().beeps != beeps + 1:
            raise E2EError("the letter typed into the Index sounded %d refusals" % (s.layout().beeps - beeps))
        s.key("Tab")
        s.wait_text(index, "999999")
        s.wait_layout("Tab to move on to the Name", lambda layout: (
            lambda c: c and c.get("focused"))(layout.find("SequenceEditorDialog.TextBoxName")))
        s.shot("sequence-index-held-to-its-end")
        s.key("shift+Tab")
        s.key("ctrl+a")
        s.type("7")
        s.key("Tab")
        s.wait_text(index, "7")
        s.key("ctrl+a")
        s.type("opening")
        s.wait_text("SequenceEditorDialog.TextBoxName", "opening")
        s.click_control("SequenceEditorDialog.ButtonOK")
        s.wait_gone(EDITOR, 10)
        s.wait_layout("the Project pane to show the edited sequence",
                      lambda layout: any(Layout.text(c) == "(7) - opening" for c in layout.controls if "level" in c))
        s.shot("project-pane-follows")
        s.save_all()
        dumped = dump_text(args.motool, project).split("== sequence pack moves.moqe", 1)[-1]
        if not re.search(r"<name>opening</name>", dumped) or not re.search(r"<index>7</index>", dumped):
            raise E2EError("the saved sequence pack does not hold sequence 7 \"opening\"")
        if not any(Layout.text(c) == "(7) - opening" for c in s.layout().controls if "level" in c):
            raise E2EError("the Project pane lost the edit after Save All")
        s.quit()


if __name__ == "__main__":
    session_main(run)
