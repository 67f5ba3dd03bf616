"""Converting deprecated features in the running program, as a user who
opens an old project does: the scene opened at "Turn" keys a horizontal
flip, so the opening offers the conversion. Convert closes the offer, and
then, centred on the screen, the "Convert to Ver.6 compatible data" window
opens; OK converts, and a message gives the counts. The canvas at frame 5
still shows what `motool render` draws of the unconverted project; Save All
writes the pack, whose "mirror" part now has a local-scale key in place of
its flip key (`motool dump`); started again, the program opens the project
without the offer; from the Project menu the window comes at the mouse,
its platform list drops down, and Escape closes it without converting."""

import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Panes, Session, check_canvas, choose_in_popup, copy_scene, dump,
                          grid_off, part_keys, session_main, wait_until)

MESSAGES = "^(Warning|Information|Error)$"
FORM = "ConvertDeprecatedFeaturesDialog"
PLATFORM = FORM + ".comboNewPlatform"
STATUS = "ConvertDeprecatedFeaturesDialog.Status_Text"
CONVERT_ITEM = "Convert Deprecated Features To Ver.6 Compatible"
CONVERTER = "^Convert to Ver.6 compatible data$"
SIZE = (128, 96)   # the scene's canvas


def offer(session, timeout=30):
    """Closes what the opening reports until the offer shows (its Convert
    button in the layout); returns its window."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for window in session.windows(MESSAGES):
            if session.layout().find("=Convert"):
                return window
            session.close_window(window)
            # One message window may show the next message at once.
            wait_until("the report to close", lambda: window not in session.windows(MESSAGES) or
                       session.layout().find("=Convert"), 10)
        time.sleep(0.1)
    raise E2EError("the opening offered no conversion")


def no_offer(session, settle=4.0):
    """The opening ends without the offer: no message with a Convert button
    comes for a while (other reports are closed)."""
    deadline = time.monotonic() + settle
    while time.monotonic() < deadline:
        for window in session.windows(MESSAGES):
            if session.layout().find("=Convert"):
                session.shot("offered-again")
                raise E2EError("the converted project offers the conversion again")
            session.close_window(window)
        time.sleep(0.1)


def maximised_panes(session):
    """The main window maximised, its panes once the canvas took the size."""
    session.maximise(session.main)
    wait_until("the maximised window", lambda: session.geometry(session.main).w == session.screen[0], 10)
    wait_until("the canvas to take the new size", lambda: (
        lambda v: v and v.w > session.screen[0] * 3 // 8)(session.gl_view(session.main)), 10)
    panes = Panes(session)
    session.wait_still(panes.canvas)
    return panes


def from_the_menu(s):
    """Project > Convert Deprecated Features To Ver.6 Compatible: the
    window comes at the mouse; the pointer over the platform list shows its
    hint in the status strip; the list drops down under a click and takes
    the default from it; Escape closes it as Cancel,
    converting nothing."""
    s.menu("Project")
    s.shown_item(CONVERT_ITEM)
    s.shot("project-menu")
    s.choose(CONVERT_ITEM)
    x, y = s.pointer()
    dialog = s.wait_window(CONVERTER, 20)
    box = s.geometry(dialog)
    print("from the menu, the converter window: %r, the mouse at %r" % (box, (x, y)))
    if abs(box.x - x) > 20 or not 0 <= box.y - y <= 50:
        raise E2EError("the converter window is not at the mouse: %r" % box)
    s.wait_text(PLATFORM, "Do not change")
    # The pointer over the list names it in the status strip.
    combo = s.control_on_screen(PLATFORM, FORM)
    nudge = [0]

    def hinted():
        nudge[0] = 1 - nudge[0]
        s.move(combo.x + combo.w // 2 + nudge[0] * 4, combo.y + combo.h // 2)
        return (lambda c: c and Layout.text(c).startswith("Specify the new playback platform"))(
            s.layout().find(STATUS))

    wait_until("the platform's hint in the status strip", hinted, 10, 0.3)
    choose_in_popup(s, combo, "Default (Basic Items Available)")
    s.wait_text(PLATFORM, "Default (Basic Items Available)")
    s.shot("platform-chosen")
    s.key("Escape")
    s.wait_gone(CONVERTER, 10)
    time.sleep(1)
    if s.windows("^Information$") or s.title(s.main).startswith("* "):
        raise E2EError("Escape in the converter window converted the project")


def run(args):
    with Session("convert", args.program, args.source, args.artifacts) as s:
        s.motool = args.motool
        scene = copy_scene(s)
        project, pack = scene.project, scene.pack
        # What the canvas must still show: the project as it was.
        unconverted = os.path.join(s.work, "unconverted")
        shutil.copytree(os.path.dirname(project), unconverted)
        unconverted = os.path.join(unconverted, os.path.basename(project))
        before = part_keys(dump(args.motool, pack), "Setup", "mirror")
        if "FLPH" not in before or "LSCX" in before:
            raise E2EError("the fixture's mirror keys %r" % before)

        s.start(project)
        s.dismiss_first_start_notices()
        notice = offer(s)
        s.shot("offer")
        s.click_control("=Convert")
        dialog = s.wait_window(CONVERTER, 20)
        if notice in s.windows(MESSAGES):
            raise E2EError("the converter opened while the offer was still shown")
        # Centred on the screen, as opened from the offer.
        box = s.geometry(dialog)
        centre = (box.x + box.w // 2, box.y + box.h // 2)
        print("the converter window: %r, its centre %r" % (box, centre))
        if abs(centre[0] - s.screen[0] // 2) > 40 or abs(centre[1] - s.screen[1] // 2) > 60:
            raise E2EError("the converter window is not centred: %r" % box)
        s.shot("converter")
        s.click(*s.control_on_screen(FORM + ".buttonOK", FORM).centre())
        s.wait_gone(CONVERTER, 20)

        # The counts, in the message that ends the conversion.
        result = s.wait_window("^Information$", 20)
        shown = s.wait_layout("the result message", lambda layout: [
            Layout.text(c) for c in layout.controls if re.search(r"Success: \d+", c.get("text", ""))], 10)
        counts = re.search(r"Success: (\d+) Failure: (\d+)", shown[0])
        print("the result: %s" % shown[0].replace("\n", " "))
        if not counts or int(counts.group(1)) == 0 or int(counts.group(2)) != 0:
            raise E2EError("the conversion reported %r" % shown[0])
        s.shot("result")
        s.activate(result)
        s.key("Return")
        s.wait_gone("^Information$", 10)
        wait_until("the caption marking the converted project", lambda: s.title(s.main).startswith("* "), 10)

        # Converted, the scene looks as it did.
        panes = maximised_panes(s)
        grid_off(s, panes)
        s.click(*panes.ruler_point(5))
        wait_until("the ruler at frame 5", lambda: panes.ruler_frame() == 5, 10)
        s.wait_still(panes.canvas)
        check_canvas(s, panes.canvas, unconverted, "Turn", 5, SIZE, "converted-frame5")

        s.save_all()
        after = part_keys(dump(args.motool, pack), "Setup", "mirror")
        print("mirror in Setup, saved: %r" % after)
        if "FLPH" in after or after.get("LSCX") != {0: "-1"}:
            raise E2EError("the saved mirror keys %r" % after)
        s.shot("saved")
        s.quit()

        # Started again: no offer.
        s.start(project)
        s.expect_no_notices()
        wait_until("the project's caption", lambda: s.title(s.main).startswith("scene - "), 30)
        no_offer(s)
        s.shot("reopened")
        from_the_menu(s)
        s.quit()


if __name__ == "__main__":
    session_main(run)
