"""The keyboard's focus shows on radio buttons and check boxes as on the
other controls, reached by real Tab presses with the pointer away: in
Help > About Sending Usage Statistics each radio button, the checked one
and the other, looks otherwise while it has the focus than before, with the blue focus
frame the buttons and edits show, and looks as before once the focus has
moved on; Space then ticks the radio button that shows the focus, and the
dialog stays open. In Preferences the same holds for a ticked and an
unticked check box."""

import os
import sys

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Session, session_main

SENDING = "^About Sending Usage Statistics$"
PREFERENCES = "^Preferences$"
FOCUS_BLUE = (0x4A, 0x8F, 0xD8)
# Pixels of a focus frame round a box's mark and caption: two sides of the
# box's height and more than the mark's width above and below.
LEAST_FRAME = 2 * 15 + 2 * 20


def blue(image):
    return sum(1 for pixel in image.getdata() if pixel == FOCUS_BLUE)


def focused_name(s):
    entry = s.layout().focused()
    return entry and "%s.%s" % (entry.get("owner"), entry["name"])


def picture(s, path):
    """What the screen shows of the control, once it stands still."""
    return s.wait_still(s.control(path))


def check_focus_shows(s, path, unfocused, step):
    """Tab to the control: it looks otherwise than unfocused, by a frame
    of the focus blue; the picture is kept for the step."""
    s.tab_to(path)
    focused = picture(s, path)
    s.shot(step)
    if focused.size != unfocused.size or not ImageChops.difference(focused, unfocused).getbbox():
        raise E2EError("%s looks the same focused as before the focus came to it" % path)
    more = blue(focused) - blue(unfocused)
    if more < LEAST_FRAME:
        raise E2EError("%s focused shows %d more pixels of the focus blue, not a frame" % (path, more))
    print("%s: %d more pixels of the focus blue with the focus" % (path, more))


def check_unfocused_again(s, path, unfocused):
    shown = picture(s, path)
    if shown.size != unfocused.size or ImageChops.difference(shown, unfocused).getbbox():
        raise E2EError("%s still looks focused after the focus moved on to %s" % (path, focused_name(s)))


def open_dialog(s, menu, item, title, ticked, unticked, step):
    """Opens the dialog from the menu, the pointer kept away from it; the
    pictures of its ticked and its unticked control before the focus
    comes to either."""
    s.main_takes_keys()
    s.menu_choose(menu, item)
    window = s.wait_window(title, 20)
    s.opened_with_keyboard(window, item)
    s.move(0, 0)
    layout = s.wait_layout("the controls of " + item, lambda layout: layout.find(ticked) and layout.find(unticked)
                           and layout)
    if not layout.find(ticked).get("checked") or layout.find(unticked).get("checked"):
        raise E2EError("a fresh home shows %s %s and %s %s" % tuple(
            x for path in (ticked, unticked) for x in (path, "ticked" if layout.find(path).get("checked") else
                                                       "unticked")))
    if focused_name(s) in (ticked, unticked):
        raise E2EError("%s has the focus as the dialog opens" % focused_name(s))
    before = {path: picture(s, path) for path in (ticked, unticked)}
    s.shot(step)
    return window, before


def usage_statistics(s):
    send, do_not_send = "SendLogSettingsDialog.selectSend", "SendLogSettingsDialog.selectNotUse"
    window, before = open_dialog(s, "Help", "About Sending Usage Statistics...", SENDING, send, do_not_send, "sending-opened")
    check_focus_shows(s, send, before[send], "checked-radio-focused")
    check_unfocused_again(s, do_not_send, before[do_not_send])
    check_focus_shows(s, do_not_send, before[do_not_send], "unchecked-radio-focused")
    check_unfocused_again(s, send, before[send])
    # Space for the radio button that shows the focus ticks it.
    s.key("space")
    s.wait_layout("Space to tick the focused radio button", lambda layout: (
        lambda c: c and c.get("checked") and c.get("focused"))(layout.find(do_not_send)))
    if window not in s.windows(SENDING):
        raise E2EError("Space for the focused radio button closed the dialog")
    s.shot("space-ticked")
    s.key("Escape")
    s.wait_gone(SENDING, 10)


def preferences(s):
    ticked, unticked = "EnvironmentPage1.CheckBox_dontQueryDeleteFile", "EnvironmentPage1.CheckBox_ToolBarSmallIcon"
    _, before = open_dialog(s, "Motiloom", "Preferences...", PREFERENCES, ticked, unticked, "preferences-opened")
    check_focus_shows(s, unticked, before[unticked], "unticked-check-box-focused")
    check_focus_shows(s, ticked, before[ticked], "ticked-check-box-focused")
    check_unfocused_again(s, unticked, before[unticked])
    s.key("Escape")
    s.wait_gone(PREFERENCES, 10)


def run(args):
    with Session("focuslook", args.program, args.source, args.artifacts) as s:
        s.start()
        s.dismiss_first_start_notices()
        s.dismiss_reports()
        usage_statistics(s)
        preferences(s)
        s.quit()


if __name__ == "__main__":
    session_main(run)
