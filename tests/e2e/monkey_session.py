"""A careless user at speed: seeded random input into the running program.

The program runs on a display of its own (Xvfb and openbox, as in the
scripted sessions) with a fresh HOME, started again and again with the hero
project, the playback fixture or nothing open, in turn. Each event (a
click, right or double click, drag, wheel turn, key with modifiers or typed
text) goes to a point of one of the program's own windows (menus and modal
dialogs included), found by its process id on the X server before each
event; a point another window covers, a key while no window of the program
has the keyboard, are never sent. Every event is one line of events.jsonl
with the run's seed and its index, so that a run can be replayed.

Every few seconds the program must show it answers: a small window of
ours covers a corner of the program's topmost window for a moment, and
the program must paint the corner again (it does not answer _NET_WM_PING);
a corner left unpainted is a hang. It must take input too: one harmless
input goes to a known target of its topmost window (the pointer over a
button of a dialog, where the program's layout file says it lies, else
the keyboard as from a task bar and Escape, or Tab; Escape to a pop-up; a
click on the main window's first menu title, closed again with Escape),
and the window must change within 10 s; a program that repaints but
ignores these inputs for 30 s is a hang, with gdb's backtrace of its main
thread. The probe's inputs are events of the log like the others, so a
replay sends them again. A fatal signal (the crash handler's line in the
log, a core, a sanitizer's report) is a crash, with gdb's
backtrace of every thread. A quit (ctrl+q, File > Exit) is counted and the
program started again; after a few minutes (a quarter of a short run) the
session leaves the program as a user does (Escape, ctrl+q, No to saving)
and starts it with the next scenario. A program minimised whole is
brought back as from a task bar. At the end every document saved in the
session's folder is read back with `motool dump`.

Kept out, so that no other program gets control: F1 and the Super
modifier (the help pages and the desktop's keys), ctrl+alt+BackSpace and
ctrl+alt+F-keys (the X server's own), '/' and '~' in typed text (a file
panel would leave the session's folder). The window manager binds no key
and no click outside the program's windows (no root menu, which starts
programs); the desktop opener the program calls for web pages and folders
is a stand-in that only records the call. The program sees the whole file
system read-only except the session's folder (a mount namespace of its
own): a file panel reached by clicks can save or delete nowhere else.

  MONKEY_SEED      the seed (default 64)
  MONKEY_MINUTES   how long (default 2)
  MONKEY_REPLAY    an events.jsonl to replay instead of random events
  MONKEY_UNTIL     the last event index a replay sends (default: all)
"""

import hashlib
import json
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import time

from PIL import ImageChops
from Xlib import X, display as xdisplay, error as xerror

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import TITLE, E2EError, Rect, Session, copy_project, copy_scene, documents, session_main, wait_until

SEED = 64
SCENARIOS = ("project", "playback", "nothing")
SANITIZED = bool(os.environ.get("MO_E2E_SANITIZED"))
# A sanitized program takes several times longer for everything it does.
HANG_SECONDS = 90 if SANITIZED else 30
# Controls that light up under the pointer: the input probe's targets.
HOVERED = ("TButton", "TSpeedButton", "TCheckBox", "TComboBox", "TPopupBox", "TColorButton")
# The input probe: how long one try may take to show its change.
PROBE_SECONDS = 30 if SANITIZED else 10
START_SECONDS = 180 if SANITIZED else 60
# No start with less time than this left: the time is for the events.
LAST_START = 20
LIVENESS_EVERY = 3.0
# The liveness probe's colour (magenta), as a pixel value and as the bytes
# of a 32-bit pixel on the screen.
PROBE = 0xFF00FF
PROBE_BYTES = bytes([0xFF, 0x00, 0xFF])
BURST = 25
SHOT_EVERY = 500

