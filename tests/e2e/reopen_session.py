"""Every editor and tool window opens again on every opening, in the running
program: each is opened twice from its way in, shows, takes input (a
control toggled or a field typed, read back from the program's layout, or
a picture checked on the screen) and is closed by its close box the first
time and by Escape the second; each has the keyboard as it opens, and after
each closing the main window has it again.

- The hero fixture, started twice: the particle editor by a double click on
  spark.moee in the Project pane; its Loop box toggled.
- The weights fixture at its setup animation, "skin" selected: the weight
  window by the Layout tool bar's Manual Weights button, which a 1600 px
  wide screen leaves in the tool bar's overflow menu; in brush mode a click
  on a bone's name makes its row the selected one.
- The scene fixture at "Turn" as a project of the custom player whose
  attributes include the deprecated kinds, "turn" selected: Window >
  Preview (its first picture is `motool render`'s at the zoom it shows, and
  so are the pictures after its Zoom In and Zoom Out); the curve editor by the Z Axis
  Rotation row's interpolation button (Right in it moves the frame on);
  Window > User Data (its integer switched); the mesh editor from the Cell
  List's context menu on "quad" (its selection tool switched); the Parts
  Color, Vertex Deformation and Shader rows' buttons (a target option
  chosen, a corner's offset typed, the shader list opened); Window > Signal
  Editor (its Add opens the signal edit dialog)."""

import os
import sys
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Session, attribute_button, canvas_background, compare_canvas,
                          copy_project, copy_scene, offer_meshes, render_reference, session_main, use_custom_player,
                          wait_until)



def reopened(s, what, open_it, title, take_input):
    """Opens the window twice (open_it), waits until it shows and takes
    input (take_input(window, opening)), closes it by its close box, then
    by Escape, and waits until it is gone and the main window has the
    keyboard again."""
    for opening, closing in enumerate(("close box", "Escape"), 1):
        open_it(opening)
        window = s.wait_window(title, 20)
        # Opened by the user, it has the keyboard before anything is clicked.
        s.opened_with_keyboard(window, what)
        take_input(window, opening)
        s.shot("%s-%d" % (what, opening))
        if closing == "close box":
            s.close_window(window)
        else:
            s.activate(window)
            s.key("Escape")
        try:
            s.wait_gone(title, 15)
        except E2EError:
            raise E2EError("the %s's %s did not close it at opening %d" % (what, closing, opening))
        s.main_takes_keys()
        print("%s: opened, took input and closed by its %s (opening %d)" % (what, closing, opening))


def toggled(s, path, form=None):
    """Clicks the check box or option and waits until the program shows it
    in the other state."""
    entry = s.wait_layout("the control " + path, lambda layout: layout.find(path, form))
    before = bool(entry.get("checked"))
    s.click(*s.control(path, form=form).centre())
    s.wait_layout("%s %s" % (path, "cleared" if before else "checked"),
                  lambda layout: (lambda c: c and bool(c.get("checked")) != before)(layout.find(path, form)))


def window_item(s, item):
    """Chooses the Window menu's item."""
    s.activate(s.main)
    s.menu_choose("Window", item)


def particle_editor(s, args, start):
    data = os.path.join(args.source, "tests", "data")
    project = copy_project(os.path.join(data, "project", "hero"), os.path.join(s.work, "start%d" % start))
    panes = s.open_maximised(project)
    title = "^spark\\.moee - Effect Editor$"

    def open_it(opening):
        s.double_click(*panes.source_item("spark.moee"))
        if opening == 1 and start == 1:
            # The first opening of a HOME warns once about the platforms
            # that play effects.
            s.answer("^(Warning|Information)$", "Return", 10)

    reopened(s, "particle-editor", open_it, title, lambda window, _: toggled(s, "ParticleEditor.chkLoop"))
    s.quit_discarding()


def layout_tool_bar(source):
    """The commands of the Layout tool bar's buttons, in their order."""
    root = ElementTree.parse(os.path.join(source, "Main", "Res", "GUIXML_Common")).getroot()
    bar = next(b for b in root.iter("ToolBar") if b.get("ID") == "Layout")
    return [item.get("Command") for item in bar.iter("Item") if item.get("Command")]


