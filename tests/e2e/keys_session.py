"""Key edits of an older project in the running program, on the scene
fixture at "Turn" made into a project of the custom player whose list of
attributes still holds Color Blend, with a colour-blend key on "turn" at
frame 0 (red over the whole part) and three equal X keys on "glow":

- "turn" chosen in the timeline, the Attribute pane has a Color Blend row;
  its button opens "Edit color blend" at the pointer, within the screen.
  Vertex color, then Reset, then "Multiplication" from the blend operation
  drop-down, each with the mouse, and the window closed by its close box:
  the canvas shows turn otherwise, the saved key is per corner, rates 0,
  blend mul. One Undo brings back the key and the canvas as they were (the
  first write is the one undo step, the later writes none).
- The Parts Color row's button opens "Parts Color"; Vertex color, the
  blend operation's list opened by Space (it marks the operation shown),
  Down and Return, and the close box: the saved pack holds turn's
  parts-colour key at frame 0 per vertex, blended by the operation below
  the one shown, and one Undo takes the key away again.
- Edit > Animation > Optimize Keys: the animation selector with the
  optimiser's kinds beside it, Turn checked; OK: the saved pack keeps
  glow's first X key only and turn's two rotation keys, and `motool
  render` draws frame 5 as before. Opened again, Clear Selection and OK
  run no edit: the next Undo reverts the optimisation itself."""

import os
import re
import sys
import tempfile

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Session, attribute_button, copy_scene, dump, part_keys,
                          render_reference, selector_pack_box, session_main, use_custom_player, wait_until)

EDITOR = "^Edit color blend$"
OPTIMISER = "^Remove changeless keys$"
FORM = "MoColorBlendEditor."
PARTS_EDITOR = "^Parts Color$"
PARTS_FORM = "MoPartsColorEditor."
# What the default player blends.
BLEND_OPERATIONS = ["Mix", "Multiplication", "Addition", "Subtraction"]
BLEND_CODES = {"Mix": "mix", "Multiplication": "mul", "Addition": "add", "Subtraction": "sub"}
RED_OVER_TURN = ('<attribute tag="VCOL"><key time="0"><value><target>whole</target><blendType>mix</blendType>'
                 '<color><rgba>FFFF0000</rgba><rate>1</rate></color></value></key></attribute>')
GLOW_STILL = ('<partAnime><partName>glow</partName><attributes><attribute tag="POSX">'
              '<key time="0" ipType="linear"><value>8</value></key>'
              '<key time="5" ipType="linear"><value>8</value></key>'
              '<key time="10" ipType="linear"><value>8</value></key>'
              '</attribute></attributes></partAnime>')


def older_project(project, pack):
    """The custom player with Color Blend available; turn's colour-blend
    key and glow's changeless X keys in Turn."""
    use_custom_player(project)
    with open(pack, encoding="utf-8") as f:
        text = f.read()
    turn = text.index("<name>Turn</name>")
    end = text.index("</attributes></partAnime>", turn)
    text = text[:end] + RED_OVER_TURN + "</attributes></partAnime>" + GLOW_STILL + text[end + 25:]
    with open(pack, "w", encoding="utf-8") as f:
        f.write(text)


def colour_blend(lines):
    """turn's colour-blend key at frame 0 in Turn: {field path: value}."""
    keys = [k for k, v in lines.items() if v == "VCOL" and k.endswith("@tag")]
    if len(keys) != 1:
        raise E2EError("the pack holds %d colour-blend tracks" % len(keys))
    track = keys[0][:-len("@tag")]
    if lines.get(track + "/key[0]@time") != "0" or track + "/key[1]@time" in lines:
        raise E2EError("the colour-blend track is no single key at frame 0")
    value = track + "/key[0]/value[0]/"
    return {re.sub(r"\[0\]", "", k[len(value):]): v for k, v in lines.items() if k.startswith(value)}


def parts_colour_field(lines, field):
    """A field of turn's parts-colour key at frame 0 in Turn, None without one."""
    for key, value in lines.items():
        if value == "PCOL" and key.endswith("@tag"):
            track = key[:-len("@tag")]
            if lines.get(track + "/key[0]@time") == "0":
                return lines.get(track + "/key[0]/value[0]/%s[0]" % field)
    return None