# Without a single binding of its own the window manager binds its default
# keys (some start programs) and a root menu; the one chord here is never sent.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard><keybind key="W-C-A-S-F24"><action name="Focus"/></keybind></keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Middle" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Right" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
"""

# The desktop opener: records what the program asked to open, opens nothing.
OPENER = """#!/bin/sh
printf '%s\\n' "$*" >> "$MONKEY_OPENED"
"""

KEYS = (["Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next", "Tab", "Return", "Escape", "space",
         "Delete", "BackSpace", "Insert", "minus", "plus", "equal", "comma", "period", "bracketleft",
         "bracketright", "semicolon", "apostrophe", "Menu"]
        + ["F%d" % n for n in range(2, 13)] + list("abcdefghijklmnopqrstuvwxyz0123456789"))
MODIFIERS = [((), 45), (("ctrl",), 25), (("shift",), 14), (("alt",), 7), (("ctrl", "shift"), 6), (("ctrl", "alt"), 2),
             (("alt", "shift"), 1)]
TEXT = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_.,"
NUMBERS = ["0", "1", "-1", "12.5", "-0.25", "999999", "1e9", "30", "60", "0.001", "-32768", "2147483648"]
# A quit by key now and then; the menus quit too.
QUIT_SHARE = 0.003


def pick(rng, weighted):
    return rng.choices([v for v, _ in weighted], [w for _, w in weighted])[0]


class Windows:
    """The program's windows on the display, through an X connection of our own."""

    def __init__(self, display_name):
        self.d = xdisplay.Display(display_name)
        self.root = self.d.screen().root
        self.size = (self.d.screen().width_in_pixels, self.d.screen().height_in_pixels)
        self.atoms = {name: self.d.intern_atom(name) for name in
                      ("_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_STATE", "_NET_WM_STATE_MODAL")}

    def close(self):
        self.d.close()

    def _drain(self):
        while self.d.pending_events():
            self.d.next_event()

    def _pid(self, window):
        prop = window.get_full_property(self.atoms["_NET_WM_PID"], X.AnyPropertyType)
        return prop.value[0] if prop and len(prop.value) else None

    def title(self, window):
        try:
            prop = window.get_full_property(self.atoms["_NET_WM_NAME"], self.atoms["UTF8_STRING"])
            if prop:
                return prop.value.decode("utf-8", "replace")
            name = window.get_wm_name()
            return name if isinstance(name, str) else (name or b"").decode("latin-1")
        except xerror.XError:
            return ""

    def _client(self, window, pid, depth):
        """The program's window at or under a top-level window: the window
        manager's frame holds the client a level or two down."""
        if window.get_attributes().map_state != X.IsViewable:
            return None
        if self._pid(window) == pid:
            return window
        if depth == 0:
            return None
        for child in window.query_tree().children:
            found = self._client(child, pid, depth - 1)
            if found:
                return found
        return None

    def tops(self, pid):
        """Every shown top-level window, bottom to top, as (rect, client):
        client is the program's window inside it, or None (another's)."""
        self._drain()
        shown = []
        for top in self.root.query_tree().children:
            try:
                if top.get_attributes().map_state != X.IsViewable:
                    continue
                g = top.get_geometry()
                rect = Rect(g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width)
                client = self._client(top, pid, 3)
                if client:
                    cg = client.get_geometry()
                    at = client.translate_coords(self.root, 0, 0)
                    client = (client, Rect(-at.x, -at.y, cg.width, cg.height), self.title(client))
                shown.append((rect, client))
            except xerror.XError:
                continue  # gone while the tree was read
        return shown

    def modal(self, window):
        """Whether the window tells the window manager it is modal (not all
        of the program's modal windows do)."""
        try:
            prop = window.get_full_property(self.atoms["_NET_WM_STATE"], X.AnyPropertyType)
            return bool(prop) and self.atoms["_NET_WM_STATE_MODAL"] in prop.value
        except xerror.XError:
            return False

    def popup(self, window):
        """Whether the window passes by the window manager (menus, drop-downs,
        tool strips): a frameless window it manages (a floating pane) is none."""
        try:
            return bool(window.get_attributes().override_redirect)
        except xerror.XError:
            return False

    def ours(self, pid):
        """The program's shown windows, bottom to top: (window, rect, title)."""
        return [client for _, client in self.tops(pid) if client]

    def receiver(self, tops, x, y):
        """The program's window that a point of the screen reaches, or None
        when the topmost window there is another's, the point lies on a
        frame's border or title, or off the screen (a window moved partly
        off it): the pointer cannot go there, and an event sent there would
        land at the screen's edge, on whatever lies there."""
        if not (0 <= x < self.size[0] and 0 <= y < self.size[1]):
            return None
        for rect, client in reversed(tops):
            if rect.x <= x < rect.x + rect.w and rect.y <= y < rect.y + rect.h:
                if client and client[1].x <= x < client[1].x + client[1].w and \
                        client[1].y <= y < client[1].y + client[1].h:
                    return client
                return None
        return None

    def focus_is_ours(self, pid):
        """Whether the window with the keyboard is the program's."""
        try:
            focus = self.d.get_input_focus().focus
            if not hasattr(focus, "id"):
                return False
            window = focus
            for _ in range(8):
                if window.id == self.root.id:
                    return False
                if self._pid(window) == pid:
                    return True
                window = window.query_tree().parent
        except xerror.XError:
            pass
        return False

    def repaints(self, pid, timeout):
        """Whether the program paints what it must: a small window of ours
        is laid over a corner of the program's topmost window, where the
        pointer is not, and taken away again; the program's user-interface
        thread must paint the uncovered corner over the probe's colour. None
        when no window of the program shows such a corner."""
        tops = self.tops(pid)
        pointer = self.root.query_pointer()
        screen = self.d.screen()
        on_screen = lambda x, y: 0 <= x and 0 <= y and x + 8 <= screen.width_in_pixels and \
            y + 8 <= screen.height_in_pixels
        spot = None
        for _, client in reversed(tops):
            if not client:
                continue
            r = client[1]
            for x, y in ((r.x + 2, r.y + 2), (r.x + r.w - 10, r.y + 2), (r.x + 2, r.y + r.h - 10)):
                if r.w > 20 and r.h > 20 and on_screen(x, y) and abs(pointer.root_x - x - 4) > 24 and abs(pointer.root_y - y - 4) > 24 \
                        and all(self.receiver(tops, x + dx, y + dy) == client for dx in (0, 7) for dy in (0, 7)):
                    spot = (x, y)
                    break
            if spot:
                break
        if not spot:
            return None
        probe = self.root.create_window(spot[0], spot[1], 8, 8, 0, screen.root_depth, X.InputOutput,
                                        X.CopyFromParent, background_pixel=PROBE, override_redirect=True)
        covered = lambda: any(PROBE_BYTES == data[i:i + 3] for data in [
            self.root.get_image(spot[0], spot[1], 8, 8, X.ZPixmap, 0xFFFFFFFF).data] for i in range(0, len(data), 4))
        try:
            probe.map()
            self.d.sync()
            wait_until("the probe to show", covered, 5)
            probe.unmap()
            self.d.sync()
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                if not covered():
                    return True
                time.sleep(0.05)
            return False
        finally:
            probe.destroy()
            self.d.sync()


