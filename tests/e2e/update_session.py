"""The update check's windows in the running program, taken from the Help
menu as a user does: About Sending Usage Statistics with "Do not send" and
OK, Update Settings with its first choice ("Do not show") and OK, and Check
for Updates, whose window shows the failed check (the shipped update
source names no server) and closes on Escape. Each window is checked by
its title and size. After the quit the preferences hold both choices and
the log the check's failure."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Session, session_main

USAGE_ITEM, CHECK_ITEM, SETTINGS_ITEM = "About Sending Usage Statistics...", "Check for Updates...", "Update Settings..."


def help_item(s, item, shot):
    """The Help menu's item, walked to with the arrow keys."""
    s.main_takes_keys()
    s.menu("Help")
    s.shown_item(item)
    s.wait_still(s.geometry(s.main))
    s.shot(shot)
    s.choose(item, keys=True)


def window(s, title, size):
    found = s.wait_window("^" + re.escape(title) + "$", 20)
    rect = s.geometry(found)
    if (rect.w, rect.h) != size:
        raise E2EError("%r is %dx%d, not %dx%d" % (title, rect.w, rect.h, size[0], size[1]))
    return found


def run(args):
    with Session("update", args.program, args.source, args.artifacts) as s:
        s.start()
        s.dismiss_first_start_notices()
        s.dismiss_reports()

        help_item(s, USAGE_ITEM, "help-menu")
        sending = window(s, "About Sending Usage Statistics", (651, 319))
        s.click_control("SendLogSettingsDialog.selectNotUse")
        s.shot("do-not-send")
        s.click_control("SendLogSettingsDialog.OkButton")
        s.wait_gone("^About Sending Usage Statistics$")

        help_item(s, SETTINGS_ITEM, "help-menu-again")
        window(s, "Quendrith Update Settings", (387, 177))
        s.click_control("UpdateSettingForm.RadioButton1")
        s.shot("do-not-show")
        s.click_control("UpdateSettingForm.Button1")
        s.wait_gone("^Quendrith Update Settings$")

        help_item(s, CHECK_ITEM, "help-menu-check")
        update = window(s, "Quendrith Update", (640, 480))
        s.shot("failed-check")
        s.activate(update)
        s.key("Escape")
        s.wait_gone("^Quendrith Update$")
        s.shot("closed")
        log = s.log_text()
        s.quit()

        if "MoUpdater Version Check Error." not in log:
            raise E2EError("the log holds no failed check:\n" + log[-2000:])
        options = os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop")
        with open(options, encoding="utf-8") as f:
            text = f.read()
        for name, value in (("sendUsageStatistics", "0"), ("updateMode", "0")):
            if not re.search(r"<%s>%s</%s>" % (name, value, name), text):
                raise E2EError("the preferences do not hold %s %s" % (name, value))


if __name__ == "__main__":
    session_main(run)
