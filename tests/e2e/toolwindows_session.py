"""The tool windows in the running program: on the scene fixture at "Turn"
with the part turn current, Window > User Data shows the user-data editor,
its integer switched on and 7 typed and confirmed with Return make a USER
key of turn at frame 0 holding 7 in the saved pack; Window > Preview shows
the preview window, whose GL view draws the animation as `motool render`
draws it (the preview's zoom doubles the fixture's small canvas)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Rect, Session, canvas_background, compare_canvas, copy_scene, dump,
                          part_keys, render_reference, session_main, wait_until)

USER_DATA, PREVIEW = "^User Data$", "^Preview$"


def run(args):
    with Session("toolwindows", args.program, args.source, args.artifacts) as s:
        s.motool = args.motool
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        panes = s.open_maximised(project)
        panes.select_timeline_part("turn")
        s.shot("opened")

        s.menu_choose("Window", "User Data")
        editor = s.wait_window(USER_DATA, 10)
        s.wait_form_placed(editor, "MoV4UserDataEditor")
        s.click_control("MoV4UserDataEditor.IntegerCheckBox")
        s.wait_layout("the integer switched on and its box focused", lambda layout: (
            lambda box, field: box and box.get("checked") and field and field.get("focused"))(
                layout.find("MoV4UserDataEditor.IntegerCheckBox"), layout.find("MoV4UserDataEditor.IntegerNumberBox")))
        s.key("ctrl+a")
        s.type("7")
        s.key("Return")
        s.wait_layout("the typed integer confirmed", lambda layout: (
            lambda field: field and not field.get("focused") and field.get("text") == "7")(
                layout.find("MoV4UserDataEditor.IntegerNumberBox")))
        s.shot("user-data-typed")
        wait_until("the caption marking the project modified", lambda: s.title(s.main).startswith("* "), 10)

        # The editor came up at the mouse, over the menu bar: it moves aside.
        placed = s.geometry(editor)
        s.move_resize(editor, Rect(s.screen[0] - placed.w - 40, s.screen[1] - placed.h - 60, placed.w, placed.h))
        wait_until("the editor moved aside", lambda: s.geometry(editor).y > s.screen[1] // 2, 10)
        s.activate(s.main)
        s.menu_choose("Window", "Preview")
        preview = s.wait_window(PREVIEW, 10)
        view = s.settled_view(preview)
        # The preview took the keyboard as it opened: back to the main window.
        s.activate(s.main)
        s.save_all()
        screen = s.shot("preview-shown")
        background = canvas_background(screen, view, (view.w, view.h))
        reference = render_reference(s.motool, project, "scene/Turn", 0, background,
                                     os.path.join(s.shots, "%02d-preview-render.png" % s.step))
        if (view.w, view.h) != (reference.width * 2, reference.height * 2):
            raise E2EError("the preview's view is %dx%d, not the canvas at 200 %%" % (view.w, view.h))
        doubled = reference.resize((view.w, view.h))
        everything, parts, count = compare_canvas(screen, view, doubled,
                                                  os.path.join(s.shots, "%02d-preview-diff.png" % s.step))
        print("preview: %.3f of the view, %.3f of %d part pixels match" % (everything, parts, count))
        if count < 100 or everything < 0.95 or parts < 0.88:
            raise E2EError("the preview differs from motool render (%.3f, %.3f of %d)" % (everything, parts, count))

        keys = part_keys(dump(s.motool, pack), "Turn", "turn", fields=True).get("USER", {})
        print("USER keys of turn:", keys)
        if keys.get(0, {}).get("integer") != "7":
            raise E2EError("the saved pack holds no USER key of turn at 0 with the integer 7: %r" % keys)
        s.close_window(preview)
        s.wait_gone(PREVIEW, 10)
        s.close_window(editor)
        s.wait_gone(USER_DATA, 10)
        s.quit()


if __name__ == "__main__":
    session_main(run)