def quiet(gdb_output):
    return re.sub(r"(?m)^\[(New LWP|New Thread|Thread debugging|Inferior).*\n", "", gdb_output)


def key_lines(detail):
    """What a report is about, without the rest of the threads: the head
    of each section and, of each gdb section, the thread that took the
    signal (else the first thread)."""
    out = []
    for section in re.split(r"(?m)^(?=---- )", detail):
        threads = re.split(r"(?m)^(?=Thread \d+ )", section)
        if len(threads) == 1:
            out.append("\n".join(section.splitlines()[:60]))
            continue
        hit = [t for t in threads[1:] if "<signal handler called>" in t] or \
            [t for t in threads[1:] if t.startswith("Thread 1 ")]
        out.append(section.splitlines()[0] + "\n" + "\n".join((hit or threads[1:2])[0].splitlines()[:45]))
    return "\n".join(out)


class Ending(Exception):
    """A start of the program ended: how, and what was found."""

    def __init__(self, kind, detail=""):
        super().__init__(kind)
        self.kind, self.detail = kind, detail


def read_only_outside(folder):
    """The command prefix that shows a program the whole file system
    read-only but `folder`: a mount namespace of its own, as root or, for
    a user without the right, inside a user namespace. Empty, with a note,
    where neither is allowed: the program then has the user's own rights."""
    script = 'mount --bind "$0" "$0" && mount -o remount,bind,ro / && exec "$@"'
    for user in ([], ["--map-root-user"]):
        wrap = ["unshare"] + user + ["--mount", "--propagation", "private", "--", "sh", "-c", script, folder]
        if subprocess.run(wrap + ["true"], capture_output=True).returncode == 0:
            return wrap
    print("note: no mount namespace here; the program writes with the user's own rights")
    return []