def manual_weights(s, args):
    data = os.path.join(args.source, "tests", "data")
    project = copy_project(os.path.join(data, "playback", "weights"), s.work, ("weights.moae", "Setup"))
    panes = s.open_maximised(project)
    panes.select_timeline_part("skin")
    rows = "MoManualWeight.ListBoxBone"
    commands = layout_tool_bar(args.source)

    def hidden():
        shown = {c.get("tag") for c in s.layout().controls if c.get("class") == "TSpeedButton"}
        return [c for c in commands if c not in shown]

    def open_it(opening):
        s.activate(s.main)
        if "LoToggleManualWeight" not in hidden():
            s.click_control("@LoToggleManualWeight")
            return
        # The button lies in the overflow: its menu lists the hidden buttons.
        s.click_control("ShowHiddenToolsLayout")
        s.shown_item("Manual Weights")
        s.shot("pop-up-menu")
        s.choose("Manual Weights")

    bones = lambda layout: layout.find_all(rows + "/MoListBoxBoneItem")

    def take_input(window, opening):
        s.wait_layout("both bones listed", lambda layout: len(bones(layout)) == 2)
        s.click_control("MoManualWeight.ButtonModeBrush")
        s.wait_layout("the brush controls", lambda layout: layout.find("MoManualWeight.PopupBoxBrush"))
        layout = s.layout()
        target = next(r for r in bones(layout) if not r.get("selected"))
        name = next(c for c in layout.children(target) if c["name"] == "TextBoneName")
        s.click(*Layout.rect(name).centre())
        s.wait_layout("the row of the bone clicked selected", lambda layout: [
            r.get("index") for r in bones(layout) if r.get("selected")] == [target.get("index")])

    reopened(s, "manual-weights", open_it, "^Weight Editor$", take_input)
    s.quit_discarding()


def preview_matches_render(s, args, project, window, what):
    """The preview's settled picture is `motool render`'s of frame 0 at the
    size the preview shows the canvas."""
    view = s.settled_view(window)
    screen = s.shot(what)
    background = canvas_background(screen, view, (view.w, view.h))
    reference = render_reference(args.motool, project, "scene/Turn", 0, background,
                                 os.path.join(s.shots, "%02d-%s-render.png" % (s.step, what)))
    if view.w * reference.height != view.h * reference.width:
        raise E2EError("the preview's view is %dx%d, not the canvas's %dx%d zoomed"
                       % (view.w, view.h, reference.width, reference.height))
    everything, parts, count = compare_canvas(screen, view, reference.resize((view.w, view.h)),
                                              os.path.join(s.shots, "%02d-%s-diff.png" % (s.step, what)))
    print("%s: %.3f of the view, %.3f of %d part pixels match" % (what, everything, parts, count))
    if count < 100 or everything < 0.95 or parts < 0.88:
        raise E2EError("the %s differs from motool render (%.3f, %.3f of %d)" % (what, everything, parts, count))