def next_blend_by_down(s, path):
    """Opens the blend operation's list with Space: it marks the operation
    shown, and Down then Return take the one below it. That operation."""
    current = s.wait_layout("the blend operation shown", lambda layout: (
        lambda c: c and Layout.text(c))(layout.find(path)))
    following = BLEND_OPERATIONS[BLEND_OPERATIONS.index(current) + 1]
    s.tab_to(path)
    s.key("space")
    window, _ = s.shown_item(current)
    s.wait_layout("the list to open on %s" % current, lambda layout: s.marked_text(window, layout) == current)
    s.shot("blend-list-opened")
    s.key("Down")
    s.wait_layout("Down to mark %s" % following, lambda layout: s.marked_text(window, layout) == following)
    s.key("Return")
    s.wait_text(path, following)
    s.shot("blend-by-down")
    return following


def differs(a, b):
    """Whether two pictures of the canvas differ by more than a shade."""
    return ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 24 else 0).getbbox() is not None


def pick(s, box, text):
    """Clicks the drop-down box, then the entry of the text in the menu it
    opens (above the box when the box is low on the screen); the texts of
    the menu's entries."""
    s.click(*box.centre())
    window, _ = s.shown_item(text)
    s.shot("drop-down")
    entries = next(items for shown, items in s.popup_items(s.layout()) if shown == window)
    s.choose(text)
    return [e["text"] for e in entries]