class Monkey:
    def __init__(self, session, args, seed, minutes, replay, until):
        self.s = session
        self.args = args
        self.seed = seed
        self.deadline = time.monotonic() + minutes * 60
        self.replay, self.until = replay, until
        self.docs = os.path.join(session.work, "docs")
        self.cores = os.path.join(session.work, "cores")
        for folder in (self.docs, self.cores):
            os.makedirs(folder)
        self.sandbox = read_only_outside(session.work)
        self.originals = {}
        self.index = 0
        self.starts = 0
        self.figures = dict(events=0, skipped=0, starts=0, quits=0, left=0, crashes=0, hangs=0, saved=0, damaged=0,
                            opener_calls=0, assertions=0, probes=0)
        self.findings = []
        self.log = open(os.path.join(session.shots, "events.jsonl"), "w")
        self.windows = None
        self.last_point = None

    # ---- the record

    def record(self, entry):
        self.log.write(json.dumps(entry) + "\n")
        self.log.flush()

    def finding(self, kind, start, detail):
        path = os.path.join(self.s.shots, "%s-start%02d-event%d.txt" % (kind, start, self.index))
        with open(path, "w") as f:
            f.write(detail)
        self.findings.append((kind, start, self.index, path, detail))
        print("==== %s in start %d after event %d (seed %d): %s" % (kind, start, self.index, self.seed, path))
        print(key_lines(detail))
        sys.stdout.flush()

    # ---- the program

    def open_args(self, scenario):
        folder = os.path.join(self.docs, "start%02d" % self.starts)
        if scenario == "nothing":
            return []
        if scenario == "project":
            project = copy_project(os.path.join(self.args.source, "tests", "data", "project", "hero"), folder)
        else:
            project = copy_scene(self.s, folder).project
        self.originals.update((os.path.join(folder, name), hashlib.sha1(data).hexdigest())
                              for name, data in documents(folder).items())
        return [project]

    def launch(self, scenario):
        self.starts += 1
        self.figures["starts"] += 1
        self.leaving = False
        self.record(dict(start=self.starts, scenario=scenario, seed=self.seed))
        args = self.open_args(scenario)
        self.output = os.path.join(self.s.work, "output-%02d.txt" % self.starts)
        sandbox = self.sandbox
        self.scanned, self.fatal_at = self.s.log_size(), None
        with open(self.output, "wb") as out:
            try:
                self.s.start(*args, wrap=sandbox, timeout=START_SECONDS, stdout=out, stderr=subprocess.STDOUT,
                             cwd=self.cores,
                             preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE,
                                                                   (resource.RLIM_INFINITY, resource.RLIM_INFINITY)))
            except E2EError as e:
                self.check()
                raise Ending("hang", "the main window did not show: %s\n" % e + self.backtrace_live())
        self.pid = self.s.proc.pid
        self.windowless = time.monotonic()
        if self.starts == 1:
            self.s.dismiss_first_start_notices()
        main = self.main_window()
        if main:
            self.s.maximise(main[0].id)
        self.last_check = time.monotonic()

    def main_window(self):
        for client in self.windows.ours(self.pid):
            if client[2] == TITLE or client[2].endswith("- " + TITLE):
                return client
        return None

    def backtrace_live(self):
        if not self.s.proc or self.s.proc.poll() is not None:
            return ""
        result = subprocess.run(["gdb", "-p", str(self.s.proc.pid), "-batch", "-nx", "-ex", "set pagination off",
                                 "-ex", "thread apply all bt 40"], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=300)
        return "---- gdb, the running program ----\n" + quiet(result.stdout)

    def backtrace_main(self):
        if not self.s.proc or self.s.proc.poll() is not None:
            return ""
        result = subprocess.run(["gdb", "-p", str(self.s.proc.pid), "-batch", "-nx", "-ex", "set pagination off",
                                 "-ex", "thread 1", "-ex", "bt 60"], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=300)
        return "---- gdb, the main thread ----\n" + quiet(result.stdout)

    def backtrace_core(self):
        cores = [os.path.join(self.cores, n) for n in os.listdir(self.cores) if n.startswith("core")]
        text = ""
        for core in cores:
            result = subprocess.run(["gdb", "-batch", "-nx", "-ex", "set pagination off", "-ex", "thread apply all bt 40",
                                     self.s.program, core], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    text=True, timeout=300)
            text += "---- gdb, %s ----\n%s" % (os.path.basename(core), quiet(result.stdout))
            os.remove(core)
        return text

    def output_text(self):
        with open(self.output, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def fatal_block(self):
        """The crash handler's lines in this start's log (read on from
        where the last look ended: the log grows long)."""
        if self.fatal_at is None:
            try:
                with open(self.s.log_path(), "rb") as f:
                    f.seek(self.scanned)
                    chunk = f.read()
            except OSError:
                return None
            at = chunk.find(b"##### FATAL SIGNAL")
            if at >= 0:
                self.fatal_at = self.scanned + at
            else:
                self.scanned += max(0, len(chunk) - 32)
        if self.fatal_at is None:
            return None
        time.sleep(0.5)  # the handler's lines are still being written
        with open(self.s.log_path(), "rb") as f:
            f.seek(self.fatal_at)
            return f.read(6000).decode("utf-8", "replace")

    def check(self):
        """Raises Ending when this start of the program has ended, quit or crashed."""
        fatal = self.fatal_block()
        rc = self.s.proc.poll() if self.s.proc else 0
        if fatal is not None and rc is None:
            # The crash handler's report window is up, inside the handler.
            raise Ending("crash", "---- the program's log ----\n" + fatal + "\n" + self.backtrace_live())
        if rc is None:
            return
        out = self.output_text()
        sanitizer = re.search(r"==\d+==ERROR: \w+Sanitizer.*", out, re.S)
        if rc == 0 and fatal is None and not sanitizer:
            raise Ending("quit")
        detail = "the program ended with %d\n" % rc
        if sanitizer:
            detail += "---- sanitizer ----\n" + sanitizer.group(0)[:12000] + "\n"
        if fatal:
            detail += "---- the program's log ----\n" + fatal + "\n"
        detail += self.backtrace_core()
        if not sanitizer and not fatal:
            detail += "---- output ----\n" + out[-4000:]
        raise Ending("crash", detail)

    def alive(self):
        """The liveness check: the program repaints what a window of ours
        uncovered, and (but in a replay, which sends the recorded probes
        again) takes one harmless input."""
        self.last_check = time.monotonic()
        answer = self.windows.repaints(self.pid, HANG_SECONDS)
        if answer is False:
            self.check()
            raise Ending("hang", "a corner uncovered was not painted for %d s\n" % HANG_SECONDS +
                         self.backtrace_live())
        # Running without a window to show, not even a minimised one.
        if answer is None and not self.managed():
            if time.monotonic() - self.windowless > HANG_SECONDS:
                raise Ending("hang", "no window for %d s\n" % HANG_SECONDS + self.backtrace_live())
        else:
            self.windowless = time.monotonic()
        if self.replay is None and answer:
            self.takes_input()
        self.last_check = time.monotonic()

    def menu_target(self, tops):
        """The main window's first menu title and the area its menu opens
        over, while the main window shows it; else None."""
        main = self.main_window()
        if not main:
            return None
        r = main[1]
        point = (r.x + 30, r.y + 9)
        over = self.windows.receiver(tops, *point)
        if not over or over[0].id != main[0].id:
            return None
        return point, Rect(r.x, r.y + 18, min(r.w, 320), min(r.h - 18, 280)), main

    def probe_plan(self, tops):
        """What the input probe tries, in turn, on the program's topmost
        window: (that window, [(inputs, the area that must change), ...]).
        A window the window manager does not manage is a pop-up (a
        drop-down, a menu, a tool strip): Escape. A window known as modal
        comes before the others above it (a floating pane stays on top of
        the window system's file panel). Over a dialog, a tool window or a
        floating pane, the pointer lights up one of its controls (where the
        program's layout file says they lie); a window that does not block
        the main window lets its menu open, or lights up the main window's
        controls; Escape, and Tab, go to the window given the keyboard as a
        task bar gives it."""
        ours = [(rect, client) for rect, client in tops if client]
        if not ours:
            return None
        main = self.main_window()
        _, client = ours[-1]
        if not self.windows.popup(client[0]):
            client = next((c for _, c in reversed(ours) if self.windows.modal(c[0])), client)
        menu = self.menu_target(tops)
        open_menu = [([dict(kind="click", x=menu[0][0], y=menu[0][1], window=menu[2][2])], menu[1])] if menu else []
        if main and client[0].id == main[0].id:
            return (client, open_menu) if open_menu else None
        if self.windows.popup(client[0]):
            return client, [([dict(kind="key", keys="Escape")], client[1])]
        def hover(window):
            button = self.hover_target(window)
            if not button:
                return []
            aside = (button.x - 6, button.y - 6) if button.x - 6 > window[1].x else (button.x + button.w + 6, button.y)
            return [([dict(kind="move", x=aside[0], y=aside[1], window=window[2]),
                      dict(kind="move", x=button.centre()[0], y=button.centre()[1], window=window[2])], button)]
        plan = hover(client) + open_menu
        # A window that does not block the main window (a floating pane over
        # its menu) leaves the main window's own controls lit by the pointer.
        if main and not open_menu:
            plan += hover(main)
        for keys in ("Escape", "Tab"):
            plan.append(([dict(kind="activate", window=client[2]), dict(kind="key", keys=keys)], client[1]))
        return client, plan

    def hover_target(self, client):
        """An enabled control the window shows that lights up under the
        pointer (a button, a check box, a drop-down), where the program
        writes that it lies (the harness's layout file). None for a window
        the file does not list (the window system's message boxes and file
        panels)."""
        try:
            with open(self.s.layout_file, encoding="utf-8") as f:
                layout = json.load(f)
        except (OSError, ValueError):
            return None
        # The form by its X window, or (a window made anew, as a modal run
        # may do) by its caption and place.
        forms = [i for i, form in enumerate(layout["forms"]) if form.get("window") == client[0].id or (
            form.get("caption") == client[2] and Rect(*form["rect"]).box() == client[1].box())]
        tops = self.windows.tops(self.pid)
        for c in layout["controls"]:
            r = Rect(*c.get("shown", c["rect"]))
            if c["form"] in forms and c["class"] in HOVERED and not c.get("disabled") and \
                    r.w >= 12 and r.h >= 10 and \
                    (lambda over: over and over[0].id == client[0].id)(self.windows.receiver(tops, *r.centre())):
                return r
        return None

    def probe_step(self, event):
        """One input of the probe, logged as an event; a key only while
        the program has the keyboard."""
        self.index += 1
        entry = dict(i=self.index, seed=self.seed, start=self.starts, t=round(time.monotonic() - self.began, 2),
                     probe=True)
        entry.update(event)
        sent = event["kind"] != "key" or self.windows.focus_is_ours(self.pid)
        if not sent:
            entry["skipped"] = True
        self.record(entry)
        if sent:
            self.send(event)

    def takes_input(self):
        """The input probe: the tries of the plan in turn until the window
        answers one; none answered for HANG_SECONDS is a hang."""
        planned = self.probe_plan(self.windows.tops(self.pid))
        if not planned:
            return
        client, plan = planned
        self.figures["probes"] += 1
        deadline = time.monotonic() + HANG_SECONDS
        attempt, tried = 0, []
        while True:
            events, watched = plan[attempt % len(plan)]
            tried.append(", ".join(e.get("keys", e["kind"]) for e in events))
            for event in events[:-1]:
                self.probe_step(event)
            time.sleep(0.2)
            before = self.s.grab(watched)
            self.probe_step(events[-1])
            until = min(deadline, time.monotonic() + PROBE_SECONDS)
            while time.monotonic() < until:
                gone = client[0].id not in [w.id for w, _, _ in self.windows.ours(self.pid)]
                if gone or ImageChops.difference(self.s.grab(watched), before).getbbox():
                    if events[-1]["kind"] == "click":
                        self.probe_step(dict(kind="key", keys="Escape"))   # the menu opened
                    return
                time.sleep(0.1)
            self.check()
            attempt += 1
            if time.monotonic() >= deadline:
                raise Ending("hang", "the window %r took no input for %d s (tried: %s)\n"
                             % (client[2], HANG_SECONDS, "; ".join(tried)) +
                             self.backtrace_main() + self.backtrace_live())

    def end_start(self, ending):
        self.record(dict(end=self.starts, why="left" if self.leaving and ending.kind == "quit" else ending.kind,
                         after=self.index))
        if ending.kind == "quit":
            self.figures["left" if self.leaving else "quits"] += 1
        else:
            self.figures["crashes" if ending.kind == "crash" else "hangs"] += 1
            try:
                self.s.shot("%s-start%02d" % (ending.kind, self.starts))
            except Exception:
                pass
            self.finding(ending.kind, self.starts, ending.detail)
        self.collect_assertions()
        self.s.close_program()

    def collect_assertions(self):
        """The program's own assertion lines of this start's log, and the
        undefined-behaviour reports a sanitized program goes on after."""
        if self.collected == self.starts:
            return
        self.collected = self.starts
        lines = [line for line in self.s.log_text().splitlines() if "ASSERTION FAILED" in line]
        lines += [line for line in self.output_text().splitlines() if "runtime error:" in line]
        for line in lines:
            self.figures["assertions"] += 1
            self.assertions.setdefault(re.sub(r"^.*\] ", "", line.strip())[:300], self.starts)

    # ---- events

    def target(self, rng, tops):
        """A point of one of the program's windows that reaches that window."""
        ours = [client for _, client in tops if client]
        if not ours:
            return None
        for _ in range(20):
            if self.last_point and rng.random() < 0.2:
                x = self.last_point[0] + rng.randint(-40, 40)
                y = self.last_point[1] + rng.randint(-40, 40)
            else:
                window = ours[-1] if rng.random() < 0.6 else rng.choice(ours)
                r = window[1]
                x, y = r.x + rng.randrange(max(r.w, 1)), r.y + rng.randrange(max(r.h, 1))
            receiver = self.windows.receiver(tops, x, y)
            if receiver:
                return x, y, receiver
        return None

    def make_event(self, rng, tops):
        kind = pick(rng, [("click", 30), ("right", 8), ("double", 8), ("drag", 12), ("wheel", 8), ("key", 20),
                          ("type", 9), ("modclick", 5)])
        event = dict(kind=kind)
        if kind in ("key", "type"):
            if kind == "key":
                if rng.random() < QUIT_SHARE:
                    event["keys"] = "ctrl+q"
                else:
                    mods, key = pick(rng, MODIFIERS), rng.choice(KEYS)
                    if "ctrl" in mods and "alt" in mods and (key == "BackSpace" or re.fullmatch(r"F\d+", key)):
                        mods = ("ctrl",)  # the X server's own chords
                    event["keys"] = "+".join(mods + (key,))
            else:
                event["text"] = rng.choice(NUMBERS) if rng.random() < 0.4 else \
                    "".join(rng.choice(TEXT) for _ in range(rng.randint(1, 12)))
            return event
        point = self.target(rng, tops)
        if not point:
            return None
        x, y, receiver = point
        event.update(x=x, y=y, window=receiver[2])
        if kind == "drag":
            r = receiver[1]
            span = rng.choice([12, 60, 300])
            event.update(x2=min(max(x + rng.randint(-span, span), r.x), r.x + r.w - 1),
                         y2=min(max(y + rng.randint(-span, span), r.y), r.y + r.h - 1),
                         steps=rng.randint(3, 15), button=pick(rng, [(1, 8), (3, 1), (2, 1)]),
                         mods=list(pick(rng, MODIFIERS)) if rng.random() < 0.3 else [])
        elif kind == "wheel":
            event.update(button=pick(rng, [(4, 4), (5, 4), (6, 1), (7, 1)]), count=rng.randint(1, 6),
                         mods=list(pick(rng, MODIFIERS)) if rng.random() < 0.3 else [])
        elif kind == "modclick":
            event.update(mods=list(pick(rng, MODIFIERS[1:])), button=1)
        return event

    def managed(self):
        """The program's windows the window manager keeps, shown or not: {title: id}."""
        listed = self.s.run(["wmctrl", "-lp"], check=False).stdout.splitlines()
        return {fields[4] if len(fields) > 4 else "": int(fields[0], 16)
                for fields in (line.split(None, 4) for line in listed)
                if len(fields) > 2 and fields[2] == str(self.pid)}

    def minimised(self):
        """The titles of the program's windows while none shows (all
        minimised), the main window first."""
        return sorted(self.managed(), key=lambda t: not (t == TITLE or t.endswith("- " + TITLE)))

    def send(self, event):
        kind = event["kind"]
        xdo = ["xdotool"]
        if kind in ("restore", "activate"):
            window = self.managed().get(event["window"])
            if window:
                self.s.run(["wmctrl", "-i", "-a", hex(window)], check=False)
            return
        if kind == "key":
            xdo += ["key", event["keys"]]
        elif kind == "type":
            xdo += ["type", "--delay", "20", "--", event["text"]]
        else:
            mods = event.get("mods", [])
            xdo += ["mousemove", str(event["x"]), str(event["y"])]
            xdo += sum((["keydown", m] for m in mods), [])
            if kind == "move":
                pass
            elif kind == "drag":
                xdo += ["mousedown", str(event["button"])]
                steps = event["steps"]
                for i in range(1, steps + 1):
                    xdo += ["sleep", "0.015", "mousemove",
                            str(round(event["x"] + (event["x2"] - event["x"]) * i / steps)),
                            str(round(event["y"] + (event["y2"] - event["y"]) * i / steps))]
                xdo += ["mouseup", str(event["button"])]
            else:
                button = {"click": 1, "modclick": 1, "double": 1, "right": 3}.get(kind, event.get("button"))
                count = 2 if kind == "double" else event.get("count", 1)
                xdo += ["click", "--repeat", str(count), "--delay", "60", str(button)]
            xdo += sum((["keyup", m] for m in reversed(mods)), [])
        self.s.run(xdo, check=False, timeout=60)

    def allowed(self, event, tops):
        """Whether the event reaches only the program now."""
        if event["kind"] == "restore":
            return not any(client for _, client in tops) and event["window"] in self.managed()
        if event["kind"] == "activate":
            return event["window"] in self.managed()
        if event["kind"] in ("key", "type"):
            return self.windows.focus_is_ours(self.pid)
        receiver = self.windows.receiver(tops, event["x"], event["y"])
        if not receiver:
            return False
        if event["kind"] == "drag":
            return self.windows.receiver(tops, event["x2"], event["y2"]) is not None
        return True

    def step(self, event):
        """One event, when it reaches the program; logged either way."""
        tops = self.windows.tops(self.pid)
        sent = event is not None and self.allowed(event, tops)
        entry = dict(i=self.index, seed=self.seed, start=self.starts, t=round(time.monotonic() - self.began, 2))
        entry.update(event or dict(kind="none"))
        if not sent:
            entry["skipped"] = True
            self.figures["skipped"] += 1
        self.record(entry)
        if sent:
            self.send(event)
            self.figures["events"] += 1
            if "x" in event:
                self.last_point = (event["x"], event["y"])

    def random_events(self):
        """Random events until the time is up, in stints of a few minutes,
        each a start of the program with the next scenario."""
        scenario = 0
        stint = min(max(30.0, (self.deadline - time.monotonic()) / 4), 300.0)
        while time.monotonic() < self.deadline - (LAST_START if self.starts else 0):
            try:
                self.launch(SCENARIOS[scenario % len(SCENARIOS)])
                scenario += 1
                rng = random.Random("%d:start%d" % (self.seed, self.starts))
                until = min(self.deadline, time.monotonic() + stint * rng.uniform(0.7, 1.3))
                while time.monotonic() < until:
                    for _ in range(BURST):
                        self.index += 1
                        rng = random.Random("%d:%d" % (self.seed, self.index))
                        event = None
                        tops = self.windows.tops(self.pid)
                        if not any(client for _, client in tops):
                            # Minimised, all of it (Hide, Minimize All): back
                            # from the task bar, as a user brings it.
                            hidden = self.minimised()
                            if hidden:
                                event = dict(kind="restore", window=hidden[0])
                        elif not self.windows.focus_is_ours(self.pid) and rng.random() < 0.5:
                            tops = self.windows.tops(self.pid)
                            point = self.target(rng, tops)
                            if point:
                                event = dict(kind="click", x=point[0], y=point[1], window=point[2][2])
                        else:
                            event = self.make_event(rng, tops)
                        self.step(event)
                        time.sleep(rng.uniform(0.02, 0.12))
                        self.check()
                    if time.monotonic() - self.last_check >= LIVENESS_EVERY:
                        self.alive()
                    if self.index % SHOT_EVERY < BURST:
                        self.s.shot("start%02d-event%d" % (self.starts, self.index))
                if time.monotonic() < self.deadline:
                    self.leave()
                self.settle()
            except Ending as ending:
                self.end_start(ending)

    def leave(self):
        """The end of a stint: what is open is closed, the program quit and
        a save declined, as a user leaves; a program that stays is killed.
        The keys are events of the log, for a replay."""
        self.alive()
        self.s.shot("start%02d-leaving" % self.starts)
        self.leaving = True
        for keys in ("Escape", "Escape", "Escape", "ctrl+q"):
            self.index += 1
            self.step(dict(kind="key", keys=keys))
            time.sleep(0.3)
            self.check()
        declined = 0
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            time.sleep(0.3)
            self.check()
            ours = self.windows.ours(self.pid)
            if declined < 3 and ours and ours[-1][2] == "Warning":
                self.index += 1
                self.step(dict(kind="key", keys="n"))
                declined += 1

    def replay_events(self):
        """The events of a log, as they were sent, up to MONKEY_UNTIL."""
        events = [e for e in self.replay if "i" in e and not e.get("skipped") and e["kind"] != "none" and
                  e["i"] <= self.until]
        last = events[-1]["start"] if events else 1
        sent = {e["i"] for e in events}
        entries = [e for e in self.replay if "scenario" in e and e["start"] <= last or e.get("i") in sent]
        clock = None
        for entry in entries:
            try:
                if "scenario" in entry:
                    if self.s.proc:
                        self.check()
                        self.s.close_program()
                    self.launch(entry["scenario"])
                    clock = None
                    continue
                self.index = entry["i"]
                if self.s.proc is None:
                    # This start ended before the recorded one did.
                    self.record(dict(entry, skipped=True))
                    continue
                # At the pace they were sent, from the start's first event on.
                if clock is None:
                    clock = (time.monotonic(), entry["t"])
                time.sleep(max(0.0, min(clock[0] + entry["t"] - clock[1] - time.monotonic(), 2.0)))
                self.step({k: v for k, v in entry.items() if k not in ("i", "seed", "start", "t")})
                self.check()
                if time.monotonic() - self.last_check >= LIVENESS_EVERY:
                    self.alive()
            except Ending as ending:
                self.end_start(ending)
        # What the last event set going: a while to crash or hang.
        try:
            if self.s.proc and self.s.proc.poll() is None:
                end = time.monotonic() + 10
                while time.monotonic() < end:
                    time.sleep(0.5)
                    self.check()
                self.alive()
                self.settle()
        except Ending as ending:
            self.end_start(ending)

    def settle(self):
        """Ends the last start: once the program answers (no save half done), it is killed."""
        if self.s.proc and self.s.proc.poll() is None:
            self.s.shot("start%02d-last" % self.starts)
            self.alive()
            self.check()
            self.collect_assertions()
            self.record(dict(end=self.starts, why="killed", after=self.index))
            self.s.close_program()

    # ---- the documents

    def read_back(self):
        """`motool dump` of every document the sessions saved."""
        probe = subprocess.run([self.args.motool, "dump", "x.unknown"], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
        known = re.search(r"known:(.*)", probe.stdout)
        extensions = set(known.group(1).split()) if known else set()
        for base, folders, names in os.walk(self.s.work):
            folders[:] = [f for f in folders if os.path.join(base, f) not in (self.cores,)]
            for name in names:
                path = os.path.join(base, name)
                if name.rsplit(".", 1)[-1] not in extensions or "." not in name:
                    continue
                with open(path, "rb") as f:
                    if self.originals.get(path) == hashlib.sha1(f.read()).hexdigest():
                        continue
                self.figures["saved"] += 1
                result = subprocess.run([self.args.motool, "dump", path], stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
                if result.returncode != 0:
                    self.figures["damaged"] += 1
                    kept = os.path.join(self.s.shots, "damaged-" + name)
                    shutil.copyfile(path, kept)
                    self.findings.append(("damaged", 0, 0, kept, result.stdout[-2000:]))
                    print("==== damaged: %s (kept as %s)\n%s" % (path, kept, result.stdout[-2000:]))

    def run(self):
        self.began = time.monotonic()
        self.assertions = {}
        self.collected = 0
        self.windows = Windows(self.s.display)
        try:
            if self.replay is not None:
                self.replay_events()
            else:
                self.random_events()
        finally:
            self.windows.close()
            self.log.close()
        self.read_back()
        if os.path.exists(self.s.opened):
            shutil.copyfile(self.s.opened, os.path.join(self.s.shots, "opened.txt"))
            with open(self.s.opened) as f:
                self.figures["opener_calls"] = len(f.read().splitlines())
        self.summary()

    def summary(self):
        f = self.figures
        print("monkey seed %d: %d events (%d not sent), %d starts (%d quit by the events, %d left at a stint's "
              "end), %d crashes, %d hangs, %d documents saved, %d damaged, %d opener calls, "
              "%d assertion and undefined-behaviour lines, %d input probes"
              % (self.seed, f["events"], f["skipped"], f["starts"], f["quits"], f["left"], f["crashes"], f["hangs"],
                 f["saved"], f["damaged"], f["opener_calls"], f["assertions"], f["probes"]))
        for line, start in self.assertions.items():
            print("  assertion (start %d): %s" % (start, line))
        for kind, start, index, path, _ in self.findings:
            print("  %s: start %d after event %d, see %s" % (kind, start, index, path))
        with open(os.path.join(self.s.shots, "summary.json"), "w") as out:
            json.dump(dict(seed=self.seed, figures=f, assertions=self.assertions,
                           findings=[dict(kind=k, start=s, event=i, report=p) for k, s, i, p, _ in self.findings]),
                      out, indent=1)
        if f["crashes"] or f["hangs"] or f["damaged"]:
            raise E2EError("the random session found %d crashes, %d hangs, %d damaged documents"
                           % (f["crashes"], f["hangs"], f["damaged"]))


class MonkeySession(Session):
    """The harness's session with the window manager bound to nothing but
    the program's windows and the desktop opener stood in for."""

    checks_program_temp = False     # its program is killed on purpose

    def __init__(self, *args, **kw):
        super().__init__(*args, **kw)
        config = os.path.join(self.home, ".config", "openbox")
        os.makedirs(config)
        with open(os.path.join(config, "rc.xml"), "w") as f:
            f.write(OPENBOX_RC)
        self.bin = os.path.join(self.work, "bin")
        os.makedirs(self.bin)
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write(OPENER)
        os.chmod(opener, 0o755)
        self.opened = os.path.join(self.work, "opened.txt")

    def env(self, **extra):
        env = super().env(**extra)
        env.update(PATH=self.bin + os.pathsep + env.get("PATH", ""), MONKEY_OPENED=self.opened)
        return env

    def close_program(self):
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.proc = None
        # A killed program leaves its instance block behind.
        shm = "/dev/shm/%s_u%d_1" % (self.block, os.getuid())
        if os.path.exists(shm):
            os.remove(shm)


def run(args):
    seed = int(os.environ.get("MONKEY_SEED", SEED))
    minutes = float(os.environ.get("MONKEY_MINUTES", 2))
    replay = None
    if os.environ.get("MONKEY_REPLAY"):
        with open(os.environ["MONKEY_REPLAY"]) as f:
            replay = [json.loads(line) for line in f if line.strip()]
        seed = next((e["seed"] for e in replay if "seed" in e), seed)
    until = int(os.environ.get("MONKEY_UNTIL", 1 << 62))
    name = "monkey" if "MONKEY_SEED" not in os.environ and replay is None else \
        "monkey-%s%d" % ("replay-" if replay is not None else "", seed)
    args.program, args.motool = os.path.abspath(args.program), os.path.abspath(args.motool)
    with MonkeySession(name, args.program, args.source, args.artifacts) as s:
        Monkey(s, args, seed, minutes, replay, until).run()


if __name__ == "__main__":
    session_main(run)