def scene_windows(s, args):
    project = copy_scene(s).project
    use_custom_player(project)
    offer_meshes(project)
    panes = s.open_maximised(project)
    # Saved as opened: `motool render` draws what the preview shows.
    s.save_all()

    def select_turn():
        s.activate(s.main)
        panes.select_timeline_part("turn")

    # Window > Preview.
    def preview_input(window, opening):
        preview_matches_render(s, args, project, window, "preview-%d-first" % opening)
        status = "MoPreview.MOPreviewSubStatus"
        shown = Layout.text(s.wait_layout("the preview's zoom", lambda layout: layout.find(status)))
        # Zoom In and Zoom Out: the view grows, then shrinks (which uncovers
        # nothing the window system would have it draw again).
        for zoom in ("In", "Out"):
            s.click_control("@PreviewZoom" + zoom, form="MoPreview")
            s.wait_layout("the preview zoomed " + zoom.lower(), lambda layout: (
                lambda c: c and Layout.text(c) != shown)(layout.find(status)))
            shown = Layout.text(s.layout().find(status))
            preview_matches_render(s, args, project, window, "preview-%d-zoomed-%s" % (opening, zoom.lower()))

    reopened(s, "preview", lambda _: window_item(s, "Preview"), "^Preview$", preview_input)

    select_turn()

    def curve_editor(opening):
        select_turn()
        s.wait_layout("the Attribute pane's ROTZ row", lambda layout: layout.find("AttributeListBox/ROTZ/Interpolation"))
        s.click(*panes.attribute_field("ROTZ", "Interpolation").centre())

    def next_frame(window, opening):
        # Right in the editor: the program's frame (its field below the
        # timeline) moves on by one.
        frame = lambda layout: (lambda c: c and Layout.text(c))(layout.find("FrameTimeEdit"))
        shown = int(s.wait_layout("the frame field", frame))
        s.activate(window)
        s.key("Right")
        s.wait_layout("the frame %d" % (shown + 1), lambda layout: frame(layout) == str(shown + 1))

    reopened(s, "curve-editor", curve_editor, "^Curve Editor", next_frame)

    # Window > User Data.
    def user_data(opening):
        select_turn()
        window_item(s, "User Data")

    reopened(s, "user-data", user_data, "^User Data$",
             lambda window, _: toggled(s, "MoV4UserDataEditor.IntegerCheckBox"))

    def mesh_editor(opening):
        s.activate(s.main)
        if opening == 1:
            panes.select_source_item("scene.moce - (scene.png)")
            wait_until("the Cell List's rows", lambda: [r["name"] for r in panes.cell_rows()] == ["quad", "disc"], 10)
        # The context menu's Edit Mesh.
        s.click(*panes.item(panes.CELLS, "quad").centre(), button=3)
        s.choose("Edit Mesh")

    reopened(s, "mesh-editor", mesh_editor, "^Mesh Editor$",
             lambda window, _: toggled(s, "@MeshEditorSelect", form="MeshEditor"))

    def row_button(tag):
        def open_it(opening):
            select_turn()
            s.click(*attribute_button(s, panes, tag).centre())
        return open_it

    def parts_colour(window, opening):
        form = "MoPartsColorEditor."
        option = s.wait_layout("the target options", lambda layout: (
            lambda single: single and (form + ("VertexRadioButton" if single.get("checked") else "SingleRadioButton")))(
                layout.find(form + "SingleRadioButton")))
        toggled(s, option)

    reopened(s, "parts-colour", row_button("PCOL"), "^Parts Color$", parts_colour)

    def vertex_offset(window, opening):
        box = s.control("MoVertexAnimeEditor.num1X")
        s.type_into(box.centre(), str(2 + opening))
        s.key("Tab")

    reopened(s, "vertex-offset", row_button("VERT"), "^Vertex Deformation$", vertex_offset)

    def shader(window, opening):
        known = s.popups()
        s.click(*s.control("MoShaderEditor.ShaderIdPopupBox").centre())
        wait_until("the shader list", lambda: [w for w in s.popups() if w not in known], 10)
        s.shot("shader-list-%d" % opening)
        s.key("Escape")
        wait_until("the shader list closed", lambda: not [w for w in s.popups() if w not in known], 10)

    reopened(s, "shader", row_button("SHDR"), "^Shader$", shader)

    # Window > Signals, the signal editor. Its Add opens the signal edit
    # dialog (of the same caption), which Escape cancels.
    def signal_list(opening):
        select_turn()
        window_item(s, "Signals [β]")

    def add_signal(window, opening):
        s.click_control("MoSignalEditor.ButtonAddSignal")
        dialog = wait_until("the signal edit dialog", lambda: (
            [w for w in s.windows("^Signal Editor$") if w != window] or [None])[0], 10)
        s.shot("signal-edit-dialog-%d" % opening)
        s.activate(dialog)
        s.key("Escape")
        wait_until("the signal edit dialog closed", lambda: s.windows("^Signal Editor$") == [window], 10)

    reopened(s, "signal-editor", signal_list, "^Signal Editor$", add_signal)
    s.quit_discarding()


def run(args):
    with Session("reopen", args.program, args.source, args.artifacts) as s:
        # Twice after a start, twice again after a restart in the same HOME.
        for start in (1, 2):
            particle_editor(s, args, start)
        manual_weights(s, args)
        scene_windows(s, args)


if __name__ == "__main__":
    session_main(run)
