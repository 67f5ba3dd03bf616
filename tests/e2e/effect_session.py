"""The particle editor in the running program: a double click on spark.moee
in the Project pane opens "spark.moee - Effect Editor", whose preview draws
the emitter's particles (the copy's emitter draws the cell "c" of body.moce);
the tree's context menu adds Emitter_2 below the root and the caption gains
"* "; the editor's Undo takes it away and Redo brings it back; closed by its
close box the project shows modified, and after Save All the saved effect
holds Emitter_2 with its particle below the root (`motool dump` of the
project). Values typed into Emitter_1's number boxes and left without
Return are the emitter's: Particles 50 left by Tab (the program's Undo and
Redo keys, pressed in the number box Tab went to, take it back to 20 and
bring it again), Initial Direction
"12,5" (a decimal comma) left by a click on the tree; its panel shows them
when made current again and the saved effect holds them."""

import os
import re
import subprocess
import sys
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Rect, Session, copy_project, give_effect_a_cell, session_main, wait_until

TITLE = "spark.moee - Effect Editor"


def lit(image):
    """The number of pixels brighter than the preview's black and its grey
    grid (particles are drawn from the cell's colours)."""
    count = 0
    for r, g, b in image.getdata():
        if max(r, g, b) - min(r, g, b) > 40 and max(r, g, b) > 80:
            count += 1
    return count


def tree_items(s):
    layout = s.layout()
    tree = layout.find("ParticleEditor.TreeView1")
    if not tree:
        return []
    ids = {tree["id"]}
    items = []
    for c in layout.controls:
        if c["parent"] in ids:
            ids.add(c["id"])
            if "text" in c:
                items.append(c)
    return items


def item_texts(s):
    return [c["text"].strip() for c in tree_items(s)]


def item_centre(s, text):
    for c in tree_items(s):
        if c["text"].strip() == text:
            return Rect(*c.get("shown", c["rect"])).centre()
    raise E2EError("the effect tree shows no %s (it shows %r)" % (text, item_texts(s)))


def value_box(s, caption):
    """The shown number box of the attribute row with that caption (the
    box stands below its caption), or None."""
    layout = s.layout()
    for label in layout.find_all("ParticleEditor.VertScrollBox1/=" + caption):
        y = Layout.rect(label, "rect").y
        boxes = [c for c in layout.children(layout.parent(label)) if c["class"] == "MoCustomSpinbox"
                 and 0 < Layout.rect(c, "rect").y - y <= 50]
        if boxes:
            return min(boxes, key=lambda c: Layout.rect(c, "rect").y)
    return None


def box_shows(s, caption, text):
    box = value_box(s, caption)
    return box is not None and "shown" not in box and box.get("text") == text


def show_box(s, caption, text):
    """The attribute panel paged down by its scroll bar (a press on its
    track's foot) until the row's box is shown whole with the text."""
    if not box_shows(s, caption, text):
        panel = s.control("ParticleEditor.VertScrollBox1")
        s.click(panel.x + panel.w - 5, panel.y + panel.h - 8)
    wait_until("%s showing %s" % (caption, text), lambda: box_shows(s, caption, text), 10)


