"""The batch and Labs dialogs in the running program, on the scene fixture
at "Turn" (11 frames):

- Edit > Animation > Scale Animation Length shows the animation selector
  with the scaler's factor beside the list; Turn checked, 200 typed, OK:
  the saved pack gives Turn 22 frames; one Undo gives it 11 again.
- Edit > Animation > Change Cell Map Reference: the grid's rows name the
  maps by path; the other map chosen in scene's drop-down: the saved pack
  refers to other.moce.
- Edit > Animation > Resize Animation: X typed as 2.0 for the scene
  pack: turn's saved setup position doubles.
- Labs > Multiple Animations lists the project's animations; Escape closes
  it. Labs > Find Attribute shows the attribute selector; Escape closes it.
- Labs > Instanced Animations shows the instance list of the animations
  an instance part may show (a second pack "other" is added to the copy);
  "other:Turn" chosen and "add to layout": the saved pack has an instance
  part "other_Turn" as the first child of the root. Chosen in the
  timeline, its Instance row's button opens the instance key editor at the
  pointer; Reverse checked and Escape: the saved key is reversed.
- An effect part from the timeline's tool bar: the effect selector from
  its Effect section lists spark (from the hero fixture, its emitter
  given scene's yellow disc) and, spark highlighted, its preview draws
  the particles; closed, the part names spark. Its Effect row's button
  opens the effect key editor; a start frame typed and left by Tab is
  committed at once, Tab goes on to the speed; a speed of 1.5 typed (a
  point whatever the locale) and the window closed: the saved key holds it. Played, the
  canvas shows the particles in the lower part of its frame.
- The layout's tool bar button opens the guideline settings; the other
  line type chosen from its drop-down with the mouse holds after Escape
  and reaches the saved options."""

import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Rect, Session, add_document_copy, attribute_button, canvas_rect,
                          choose_in_popup, copy_scene, dump, give_effect_a_cell, pack_parts, part_keys,
                          reference_grid_cells, selector_pack_box, session_main, wait_until)

SCALER = "^Scale Animation Length$"
CHANGER = "^Change Referenced Cellmap$"
RESIZER = "^Resize$"
MULTI = "^Multi Animation Preview"
ATTRIBUTES = "^Select Attribute$"
INSTANCES = "^InstanceList$"
GUIDELINES = "^Guideline Setting$"
INSTANCE_KEY = "^Instance Setting$"
EFFECTS = "^Select Effect$"
EFFECT_KEY = "^Effect Setting$"


def frame_count(lines, anime):
    for key, value in lines.items():
        found = re.fullmatch(r"(.*/animeList\[0\]/anime\[\d+\])/name\[0\]", key)
        if found and value == anime:
            return int(lines[found.group(1) + "/settings[0]/frameCount[0]"])
    raise E2EError("the pack holds no animation %s" % anime)


def add_second_pack(scene):
    """Copies of the pack and the cell map named "other" (an instance part
    of scene may show the other pack's animations; scene's keys may be
    moved to the other map); the effect feature on, for the hero fixture's
    effect spark."""
    add_document_copy(scene.project, scene.pack, "other")
    add_document_copy(scene.project, scene.cell_map, "other")
    with open(scene.project, encoding="utf-8") as f:
        text = f.read()
    effects = "<effectFileNames>\n\t\t<value>spark.moee</value>\n\t</effectFileNames>"
    features = "\t<availableFeatures><value>effect</value></availableFeatures>\n\t</settings>"
    with open(scene.project, "w", encoding="utf-8") as f:
        f.write(text.replace("<effectFileNames />", effects).replace("</settings>", features))


def add_spark(data, effects):
    """The hero fixture's effect spark in the copy's effects folder (a
    folder the scene fixture does not have), its emitter drawing scene's
    yellow disc and shooting downwards, into the canvas frame's lower
    part, where no part of scene lies."""
    os.makedirs(effects, exist_ok=True)
    spark = os.path.join(effects, "spark.moee")
    shutil.copy(os.path.join(data, "project", "hero", "effects", "spark.moee"), spark)
    give_effect_a_cell(spark, "disc", "scene.moce")
    with open(spark, encoding="utf-8") as f:
        text = f.read()
    with open(spark, "w", encoding="utf-8") as f:
        f.write(text.replace("<angle>0</angle>", "<angle>180</angle>", 1))