def run(args):
    with Session("keys", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        older_project(project, pack)
        # The opening offers the conversion of the deprecated keys: Later (its
        # close box) keeps them.
        panes = s.open_maximised(project)
        s.shot("opened")
        # turn chosen: the Color Blend row's button opens the editor.
        panes.select_timeline_part("turn")
        canvas = s.settled_view(s.main)
        opened = s.wait_still(canvas)
        button = attribute_button(s, panes, "VCOL")
        s.shot("color-blend-row")
        s.click(*button.centre())
        editor = s.wait_window(EDITOR, 15)
        s.wait_layout("Single color checked", lambda layout: (
            lambda c: c and c.get("checked"))(layout.find(FORM + "SingleRadioButton")))
        # At the pointer (the button's centre), moved as far as the screen
        # asks: the first opening, before the window has had a frame, too.
        place = s.framed_geometry(editor)
        print("the editor at", place, "the button at", button)
        if place.x + place.w > s.screen[0] or place.y + place.h > s.screen[1] or place.x > button.centre()[0]:
            raise E2EError("the editor at %r does not lie at the pointer within the screen" % place)
        s.shot("color-blend-editor")

        s.click_control(FORM + "VertexRadioButton")
        s.wait_layout("Vertex color checked", lambda layout: (
            lambda c: c and c.get("checked"))(layout.find(FORM + "VertexRadioButton")))
        s.click_control(FORM + "ResetButton")
        box = s.control(FORM + "BlendTypePopupBox")
        shown = s.wait_layout("the blend operation", lambda layout: (
            lambda c: c and Layout.text(c))(layout.find(FORM + "BlendTypePopupBox")))
        print("the blend operation shown:", shown)
        if shown != "Mix":
            raise E2EError("the blend operation shows %r, not Mix" % shown)
        offered = pick(s, box, "Multiplication")
        if offered != BLEND_OPERATIONS:
            raise E2EError("the blend operation drop-down offers %r, not %r" % (offered, BLEND_OPERATIONS))
        s.wait_text(FORM + "BlendTypePopupBox", "Multiplication")
        s.shot("vertex-reset-multiply")
        s.close_window(editor)
        s.wait_gone(EDITOR, 10)
        wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
        s.wait_pixels("the canvas to show the edited key", canvas, lambda now: differs(opened, now), 10)
        s.wait_still(canvas)
        s.shot("edited")

        s.save_all()
        edited = colour_blend(dump(args.motool, pack))
        print("turn's colour blend after the editing:", edited)
        wanted = {"target": "vertex", "blendType": "mul"}
        wanted.update({corner + "/rate": "0" for corner in ("LT", "RT", "LB", "RB")})
        if any(edited.get(k) != v for k, v in wanted.items()):
            raise E2EError("the saved colour blend is %r, not %r" % (edited, wanted))

        # One Undo: the key as it was opened.
        s.edit_key("ctrl+z")
        s.save_all()
        undone = colour_blend(dump(args.motool, pack))
        print("turn's colour blend after one Undo:", undone)
        if undone != {"target": "whole", "blendType": "mix", "color/rgba": "FFFF0000", "color/rate": "1"}:
            raise E2EError("one Undo left the colour blend %r" % undone)
        s.wait_pixels("the canvas as it opened", canvas, lambda now: not differs(opened, now), 10)
        s.shot("undone")

        # The Parts Color row's button: Vertex color and the close box make
        # turn's key per vertex; one Undo takes the key away.
        s.click(*attribute_button(s, panes, "PCOL").centre())
        parts_colour = s.wait_window(PARTS_EDITOR, 15)
        s.wait_layout("Single color checked", lambda layout: (
            lambda c: c and c.get("checked"))(layout.find(PARTS_FORM + "SingleRadioButton")))
        s.shot("parts-color-editor")
        s.click_control(PARTS_FORM + "VertexRadioButton")
        s.wait_layout("Vertex color checked", lambda layout: (
            lambda c: c and c.get("checked"))(layout.find(PARTS_FORM + "VertexRadioButton")))
        s.shot("parts-color-vertex")
        following = next_blend_by_down(s, PARTS_FORM + "BlendTypePopupBox")
        s.close_window(parts_colour)
        s.wait_gone(PARTS_EDITOR, 10)
        s.save_all()
        saved = dump(args.motool, pack)
        target, blend = parts_colour_field(saved, "target"), parts_colour_field(saved, "blendType")
        print("turn's parts colour after the editing:", target, blend)
        if target != "vertex":
            raise E2EError("the saved parts-colour key's target is %r, not vertex" % target)
        if blend != BLEND_CODES[following]:
            raise E2EError("the saved parts-colour key blends by %r, not %s's %r" % (blend, following,
                                                                                   BLEND_CODES[following]))
        s.edit_key("ctrl+z")
        s.save_all()
        target = parts_colour_field(dump(args.motool, pack), "target")
        if target is not None:
            raise E2EError("one Undo left a parts-colour key of target %r" % target)

        # Edit > Animation > Optimize Keys: Turn comes checked, every kind
        # checked.
        with tempfile.TemporaryDirectory() as folder:
            before = render_reference(args.motool, project, "Turn", 5, (0, 0, 0), os.path.join(folder, "before.png"))
            s.menu_choose("Edit", "Animation", "Optimize Keys")
            s.wait_window(OPTIMISER, 15)
            s.wait_layout("Turn checked in the selector", lambda layout: (
                lambda box: box and box.get("checked"))(selector_pack_box(layout, "        Turn")))
            s.shot("optimiser")
            s.click_control("ObjectSelector.OkButton")
            s.wait_gone(OPTIMISER, 10)
            wait_until("the modified mark", lambda: s.title(s.main).startswith("* "), 10)
            s.save_all()
            saved = dump(args.motool, pack)
            glow, turn = part_keys(saved, "Turn", "glow"), part_keys(saved, "Turn", "turn")
            print("glow's keys:", glow, "turn's keys:", turn)
            if glow.get("POSX") != {0: "8"}:
                raise E2EError("glow's changeless X keys are %r, not the first alone" % glow.get("POSX"))
            if turn.get("ROTZ") != {0: "30", 10: "60"}:
                raise E2EError("turn's rotation keys became %r" % turn.get("ROTZ"))
            now = render_reference(args.motool, project, "Turn", 5, (0, 0, 0), os.path.join(folder, "after.png"))
            if ImageChops.difference(before, now).getbbox():
                raise E2EError("frame 5 draws otherwise after the optimisation")

        # Once more, Clear Selection: OK runs no edit, so the next Undo
        # reverts the optimisation.
        s.menu_choose("Edit", "Animation", "Optimize Keys")
        s.wait_window(OPTIMISER, 15)
        s.click_control("KeyOptimizerForm.ClearButton")
        s.wait_layout("every kind unchecked", lambda layout: (lambda boxes: boxes and not any(
            c.get("checked") for c in boxes))(layout.find_all("KeyOptimizerForm.AttrListBox/Checkbox")))
        s.shot("optimiser-cleared")
        s.click_control("ObjectSelector.OkButton")
        s.wait_gone(OPTIMISER, 10)
        if s.title(s.main).startswith("* "):
            raise E2EError("confirming no kinds changed the project")
        s.edit_key("ctrl+z")
        s.save_all()
        glow = part_keys(dump(args.motool, pack), "Turn", "glow")
        print("glow's keys after one Undo:", glow)
        if glow.get("POSX") != {0: "8", 5: "8", 10: "8"}:
            raise E2EError("one Undo after the cleared optimiser left glow's X keys %r" % glow.get("POSX"))
        s.quit()


if __name__ == "__main__":
    session_main(run)