def effect_document(motool, project, effect):
    """The effect's document as `motool dump` of the saved project shows it."""
    result = subprocess.run([motool, "dump", project], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise E2EError("motool dump failed: " + result.stdout)
    text = result.stdout.split("== effect %s\n" % effect, 1)
    if len(text) < 2:
        raise E2EError("the dump shows no effect %s" % effect)
    return ElementTree.fromstring(re.split(r"\n== ", text[1], 1)[0].encode("utf-8"))


def saved_nodes(motool, project, effect):
    """(name, index, parent index) of every node of the effect as `motool
    dump` of the saved project shows it."""
    return [(n.findtext("name"), int(n.findtext("arrayIndex")), int(n.findtext("parentIndex")))
            for n in effect_document(motool, project, effect).iter("node")]


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("effect", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        effect = os.path.join(os.path.dirname(project), "effects", "spark.moee")
        give_effect_a_cell(effect, "c", "body.moce")
        panes = s.open_maximised(project)

        # A double click on the effect's row opens the editor; the first
        # opening warns once about the platforms that play effects.
        s.double_click(*panes.source_item("spark.moee"))
        try:
            s.answer("^(Warning|Information)$", "Return", 10)
        except E2EError:
            pass
        editor = s.wait_window("^" + re.escape(TITLE) + "$", 20)
        # Clicked once it stands where its frame puts it.
        s.framed_geometry(editor, 20)
        view = wait_until("the editor's preview", lambda: s.gl_view(editor), 20)
        s.wait_pixels("the preview drawing particles", view, lambda image: lit(image) > 20, 20)
        wait_until("the effect tree", lambda: item_texts(s)[:3] == ["root", "Emitter_1[Emitter]",
                                                                      "Particle_1[Particle]"]
                   or item_texts(s)[:2] == ["root", "Emitter_1[Emitter]"], 10)
        s.shot("editor-open")

        # The root made current by a click, then its context menu's Add
        # Emitter.
        root = item_centre(s, "root")
        s.click(*root)
        s.wait_layout("the root current", lambda layout: any(
            c.get("selected") and c["text"].strip() == "root" for c in tree_items(s)))
        s.click(*root, button=3)
        s.choose("Add Emitter")
        wait_until("Emitter_2 in the tree", lambda: "Emitter_2[Emitter]" in item_texts(s), 10)
        wait_until("the modified mark", lambda: s.title(editor) == "* " + TITLE, 10)
        s.shot("emitter-added")

        # Undo and Redo of the editor's own history, by the program's keys.
        s.activate(editor)
        s.key("ctrl+z")
        wait_until("Emitter_2 undone", lambda: "Emitter_2[Emitter]" not in item_texts(s), 10)
        wait_until("the mark gone", lambda: s.title(editor) == TITLE, 10)
        s.key("ctrl+shift+z")
        wait_until("Emitter_2 redone", lambda: "Emitter_2[Emitter]" in item_texts(s), 10)
        wait_until("the modified mark again", lambda: s.title(editor) == "* " + TITLE, 10)
        s.shot("redone")

        # Emitter_1 made current; Particles typed and left by Tab.
        s.click(*item_centre(s, "Emitter_1[Emitter]"))
        wait_until("Emitter_1's Particles", lambda: box_shows(s, "Particles", "20"), 10)
        s.type_into(Layout.rect(value_box(s, "Particles")).centre(), "50")
        s.key("Tab")
        wait_until("Particles left", lambda: not value_box(s, "Particles").get("focused"), 10)
        # With the keyboard in a number box (the one Tab went to, then Emit
        # Particle Num's), the program's Undo and Redo keys are the editor's.
        for key, shown in (("ctrl+z", "20"), ("ctrl+shift+z", "50")):
            focused = s.layout().focused_in(editor)
            if not focused or focused["class"] != "MoCustomSpinbox":
                s.click(*Layout.rect(value_box(s, "Emit Particle Num")).centre())
                focused = wait_until("a number box with the keyboard", lambda: (lambda c: c if c and c["class"] ==
                                     "MoCustomSpinbox" else None)(s.layout().focused_in(editor)), 10)
            s.key(key)
            wait_until("Particles showing %s after %s" % (shown, key), lambda: box_shows(s, "Particles", shown), 10)
        s.shot("undone-and-redone-from-a-number-box")
        # Initial Direction, a decimal typed with a comma, left by a click
        # on the tree (which builds the panel again from the emitter).
        show_box(s, "Initial Direction", "0.00")
        s.type_into(Layout.rect(value_box(s, "Initial Direction")).centre(), "12,5")
        s.click(*item_centre(s, "Emitter_1[Emitter]"))
        s.shot("values-left")
        # Emitter_2 and back: the panel shows what Emitter_1 holds.
        s.click(*item_centre(s, "Emitter_2[Emitter]"))
        wait_until("Emitter_2's panel", lambda: box_shows(s, "Particles", "20"), 10)
        s.click(*item_centre(s, "Emitter_1[Emitter]"))
        wait_until("Emitter_1 holding Particles 50", lambda: box_shows(s, "Particles", "50"), 10)
        show_box(s, "Initial Direction", "12.50")
        s.shot("values-kept")

        s.close_window(editor)
        s.wait_gone("^(\\* )?" + re.escape(TITLE) + "$")
        wait_until("spark.moee's modified mark in the Project pane",
                   lambda: any(c.get("text", "").rstrip() == "spark.moee *" for c in panes.source_rows()), 10)
        s.shot("closed-modified")
        s.save_all()

        nodes = saved_nodes(args.motool, project, "spark.moee")
        print("saved nodes:", nodes)
        parents = {index: name for name, index, _ in nodes}
        emitter = [(index, parent) for name, index, parent in nodes if name == "Emitter_2"]
        if not emitter or parents.get(emitter[0][1]) != "Root":
            raise E2EError("the saved effect holds no Emitter_2 below the root: %r" % nodes)
        if not any(name == "Particle_2" and parent == emitter[0][0] for name, _, parent in nodes):
            raise E2EError("Emitter_2's particle is not saved below it: %r" % nodes)
        basic = next(n for n in effect_document(args.motool, project, "spark.moee").iter("node")
                     if n.findtext("name") == "Emitter_1").find("behavior/list/value[@name='Basic']")
        saved = (basic.findtext("maximumParticle"), float(basic.findtext("angle")))
        print("Emitter_1 saved Particles, Initial Direction:", saved)
        if saved != ("50", 12.5):
            raise E2EError("the saved Emitter_1 holds Particles %s, Initial Direction %s, not 50 and 12.5" % saved)
        s.quit()


if __name__ == "__main__":
    session_main(run)