def particle_pixels(image):
    """The pixels of the disc cell's yellow, drawn over black or added to
    the canvas's grey (grid, axes and texts are grey, green or white)."""
    return sum(1 for r, g, b in image.getdata() if r > 200 and g > 200 and b < min(r, g) - 60)


def labs_item(s, item, pattern):
    """Chooses the Labs menu's item and waits for its window."""
    s.activate(s.main)
    s.keyboard_is_main()
    s.menu_choose("Velqar Labs", item)
    return s.wait_window(pattern, 10)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("batch", args.program, args.source, args.artifacts, screen=(2560, 1400)) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        add_second_pack(scene)
        add_spark(data, os.path.join(scene.folder, "effects"))
        panes = s.open_maximised(project)
        s.shot("opened")
        s.save_all()

        # Edit > Animation > Scale Animation Length. The current animation
        # comes checked.
        s.menu_choose("Edit", "Animation", "Scale Animation Length")
        s.wait_window(SCALER, 15)
        s.wait_layout("Turn checked in the selector", lambda layout: [
            Layout.text(c).strip() for c in layout.find_all("ObjectSelector.ObjectListBox/Checkbox")
            if c.get("checked")] or None)
        s.click_control("AnimationLengthScaler.ScaleFactorNumberBox")
        s.key("ctrl+a")
        s.type("200")
        s.wait_text("AnimationLengthScaler.ScaleFactorNumberBox", "200")
        s.shot("scaler-200")
        s.click_control("ObjectSelector.OkButton")
        s.wait_gone(SCALER, 10)
        wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
        s.save_all()
        count = frame_count(dump(args.motool, pack), "Turn")
        print("Turn's frames after scaling by 200 %:", count)
        if count != 22:
            raise E2EError("Turn has %d frames, not 22" % count)
        s.edit_key("ctrl+z")
        s.save_all()
        count = frame_count(dump(args.motool, pack), "Turn")
        if count != 11:
            raise E2EError("one Undo left Turn %d frames, not 11" % count)
        s.shot("scaled-and-undone")

        # Edit > Animation > Change Cell Map Reference: the grid
        # lists the maps by path, "n: path  →"; the Change To cell of scene's
        # row opens its drop-down, the other map chosen; the scene pack
        # checked, OK: its cell keys refer to the other map.
        s.menu_choose("Edit", "Animation", "Change Cell Map Reference")
        s.wait_window(CHANGER, 15)
        cells = s.placed_entry("the changer's grid", reference_grid_cells)
        names = [c["name"] for c in cells]
        print("the changer's grid:", names)
        if names != ["1: other.moce  →", "other.moce", "2: scene.moce  →", "scene.moce"]:
            raise E2EError("the changer's rows are %r" % names)
        # scene's pack checked: its Setup holds the cell keys.
        box = s.placed_entry("the scene pack's row", lambda layout: selector_pack_box(layout, "anime/scene.moae"))
        s.click(*Layout.rect(box).centre())
        s.wait_layout("scene's pack and animations checked", lambda layout: all(
            c.get("checked") for c in layout.find_all("ObjectSelector.ObjectListBox/Checkbox")[3:]))
        s.click(*Layout.rect(cells[3]).centre())
        s.choose("other.moce")
        s.wait_layout("scene's row changed to the other map", lambda layout: (
            lambda c: c and c[3]["name"] == "other.moce")(reference_grid_cells(layout)))
        s.shot("reference-changer")
        s.click_control("ObjectSelector.OkButton")
        s.wait_gone(CHANGER, 10)
        wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
        s.save_all()
        maps = [v for k, v in dump(args.motool, pack).items() if re.fullmatch(r".*/cellmapNames\[0\]/value\[\d+\]", k)]
        print("scene.moae's cell maps:", maps)
        if "other.moce" not in maps:
            raise E2EError("scene's cell keys do not refer to other.moce: %r" % maps)

        # Edit > Animation > Resize Animation: X typed as 2 (a
        # point whatever the locale) with the scene pack checked: turn's
        # setup position doubles.
        s.menu_choose("Edit", "Animation", "Resize Animation")
        s.wait_window(RESIZER, 15)
        box = s.placed_entry("the scene pack's row", lambda layout: selector_pack_box(layout, "anime/scene.moae"))
        if not box.get("checked"):
            s.click(*Layout.rect(box).centre())
        s.click_control("AnimationResizerForm.XNumberBox")
        s.key("ctrl+a")
        s.type("2.0")
        s.wait_text("AnimationResizerForm.XNumberBox", "2.0")
        s.shot("resizer")
        s.click_control("ObjectSelector.OkButton")
        s.wait_gone(RESIZER, 10)
        s.save_all()
        setup_x = part_keys(dump(args.motool, pack), "Setup", "turn").get("POSX", {}).get(0)
        print("turn's setup X after resizing by 2:", setup_x)
        if setup_x not in ("-64", "-64.0"):
            raise E2EError("turn's setup X is %r, not -64" % setup_x)

        # Labs > Multiple Animations: the project's animations; Escape
        # closes it.
        labs_item(s, "Multiple Animations", MULTI)
        s.shot("multi-animation")
        s.key("Escape")
        s.wait_gone(MULTI, 10)

        # Labs > Find Attribute.
        labs_item(s, "Find Attribute", ATTRIBUTES)
        s.shot("find-attribute")
        s.key("Escape")
        s.wait_gone(ATTRIBUTES, 10)

        # Labs > Instanced Animations: the other pack's Turn added to Turn.
        instances = labs_item(s, "Instanced Animations", INSTANCES)
        row = s.placed_entry("the instance list's other:Turn",
                           lambda layout: layout.find("InstanceList.ListBox1/=other:Turn"))
        s.click(*Layout.rect(row).centre())
        s.wait_layout("other:Turn chosen", lambda layout: (
            lambda r: r and r.get("selected"))(layout.find("InstanceList.ListBox1/=other:Turn")))
        s.shot("instance-list")
        s.click_control("InstanceList.AddButton")
        wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
        s.shot("instance-added")

        # The new part chosen in the timeline: its Instance row's button
        # opens the instance key editor; Reverse checked, Escape: the key
        # made holds it.
        s.activate(s.main)
        panes.select_timeline_part("other_Turn")
        s.click(*attribute_button(s, panes, "IPRM").centre())
        s.wait_window(INSTANCE_KEY, 15)
        s.wait_text("InstanceParamDlg.pop_startlabel", "_start")
        s.click_control("InstanceParamDlg.chk_reverse")
        s.wait_layout("Reverse checked", lambda layout: (
            lambda c: c and c.get("checked"))(layout.find("InstanceParamDlg.chk_reverse")))
        s.shot("instance-key-editor")
        s.key("Escape")
        s.wait_gone(INSTANCE_KEY, 10)

        # An effect part from the timeline's tool bar: its effect chosen in
        # the effect selector (spark highlighted, the preview shown), then
        # its Effect row's button opens the effect key editor; a speed of 1.5
        # typed and the window closed: the key holds it.
        panes.select_timeline_part("turn")
        before = {r["name"] for r in panes.timeline_rows()}
        s.click_control("@AddEmitterPart")
        emitter = s.wait_layout("the new effect part", lambda layout: (
            lambda new: new and new[0])([r["name"] for r in panes.timeline_rows() if r["name"] not in before]))
        s.wait_layout("the new part selected", lambda layout: [
            row["name"] for row in panes.timeline_rows() if row.get("selected")] == [emitter])
        s.click_control("AttributeFloating.btnParticleSelect")
        selector = s.wait_window(EFFECTS, 15)
        spark = s.placed_entry("spark listed", lambda layout: layout.find("EffectSelecter.ListBox1/=spark"))
        s.click(*Layout.rect(spark).centre())
        preview = wait_until("the preview's view", lambda: s.gl_view(selector), 15)
        s.wait_pixels("particles in the preview", preview, lambda image: particle_pixels(image) > 1500, 20)
        s.shot("effect-selector")
        s.close_window(selector)
        s.wait_gone(EFFECTS, 10)
        s.wait_text("AttributeFloating.btnParticleSelect", "spark")
        s.click(*attribute_button(s, panes, "EFCT").centre())
        effect_editor = s.wait_window(EFFECT_KEY, 15)
        # A start frame typed and left by Tab is committed there and then:
        # the field shows the number's own form, and the focus moved on.
        focused = lambda name: lambda layout: (lambda c: c and c.get("focused"))(
            layout.find("MoEffectAttrEditor." + name))
        s.type_into(s.control("MoEffectAttrEditor.StartTime_Edit").centre(), "000")
        s.key("Tab")
        s.wait_layout("Tab to move on from the start frame", lambda layout: not focused("StartTime_Edit")(layout))
        s.wait_text("MoEffectAttrEditor.StartTime_Edit", "0")
        s.key("Tab")
        s.wait_layout("Tab to reach the speed", focused("Speed_Edit"))
        s.shot("effect-start-left-by-tab")
        s.click_control("MoEffectAttrEditor.Speed_Edit")
        s.key("ctrl+a")
        s.type("1.5")
        s.wait_text("MoEffectAttrEditor.Speed_Edit", "1.5")
        s.shot("effect-key-editor")
        s.close_window(effect_editor)
        s.wait_gone(EFFECT_KEY, 10)

        # Played, the canvas shows the effect's particles in the lower part
        # of the canvas frame (which the view centres), empty at frame 0.
        s.activate(s.main)
        frame = canvas_rect(s.gl_view(s.main), (128, 96))
        below = Rect(frame.x, frame.y + 78, frame.w, 16)
        if particle_pixels(s.grab(below)):
            raise E2EError("the lower part of the canvas frame shows yellow at frame 0")
        s.click(*panes.buttons["play"])
        s.wait_pixels("the effect's particles on the playing canvas", below,
                      lambda image: particle_pixels(image) > 100, 20)
        s.shot("effect-playing")
        s.click(*panes.buttons["stop"])
        s.click(*panes.buttons["start"])
        wait_until("the ruler at frame 0", lambda: panes.ruler_frame() == 0, 10)

        s.activate(s.main)
        s.save_all()
        saved = dump(args.motool, pack)
        parts = pack_parts(saved)
        print("scene.moae's parts:", parts)
        if parts[:2] != ["root", "other_Turn"]:
            raise E2EError("no instance part other_Turn first under root: %r" % parts)
        prefix = next(k[:-len("/name[0]")] for k, v in saved.items()
                      if v == "other_Turn" and re.fullmatch(r".*/partList\[0\]/value\[\d+\]/name\[0\]", k))
        if saved.get(prefix + "/type[0]") != "instance":
            raise E2EError("other_Turn is a %r part" % saved.get(prefix + "/type[0]"))
        emitter_prefix = next(k[:-len("/name[0]")] for k, v in saved.items()
                              if v == emitter and re.fullmatch(r".*/partList\[0\]/value\[\d+\]/name\[0\]", k))
        if not any(k.startswith(emitter_prefix + "/") and v == "spark" for k, v in saved.items()):
            raise E2EError("the part %s names no effect spark" % emitter)
        effect = part_keys(saved, "Turn", emitter, fields=True).get("EFCT", {}).get(0, {})
        print("%s's effect key:" % emitter, effect)
        if effect.get("speed") != "1.5":
            raise E2EError("the effect key of %s has no speed 1.5: %r" % (emitter, effect))
        instance = part_keys(saved, "Turn", "other_Turn", fields=True).get("IPRM", {}).get(0, {})
        print("other_Turn's instance key:", instance)
        if instance.get("reverse") != "1":
            raise E2EError("the instance key of other_Turn is not reversed: %r" % instance)

        s.close_window(instances)
        s.wait_gone(INSTANCES, 10)

        # The layout's tool bar button (the screen is wide enough for the
        # whole tool bar): the guideline settings.
        s.activate(s.main)
        s.click_control("@LoChangeGuidelineSetting")
        s.wait_window(GUIDELINES, 15)
        box = "MoGuidelineSettingEditor.GuidelineSettingDispTypeComboBox"
        shown = s.wait_layout("the line type", lambda layout: (lambda c: c and Layout.text(c))(layout.find(box)))
        wanted = {"Solid": ("Dot", 0), "Dot": ("Solid", 1)}[shown]
        choose_in_popup(s, s.control(box), wanted[0])
        s.wait_text(box, wanted[0])
        s.shot("guideline-" + wanted[0].lower())
        s.key("Escape")
        s.wait_gone(GUIDELINES, 10)
        s.quit()
        options = [os.path.join(folder, name) for folder, _, names in os.walk(s.home) for name in names
                   if name.startswith("MoOption_v6.")]
        stored = "<guidelineSolid>%d</guidelineSolid>" % wanted[1]
        if not [f for f in options if stored in open(f, encoding="utf-8").read()]:
            raise E2EError("no options file keeps %s: %r" % (stored, options))


if __name__ == "__main__":
    session_main(run)
