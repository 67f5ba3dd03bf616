"""The idle program: the hero fixture open, every window but the main one
closed, nothing playing, the user away. Over ten seconds the program's
user-interface thread (its main thread) spends under half a percent of a
core (its user and system time, which a busy machine does not inflate the
way it does the time that passes), and the main window is painted nowhere
but at the Cell Map's blinking frame round the current cell; no other
window of the program is painted at all. Then the rested program answers
at once: the project opened again from Open Recent Projects brings its
reading's notices to the notice line, and the curve editor shown redraws
its graph under the pointer."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, copy_project, session_main, wait_until

IDLE_SECONDS = 10
# A sanitized program does the same idle work several times slower.
MOST_SHARE = 2.0 if os.environ.get("MO_E2E_SANITIZED") else 0.5
# The blinking frame's repaint takes a pixel round the frame.
FRAME_SLACK = 2
# The program writes its paints at most once a second.
PAINTS_WRITTEN = 1.5


def thread_time(pid, tid):
    """The thread's user and system time so far, in seconds."""
    with open("/proc/%d/task/%d/stat" % (pid, tid)) as f:
        # The command name in parentheses may hold blanks: fields follow it.
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def notice_time(s):
    """The time the notice line shows for its notice."""
    layout = s.layout()
    return next((c["text"] for c in layout.controls if layout.forms[c["form"]]["name"] == "MainForm"
                 and re.fullmatch(r"\d{4}/\d\d/\d\d \d\d:\d\d:\d\d", c.get("text") or "")), None)


def answers_at_once(s, project):
    """After the rest the notifier and the curve editor's redraw timer wake
    as soon as there is work for them: the notices of an opening, a show
    and the pointer over the graph."""
    shown = notice_time(s)
    s.menu("File")
    s.choose("Open Recent Projects", "(1) " + project)
    started = time.monotonic()
    wait_until("the reopening's notices on the notice line", lambda: notice_time(s) not in (None, shown), 20)
    print("the notice line showed the reopening's notices %.1f s after the choice" % (time.monotonic() - started))
    s.shot("reopened")
    s.dismiss_reports()

    s.main_takes_keys()
    s.menu("Window")
    s.choose("Curve Editor")
    s.opened_with_keyboard(s.wait_window("^Curve Editor", 10), "curve editor")
    x, y = s.control("CurveEditorForm.Image1").centre()
    # The pointer's entering paints the window by itself; a move over the
    # graph after that is painted by the redraw timer alone.
    s.move(x, y)
    before = settled_paints(s, "CurveEditorForm")
    s.move(x + 20, y + 10)
    wait_until("the curve editor redrawn under the pointer",
               lambda: s.paints().get("CurveEditorForm", {}).get("count", 0) > before, 10)
    s.shot("curve-editor")


def settled_paints(s, form, quiet=PAINTS_WRITTEN, timeout=20):
    """The form's paints so far, once none has come for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    count, since = None, time.monotonic()
    while time.monotonic() < deadline:
        now = s.paints().get(form, {}).get("count", 0)
        if now != count:
            count, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return count
        time.sleep(0.05)
    raise E2EError("the paints of %s never settled" % form)


def inside(rect, frame):
    x, y, w, h = rect
    return (x >= frame.x - FRAME_SLACK and y >= frame.y - FRAME_SLACK and
            x + w <= frame.x + frame.w + FRAME_SLACK and y + h <= frame.y + frame.h + FRAME_SLACK)


class PaintLog:
    """The paints of each window, numbered, gathered from the program's
    paints file (it lists the places of a window's last paints, and how many
    there were: a harness slow to read it misses the places of some)."""

    def __init__(self, session):
        self.session = session
        self.seen = {}

    def counts(self):
        return {name: entry["count"] for name, entry in self.session.paints().items()}

    def gather(self):
        for name, entry in self.session.paints().items():
            last = entry["last"]
            first = entry["count"] - len(last) + 1
            for number, rect in enumerate(last, first):
                self.seen.setdefault(name, {})[number] = rect

    def between(self, name, start, end):
        """The places seen of the window's paints after the start-th up to
        the end-th, and how many of them went unseen. The last ones written
        are always seen, so a window that paints on and on is seen to."""
        places = self.seen.get(name, {})
        numbers = range(start + 1, end + 1)
        return [places[n] for n in numbers if n in places], sum(n not in places for n in numbers)


def run(args):
    data = os.path.join(args.source, "tests", "data")
    with Session("idle", args.program, args.source, args.artifacts) as s:
        project = copy_project(os.path.join(data, "project", "hero"), s.work)
        s.open_maximised(project)
        s.wait_log(r"Finished initialization\.", 60)
        # Every window but the main one closed.
        for form in s.layout().forms:
            if form["name"] != "MainForm":
                s.close_window(form["window"])
        s.wait_layout("the main window alone", lambda layout: [f["name"] for f in layout.forms] == ["MainForm"])
        s.main_takes_keys()
        # The pointer away from every control: nothing under it lights up.
        s.move(s.screen[0] - 1, s.screen[1] - 1)
        frame = Layout.rect(s.wait_layout("the Cell Map's frame", lambda layout: layout.find("CellBorder")))
        s.shot("idle-start")

        # What the start and the closings painted has been written.
        time.sleep(PAINTS_WRITTEN)
        paints = PaintLog(s)
        paints.gather()
        before = paints.counts()
        pid = s.proc.pid
        started, cpu = time.monotonic(), thread_time(pid, pid)
        while time.monotonic() - started < IDLE_SECONDS:
            time.sleep(0.25)
            paints.gather()
        spent, cpu = time.monotonic() - started, thread_time(pid, pid) - cpu
        share = 100.0 * cpu / spent
        # The paints of the ten seconds are written within one more.
        time.sleep(PAINTS_WRITTEN)
        paints.gather()
        after = paints.counts()
        s.shot("idle-end")

        main, unseen = paints.between("MainForm", before.get("MainForm", 0), after.get("MainForm", 0))
        print("user-interface thread: %.2f %% of a core over %.1f s; main window painted %.1f times a second, "
              "at the Cell Map's frame %s; %d places seen, %d not" % (
                  share, spent, (len(main) + unseen) / (spent + PAINTS_WRITTEN), frame.box(), len(main), unseen))
        elsewhere = [rect for rect in main if not inside(rect, frame)]
        if elsewhere:
            raise E2EError("the idle main window was painted beyond the Cell Map's frame %s: %r" %
                           (frame.box(), elsewhere[:5]))
        others = {name: count - before.get(name, 0) for name, count in after.items()
                  if name != "MainForm" and count != before.get(name, 0)}
        if others:
            raise E2EError("windows not shown were painted: %r" % others)
        if share >= MOST_SHARE:
            raise E2EError("the idle user-interface thread spent %.2f %% of a core (at most %.1f %%)" %
                           (share, MOST_SHARE))
        answers_at_once(s, project)
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
