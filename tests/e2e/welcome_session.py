"""The notices of a first start answered by Return, as a user reading them
does: Return closes the usage notice, and Return on the Welcome presses its
default button, Open Support Page, whose page the desktop cannot show (its
opener fails). The error that says so is one window of its own with OK
alone, over the Welcome, which keeps its title, text, check box and
buttons; closing the error returns to the Welcome as it was, which stays
until its Close."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, fake_opener, session_main, wait_until

USAGE_NOTICE, ERROR = "^Information$", "^Error$"
INTRODUCTION_PAGE = "https://www.motiloom.example/en/introduction/"


def shown_box(layout, window):
    """What the layout lists of the message box in the window: its caption,
    text, check box and buttons left to right; None when it lists no such
    window."""
    form = next((i for i, f in enumerate(layout.forms) if f["window"] == window), None)
    if form is None:
        return None
    mine = [c for c in layout.controls if c["form"] == form]
    memo = next((c for c in mine if c["name"] == "Memo"), None)
    box = next((c for c in mine if c["name"] == "CheckBox1"), None)
    buttons = sorted((c for c in mine if c["class"] == "TButton"), key=lambda c: c["rect"][0])
    return {"caption": layout.forms[form]["caption"], "text": memo and Layout.text(memo),
            "check box": box and Layout.text(box), "buttons": [Layout.text(b) for b in buttons]}


def wait_box(s, what, window):
    return s.wait_layout(what, lambda layout: (lambda box: box and box["buttons"] and box)(shown_box(layout,
                                                                                                   window)))


def keyboard_on(s, window, what):
    """The notice has the keyboard, as a box the program shows does."""
    s.activate(window)
    wait_until("the keyboard with the " + what, lambda: s.has_keyboard(window), 10)


def run(args):
    with Session("welcome", args.program, args.source, args.artifacts) as s:
        asked = fake_opener(s.work, status=3)
        s.start()
        notice = s.wait_window(USAGE_NOTICE, 30)
        keyboard_on(s, notice, "usage notice")
        s.shot("usage-notice")
        s.key("Return")
        s.wait_gone(USAGE_NOTICE, 10)

        welcome = s.wait_window(s.NOTICES[1], 30)
        keyboard_on(s, welcome, "Welcome")
        before = wait_box(s, "the Welcome's texts and buttons", welcome)
        print("the Welcome: %r" % before)
        if before["buttons"] != ["Close(C)", "Open Support Page"] or not before["check box"]:
            raise E2EError("the Welcome shows %r" % before)
        s.shot("welcome")

        # Return presses Open Support Page, the default button.
        s.key("Return")
        error = s.wait_window(ERROR, 20)
        wait_until("the page asked of the desktop", lambda: os.path.exists(asked) and
                   INTRODUCTION_PAGE in open(asked).read().split(), 10)
        report = wait_box(s, "the error's texts and buttons", error)
        s.wait_still(s.geometry(error))
        s.shot("error-over-welcome")
        print("the error: %r" % report)
        if report["buttons"] != ["OK(O)"] or report["check box"] or INTRODUCTION_PAGE not in (report["text"] or ""):
            raise E2EError("the error box shows %r" % report)
        if welcome not in s.windows(s.NOTICES[1]):
            raise E2EError("the Welcome went when the error came")
        under = shown_box(s.layout(), welcome)
        if under != before:
            raise E2EError("under the error the Welcome shows %r, not %r" % (under, before))
        if len(s.windows(ERROR)) != 1:
            raise E2EError("%d error windows" % len(s.windows(ERROR)))

        # OK closes the error alone; the Welcome stands as it was.
        keyboard_on(s, error, "error")
        s.key("Return")
        s.wait_gone(ERROR, 10)
        time.sleep(1)
        if welcome not in s.windows(s.NOTICES[1]):
            raise E2EError("closing the error closed the Welcome")
        wait_until("the keyboard back with the Welcome", lambda: s.has_keyboard(welcome), 10)
        after = wait_box(s, "the Welcome after the error", welcome)
        s.shot("welcome-after-error")
        if after != before or s.windows(ERROR):
            raise E2EError("after the error the Welcome shows %r (%d error windows)" % (after, len(s.windows(ERROR))))

        # Its Close ends it and the start-up.
        s.key("Escape")
        s.wait_gone(s.NOTICES[1], 10)
        s.wait_log(r"Finished initialization\.", 30)
        s.quit()


if __name__ == "__main__":
    session_main(run)
