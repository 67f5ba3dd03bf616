"""The scripted user session's harness: the real program on a display of its
own, driven only from outside, as a user drives it.

A Session starts an Xvfb screen (1600 x 1000 x 24 unless the session asks
for another size, its number chosen by the server through -displayfd) with
openbox on it, then build/bin/motiloom the way `make run` starts it, with a
fresh HOME and an instance list of its own. It clicks, drags and types
with xdotool, moves windows with wmctrl, reads the screen with Pillow and
keeps a picture of every step under build/artifacts/e2e/<test>/<nn-step>.png.

Where things lie is read from the program: started with MOTILOOM_TEST_LAYOUT
naming a file, it writes there the screen rectangles of its shown forms,
panes and controls (named ones, labelled ones, tool bar buttons by their
command, and what panels paint themselves, such as the timeline's rows and
the ruler's frames), with their texts and states, and the items of the
menus and drop-down lists shown, whenever the layout changes. `Layout`
reads that file; `Session.control` and `Panes.rect` find a control by
name, never by offsets of a default layout, and `Session.choose` a menu's
item by its text, never by a count of Down presses.

Waiting is always for something a user would see or the program writes
(a window, a pixel, a log line, a field's text in the layout, a saved
document), never a bare sleep: each wait polls until its condition holds
or its time runs out.
"""

import collections
import json
import os
import re
import ctypes
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

from PIL import Image, ImageChops

TITLE = "Velqar Motiloom"
SCREEN = (1600, 1000)
# Run by ctest, a session is given its test's timeout (MO_E2E_TIMEOUT, in
# seconds) and fails on its own this long before ctest would kill it: it
# still closes its program and display, says where a program still running
# stands, and removes what it wrote.
CLOSING_SECONDS = 75
STARTED = time.monotonic()


class E2EError(AssertionError):
    pass


# What the program's document readers log of an element a document lacks or
# a word it does not know: a fixture read so is not the one its session means.
READ_WARNING = re.compile(r"^.*\[(?:WRN|ERR)\] ((?:Failed to read xml node\.|Unknown enum string: |"
                          r"Default settings were used because the setting info was insufficient\.).*)$", re.M)
# What fixtures report on purpose: the hero project's own animation settings
# are empty, and the reader defaults the three it requires.
FIXTURE_READ_WARNINGS = (
    re.compile(r"/hero\.mopj tagpath:/MotiloomProject/animeSettings offset:\d+ name:(?:fps|frameCount|gridSize) "),)


def wait_until(what, condition, timeout=30.0, interval=0.05):
    """Polls condition until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise E2EError("timed out waiting for " + what)
        time.sleep(interval)


class ScreenReader:
    """The display's pixels through one X connection: a rectangle is read
    alone. A read of the whole screen costs the server and the harness some
    50 ms of processor time, and the waits read ten times a second: on two
    cores that time was taken from the programs of the sessions beside."""

    class _XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]

    def __init__(self, display):
        x11 = self.x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XGetImage.restype = ctypes.POINTER(self._XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(self._XImage)]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise E2EError("cannot open the display " + display)
        self.root = x11.XDefaultRootWindow(self.dpy)
        self.size = (x11.XDisplayWidth(self.dpy, 0), x11.XDisplayHeight(self.dpy, 0))

    def read(self, box=None):
        """The RGB picture of the box (x0, y0, x1, y1), the whole screen
        without one; what lies past the screen's edge reads black, as a
        crop of a whole picture does."""
        sw, sh = self.size
        x0, y0, x1, y1 = box or (0, 0, sw, sh)
        cx0, cy0, cx1, cy1 = max(x0, 0), max(y0, 0), min(x1, sw), min(y1, sh)
        if cx1 <= cx0 or cy1 <= cy0:
            return Image.new("RGB", (max(x1 - x0, 0), max(y1 - y0, 0)))
        w, h = cx1 - cx0, cy1 - cy0
        image = self.x11.XGetImage(self.dpy, self.root, cx0, cy0, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise E2EError("the display gave no picture of %r" % (box,))
        try:
            got = image.contents
            if got.bits_per_pixel != 32:
                raise E2EError("the display has %d bits a pixel, not 32" % got.bits_per_pixel)
            data = ctypes.string_at(got.data, got.bytes_per_line * h)
            picture = Image.frombuffer("RGB", (w, h), data, "raw", "BGRX", got.bytes_per_line, 1)
        finally:
            self.x11.XDestroyImage(image)
        if (cx0, cy0, cx1, cy1) == (x0, y0, x1, y1):
            return picture
        whole = Image.new("RGB", (x1 - x0, y1 - y0))
        whole.paste(picture, (cx0 - x0, cy0 - y0))
        return whole

    def close(self):
        if self.dpy:
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = int(x), int(y), int(w), int(h)

    def centre(self):
        return (self.x + self.w // 2, self.y + self.h // 2)

    def box(self):
        return (self.x, self.y, self.x + self.w, self.y + self.h)

    def inset(self, d):
        return Rect(self.x + d, self.y + d, self.w - 2 * d, self.h - 2 * d)

    def __repr__(self):
        return "Rect(%d, %d, %d, %d)" % (self.x, self.y, self.w, self.h)


class Layout:
    """What the program last wrote of where its shown forms, panes and
    controls lie. A control is found by a path of names, "A/B/C": the last
    part names the control, the ones before name controls it lies inside
    (at any depth). A part matches a control by its name, by its owner form
    and name ("FrameControlFloating.Tree"), by its tag ("@AnimePlay": tool
    bar buttons carry their command) or by its text ("=Turn", a modified
    mark " *" ignored)."""

    def __init__(self, data):
        self.serial = data["serial"]
        # The bytes of heap blocks the program held as it wrote the layout.
        self.heap = data.get("heap", 0)
        # Whether the program's application is the active one (its menus
        # show only then).
        self.active = data.get("active", True)
        self.beeps = data.get("beeps", 0)      # the alert sounds so far
        self.showings = data.get("showings", {})  # the showings so far, by form name
        self.forms = data["forms"]
        self.controls = data["controls"]
        self.sections = data["sections"]
        # The menus and drop-down lists shown, in the order they opened.
        self.popups = data.get("popups", [])
        self.by_id = {c["id"]: c for c in self.controls}

    @staticmethod
    def rect(entry, key="shown"):
        return Rect(*entry.get(key, entry["rect"]))

    @staticmethod
    def text(entry):
        text = entry.get("text", "").rstrip()
        return text[:-2] if text.endswith(" *") else text

    @classmethod
    def matches(cls, entry, part):
        if part.startswith("@"):
            return entry.get("tag") == part[1:]
        if part.startswith("="):
            return "text" in entry and cls.text(entry) == part[1:]
        if "." in part:
            owner, name = part.split(".", 1)
            return entry.get("owner") == owner and entry["name"] == name
        return entry["name"] == part

    def parent(self, entry):
        return self.by_id.get(entry["parent"])

    def children(self, entry):
        return [c for c in self.controls if c["parent"] == entry["id"]]

    def find_all(self, path, form=None):
        """The shown controls the path names, in the order listed (a
        parent before what lies inside it)."""
        parts = path.split("/")
        found = []
        for c in self.controls:
            if form is not None and self.forms[c["form"]]["name"] != form:
                continue
            if not self.matches(c, parts[-1]):
                continue
            rest, up = parts[:-1], self.parent(c)
            while rest and up:
                if self.matches(up, rest[-1]):
                    rest = rest[:-1]
                up = self.parent(up)
            if not rest:
                found.append(c)
        return found

    def find(self, path, form=None):
        """The one shown control the path names, or None; several are an error."""
        found = self.find_all(path, form)
        if len(found) > 1:
            raise E2EError("%s names %d controls: %r" % (path, len(found), [(c["name"], c["class"]) for c in found]))
        return found[0] if found else None

    def items(self, path):
        """What the control paints itself, top to bottom and left to right."""
        control = self.find(path)
        if not control:
            return []
        return sorted((c for c in self.children(control) if c["class"] == "item"),
                      key=lambda c: (c["rect"][1], c["rect"][0]))

    def pane(self, name):
        for p in self.sections.get("panes", []):
            if p["name"] == name:
                return Rect(*p["rect"])
        return None

    def form(self, name):
        for f in self.forms:
            if f["name"] == name or f["caption"] == name:
                return f
        return None

    def active_form(self):
        return next((f for f in self.forms if f.get("active")), None)

    def focused(self):
        """The control with the keyboard: the active form's focused control
        (every form keeps one), else the first one listed."""
        focused = [c for c in self.controls if c.get("focused")]
        return next((c for c in focused if self.forms[c["form"]].get("active")), focused[0] if focused else None)

    def focused_in(self, window):
        """The focused control of the form of the X window, as the layout
        lists it (a control the window does not show is not listed), or
        None."""
        form = next((i for i, f in enumerate(self.forms) if f["window"] == window), None)
        return next((c for c in self.controls if c["form"] == form and c.get("focused")), None)

    def rows(self, path):
        """The rows of the list box the path names, top to bottom."""
        control = self.find(path)
        if not control:
            return []
        return sorted((c for c in self.children(control) if c.get("class") == "TListBoxItem"),
                      key=lambda c: c["rect"][1])

    def row_texts(self, path):
        return [self.text(r) for r in self.rows(path)]


class PopupsBefore:
    """The program's pop-ups ({id: Rect}) and the screen at a moment."""

    def __init__(self, windows, screen):
        self.windows, self.screen = windows, screen


class Session:
    """One run of the program (or several, one after another) on one display."""

    def __init__(self, name, program, source_dir, artifacts, screen=SCREEN):
        self.name = name
        self.screen = screen
        self.program = program
        self.source_dir = source_dir
        self.shots = os.path.join(artifacts, "e2e", name)
        self.step = 0
        self.work = tempfile.mkdtemp(prefix="mo-e2e-")
        self.home = os.path.join(self.work, "home")
        self.runtime = os.path.join(self.work, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        # The program's temporary files: a session that fails kills its
        # program, and what that leaves goes with the session's folder.
        self.temp = os.path.join(self.work, "tmp")
        os.makedirs(self.temp)
        self.block = "MoE2E%d" % os.getpid()
        self.layout_file = os.path.join(self.work, "layout.json")
        self._layout = (None, None)
        self.display = None
        self.screen_reader = None
        self.xvfb = None
        self.wm = None
        self.proc = None
        self.opening = False
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)

    # ---- display and program

    # A program whose runs the session kills on purpose may leave files in
    # its temporary folder; any other is checked to leave none.
    checks_program_temp = True
    # Patterns of the read warnings a session provokes on purpose (see
    # unexpected_read_warnings).
    expected_read_warnings = ()

    def __enter__(self):
        limit = os.environ.get("MO_E2E_TIMEOUT")
        if limit:
            def out_of_time(_, frame):
                raise E2EError("the session ran out of the %s s of its test at %s" %
                               (limit, session_line(traceback.extract_stack(frame))))
            signal.signal(signal.SIGALRM, out_of_time)
            signal.setitimer(signal.ITIMER_REAL, max(0.1, STARTED + float(limit) - CLOSING_SECONDS - time.monotonic()))
        self.start_display()
        return self

    def __exit__(self, kind, value, trace):
        signal.setitimer(signal.ITIMER_REAL, 0)
        if value is not None:
            try:
                self.shot("failure")
            except Exception:
                pass
            self.dump_log()
            self.dump_threads()
        self.close(failed=value is not None)
        return False

    def start_display(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % self.screen, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise E2EError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("the window manager", lambda: self.run(["wmctrl", "-m"], check=False).returncode == 0)

    def env(self, **extra):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, HOME=self.home, XDG_RUNTIME_DIR=self.runtime, TMPDIR=self.temp,
                   MOTILOOM_GUARD_BLOCK=self.block, MOTILOOM_TEST_LAYOUT=self.layout_file)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra)
        return env

    def run(self, args, check=True, **kw):
        result = subprocess.run(args, env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, **kw)
        if check and result.returncode != 0:
            raise E2EError("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result

    def start(self, *args, stderr=None, wrap=(), timeout=60, **popen):
        """Starts the program as `make run` does and waits for its main window;
        its error output goes to the file `stderr` when one is given. `wrap`
        goes before the command line (it must exec the rest); `popen`
        overrides how the process is made (its folder, limits)."""
        if self.proc and self.proc.poll() is None:
            raise E2EError("the program runs already")
        self.log_offset = self.log_size()
        self.opening = any(str(arg).endswith(".mopj") for arg in args)
        # What an earlier run wrote is not this run's layout.
        for written in (self.layout_file, self.layout_file + ".paints"):
            if os.path.exists(written):
                os.remove(written)
        self._layout = (None, None)
        options = dict(env=self.env(), stdout=subprocess.DEVNULL, stderr=stderr or subprocess.DEVNULL,
                       start_new_session=True)
        options.update(popen)
        self.proc = subprocess.Popen(list(wrap) + [os.path.join(self.source_dir, "scripts", "run-motiloom"),
                                                   self.program] + list(args), **options)
        self.main = self.wait_window("^" + re.escape(TITLE) + "$|- " + re.escape(TITLE) + "$", timeout)
        return self.main

    def main_takes_keys(self, timeout=30):
        """The main window is active and has the keyboard: no dialog or
        modal run of the program holds the keys. A window the program has
        just shown asks to be activated once it learns that it is mapped,
        which a slow program does after the session activated the main
        window: the main window is activated again until the program has
        seen it active and it still has the keyboard."""
        def holds():
            self.activate(self.main)
            try:
                state = wait_until("the main window seen active or the keyboard taken from it", lambda: (
                    not self.main_has_keyboard() and "taken") or (self.main_is_active(self.layout()) and "held"), 5)
            except E2EError:
                return False
            return state == "held" and self.main_has_keyboard()
        wait_until("the keyboard with the main window, active", holds, timeout, 0.2)

    def quit(self, timeout=60):
        """Closes the main window as a user does and waits for a clean end."""
        self.main_takes_keys()
        self.key("ctrl+q")
        return self.wait_end(timeout)

    def quit_discarding(self, timeout=60):
        """Quits; a question to save the changes is answered No. The question
        may come late on a busy machine: it is waited for until the program
        either asks or ends."""
        self.main_takes_keys()
        self.key("ctrl+q")
        wait_until("the save question or the end",
                   lambda: self.proc.poll() is not None or bool(self.windows("^Warning$")), timeout)
        if self.proc.poll() is None:
            self.answer_save_question("n")
        return self.wait_end(timeout)

    def answer_save_question(self, key, timeout=5):
        """Answers the "Save all?" question, when it comes, by its key."""
        try:
            window = self.wait_window("^Warning$", timeout)
        except E2EError:
            return False
        self.activate(window)
        self.key(key)
        self.wait_gone("^Warning$", 10)
        return True

    def answer(self, pattern, keys, timeout=10):
        """Waits for a window, sends it keys (typed text first when keys is
        a pair) and waits for it to go."""
        window = self.wait_window(pattern, timeout)
        self.activate(window)
        if isinstance(keys, tuple):
            self.key("ctrl+a")
            self.type(keys[0])
            keys = keys[1]
        self.key(keys)
        self.wait_gone(pattern, timeout)

    def command_key(self, key, pattern, tries=3, timeout=5):
        """A menu command's key to the focused main window, until the window
        it opens shows: a command is enabled when the main window next
        updates its command states, which a busy machine may delay."""
        for _ in range(tries):
            self.keyboard_is_main()
            self.key(key)
            try:
                return self.wait_window(pattern, timeout)
            except E2EError:
                pass
        raise E2EError("%s opened no window %s" % (key, pattern))

    def keyboard_is_main(self):
        """The main window has the keyboard, with no click to give it: also
        after a click on the canvas (a native window of its own) and after a
        dialog it opened closed. The program has seen it active again too: a
        slow one takes a click made before that for one made in the window
        it left."""
        wait_until("the keyboard with the main window", self.main_has_keyboard, 5)
        # A program on two busy cores may take many seconds to hear of it.
        self.wait_layout("the program to see its main window active", self.main_is_active, 30)

    def main_has_keyboard(self):
        return self.has_keyboard(self.main)

    def has_keyboard(self, window):
        return self.run(["xdotool", "getwindowfocus", "-f"], check=False).stdout.strip() == str(window)

    def opened_with_keyboard(self, window, what, timeout=30):
        """A window the program opened for input has the keyboard by itself,
        with no click or activation of the session's: the X focus is on it
        and the program takes its form for the active one."""
        wait_until("the keyboard with the %s" % what, lambda: self.has_keyboard(window), timeout)
        self.wait_layout("the program to see the %s active" % what,
                         lambda layout: layout.active and (layout.active_form() or {}).get("window") == window, timeout)

    @staticmethod
    def main_is_active(layout):
        return layout.active and (layout.active_form() or {}).get("name") == "MainForm"

    def new_project(self, path):
        """File > New Project by its key, the file panel given the path."""
        self.command_key("ctrl+shift+n", "^New Project$")
        self.answer("^New Project$", (path, "Return"))
        name = os.path.splitext(os.path.basename(path))[0]
        wait_until("the new project's caption", lambda: self.title(self.main) == name + " - " + TITLE, 10)

    def import_image(self, path):
        """File > Import of an image: the not-undoable notice answered Yes,
        the image and its new cell map kept where the panels propose (the
        project's folder)."""
        self.command_key("ctrl+i", "^Warning$")
        self.answer("^Warning$", "y")
        self.answer("^Open$", (path, "Return"))
        self.answer("^Select Destination File$", "Return", 20)
        self.answer("^New Cell Map File$", "Return", 20)

    def wait_end(self, timeout=60):
        try:
            rc = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EError("the program did not end")
        self.proc = None
        if rc != 0:
            raise E2EError("the program ended with %d" % rc)
        return rc

    def senders(self):
        """The usage-log senders the session's program runs started: each
        lives on, in a session of its own, until it finds its program gone
        (within seconds) and has made its last rounds in the session's HOME."""
        mark = ("XDG_RUNTIME_DIR=" + self.runtime).encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/comm" % entry, "rb") as f:
                    if f.read().strip() != b"qdlogsend":
                        continue
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if mark in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue
        return found

    def stop_senders(self, timeout=10):
        """Asks the session's senders to make their last rounds now and waits
        for their end: none may write into the HOME once it is removed."""
        for pid in self.senders():
            try:
                os.kill(pid, signal.SIGTERM)
            except OSError:
                pass
        wait_until("the usage-log senders to end", lambda: not self.senders(), timeout)

    def close(self, failed=False):
        """Ends what the session started and removes its folder; a session
        that has not failed fails when its program left temporary files."""
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        try:
            self.stop_senders()
        except E2EError:
            for pid in self.senders():
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            # Gone before their folder is removed: none may write into it then.
            try:
                wait_until("the killed usage-log senders to end", lambda: not self.senders(), 10)
            except E2EError:
                pass
        left = [] if failed or not self.checks_program_temp else sorted(os.listdir(self.temp))
        warned = [] if failed else self.unexpected_read_warnings()
        if self.screen_reader:
            if self.xvfb and self.xvfb.poll() is None:
                self.screen_reader.close()
            self.screen_reader = None
        for p in (self.wm, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(self.work, ignore_errors=True)
        shm = "/dev/shm/%s_u%d_1" % (self.block, os.getuid())
        if os.path.exists(shm):
            os.remove(shm)
        if left:
            raise E2EError("the program left %r in its temporary folder" % left)
        if warned:
            raise E2EError("the program's reading of its documents warned: " + "; ".join(warned[:5]))

    def unexpected_read_warnings(self):
        """The read warnings of every run of the session's program that
        neither a fixture nor the session gives on purpose."""
        try:
            with open(self.log_path(), "rb") as f:
                text = f.read().decode("utf-8", "replace")
        except OSError:
            return []
        expected = FIXTURE_READ_WARNINGS + tuple(re.compile(p) for p in self.expected_read_warnings)
        return [line for line in READ_WARNING.findall(text) if not any(e.search(line) for e in expected)]

    # ---- the program's log

    def log_path(self):
        return os.path.join(self.home, "Documents", "Motiloom", "Motiloom.log")

    def log_size(self):
        try:
            return os.path.getsize(self.log_path())
        except OSError:
            return 0

    def log_text(self):
        """This run's part of the program's log."""
        try:
            with open(self.log_path(), "rb") as f:
                f.seek(self.log_offset)
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def wait_log(self, pattern, timeout=30):
        return wait_until("the log line " + pattern, lambda: re.search(pattern, self.log_text()), timeout)

    def dump_log(self):
        sys.stderr.write("---- program log ----\n" + self.log_text() + "\n")

    def dump_threads(self):
        """Where the threads of a program still running stand, once a step
        failed: one that stopped answering shows what it waits for."""
        if not self.proc or self.proc.poll() is not None or not shutil.which("gdb"):
            return
        try:
            out = subprocess.run(["gdb", "-p", str(self.proc.pid), "-batch", "-nx", "-ex", "thread apply all bt 40"],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True, timeout=25).stdout
        except (subprocess.TimeoutExpired, OSError):
            return
        out = "\n".join(line for line in out.splitlines() if not line.startswith("[New LWP"))
        sys.stderr.write("---- program threads ----\n" + out + "\n")

    # ---- where the program's controls lie

    def layout(self, timeout=30):
        """The program's last written layout (read again only once it changed)."""
        def read():
            try:
                st = os.stat(self.layout_file)
            except OSError:
                return None
            key = (st.st_ino, st.st_mtime_ns, st.st_size)
            if self._layout[0] != key:
                with open(self.layout_file, encoding="utf-8") as f:
                    self._layout = (key, Layout(json.load(f)))
            return self._layout[1]
        return wait_until("the program's layout", read, timeout)

    def paints(self):
        """The paints of each form's window so far, by form name, as the
        program last wrote them beside its layout: {"count": n, "last":
        [rectangles the last ones redrew, oldest first]}."""
        try:
            with open(self.layout_file + ".paints", encoding="utf-8") as f:
                return json.load(f)
        except OSError:
            return {}

    def wait_layout(self, what, condition, timeout=10):
        """Waits until condition(layout) gives a true value, which is returned."""
        return wait_until(what, lambda: condition(self.layout()), timeout)

    def placed(self, layout, entry):
        """Whether the layout has the entry's window where the X server has
        it: a window the window manager has just placed or moved may not
        have been written at its new place yet."""
        shown = layout.forms[entry["form"]]
        out = self.run(["xwininfo", "-id", str(shown["window"])], check=False).stdout
        found = [re.search(name + r":\s+(-?\d+)", out) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                                    "Width", "Height")]
        if not all(found):
            return False
        x, y, w, h = (int(m.group(1)) for m in found)
        rect = Rect(*shown["rect"])
        # The client area lies below the window's menu bar, when it has one.
        return (rect.x, rect.w, rect.y + rect.h) == (x, w, y + h)

    def placed_entry(self, what, find):
        """What find(layout) gives (an entry or a list of them), once its
        window stands where the layout says: entries clicked without
        Session.control."""
        def found(layout):
            c = find(layout)
            return c if c and self.placed(layout, c[0] if isinstance(c, list) else c) else None
        return self.wait_layout(what, found)

    def control(self, path, timeout=10, form=None):
        """The shown part of the control the path names (see Layout), once
        the program shows it and its window stands where the layout says."""
        entry = self.wait_layout("the control " + path, lambda layout: (
            lambda c: c if c and self.placed(layout, c) else None)(layout.find(path, form)), timeout)
        return Layout.rect(entry)

    def control_on_screen(self, path, form, timeout=10):
        """The shown part of the control, placed by where the X server shows
        its form's window: for a window the program may not yet know the
        window manager moved (a dialog shown again)."""
        entry = self.wait_layout("the control " + path, lambda layout: layout.find(path, form), timeout)
        layout = self.layout()
        shown, inside = Layout.rect(entry), layout.form(form)
        told, real = Rect(*inside["rect"]), self.geometry(inside["window"])
        return Rect(shown.x + real.x - told.x, shown.y + real.y - told.y, shown.w, shown.h)

    def click_control(self, path, timeout=10, form=None):
        self.click(*self.control(path, timeout, form).centre())

    def wait_text(self, path, text, timeout=10):
        """Waits until the control the path names shows the text."""
        self.wait_layout("%s to show %r" % (path, text),
                         lambda layout: (lambda c: c and Layout.text(c) == text)(layout.find(path)), timeout)

    def shown_number(self, path):
        """The number the control the path names shows (a field of the
        Attribute pane), None while it shows none."""
        entry = self.layout().find(path)
        try:
            return float(Layout.text(entry)) if entry else None
        except ValueError:
            return None

    def number_when(self, path, condition, timeout=10):
        """Waits for a shown number the condition holds for, and returns it."""
        return wait_until("the number of %s" % path, lambda: (
            lambda v: [v] if v is not None and condition(v) else None)(self.shown_number(path)), timeout)[0]

    # ---- windows

    def windows(self, pattern):
        """The shown windows whose title matches the pattern, as ids."""
        result = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern], check=False)
        return [int(w) for w in result.stdout.split()]

    def wait_window(self, pattern, timeout=30):
        return wait_until("a window " + pattern, lambda: (self.windows(pattern) or [None])[0], timeout)

    def wait_gone(self, pattern, timeout=30):
        wait_until("no window " + pattern, lambda: not self.windows(pattern), timeout)

    def title(self, window):
        return self.run(["xdotool", "getwindowname", str(window)]).stdout.strip()

    def geometry(self, window):
        """The window's inside on the screen (without the frame the window
        manager adds), as the X server reports it."""
        out = self.run(["xwininfo", "-id", str(window)]).stdout
        value = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
        return Rect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def wait_form_placed(self, window, form):
        """Waits until the program's layout has the form where the X server
        shows its window: a click read off the layout before then may land
        beside the control on a busy machine."""
        def there(layout):
            entry = layout.form(form)
            if not entry:
                return False
            client, frame = Rect(*entry["rect"]), self.geometry(window)
            return abs(client.x - frame.x) <= 8 and abs(client.y + client.h - (frame.y + frame.h)) <= 8
        self.wait_layout("the %s where the window manager put it" % form, there)

    def framed_geometry(self, window, timeout=10):
        """The window's inside on the screen once the program has had the
        window manager's frame of it and the window stands where the program
        then put it: the frame comes late on a busy machine."""
        def settled(layout):
            shown = [f for f in layout.forms if f["window"] == window and f.get("framed")]
            if not shown:
                return None
            real, rect = self.geometry(window), Rect(*shown[0]["rect"])
            return real if (rect.x, rect.w, rect.y + rect.h) == (real.x, real.w, real.y + real.h) else None
        return self.wait_layout("the window framed where the program put it", settled, timeout)

    def outer_geometry(self, window, timeout=10):
        """The window with the window manager's frame, as a user sees it,
        once the program has had that frame (see framed_geometry)."""
        inside = self.framed_geometry(window, timeout)
        out = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).stdout
        left, right, top, bottom = (int(v) for v in re.findall(r"\d+", out.split("=", 1)[1]))
        return Rect(inside.x - left, inside.y - top, inside.w + left + right, inside.h + top + bottom)

    def gl_view(self, window):
        """The OpenGL surface the program laid over the window's canvas
        control: a native child window of its own."""
        out = self.run(["xwininfo", "-children", "-id", str(window)]).stdout
        for line in out.splitlines():
            m = re.match(r'\s*(0x[0-9a-f]+) "motiloom".*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)', line)
            if m:
                return Rect(m.group(4), m.group(5), m.group(2), m.group(3))
        return None

    def activate(self, window):
        self.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)

    def move_resize(self, window, rect):
        """Places the window's frame as a window manager user would: a user
        takes hold of a window once its frame is there, and goes on once it
        stands where it was dragged (the inside of the frame's place, of the
        size asked) and the program has seen it there."""
        self.framed_geometry(window)
        self.run(["wmctrl", "-i", "-r", hex(window), "-b", "remove,maximized_vert,maximized_horz"], check=False)
        self.run(["wmctrl", "-i", "-r", hex(window), "-e", "0,%d,%d,%d,%d" % (rect.x, rect.y, rect.w, rect.h)])
        def there():
            inside = self.geometry(window)
            return (0 <= inside.x - rect.x <= 10 and 0 <= inside.y - rect.y <= 40 and
                    abs(inside.w - rect.w) <= 4 and abs(inside.h - rect.h) <= 4)
        wait_until("the window at %r" % (rect,), there, 10)
        self.framed_geometry(window)

    def maximise(self, window):
        self.run(["wmctrl", "-i", "-r", hex(window), "-b", "add,maximized_vert,maximized_horz"])

    def close_window(self, window):
        self.run(["wmctrl", "-i", "-c", hex(window)])

    NOTICES = ("^Information$", "^Welcome to " + re.escape(TITLE) + " 6 !!$")

    def dismiss_first_start_notices(self):
        """A first start shows the usage-statistics notice and the version
        introduction; each is closed when it comes, the introduction with its
        "Do not show this message again" ticked, as a user who has read it
        does. A notice holds the start-up until it is closed, so none comes
        once the start-up has logged its end: a later start in the same HOME,
        which shows none, waits no longer than that."""
        finished = lambda: re.search(r"Finished initialization\.", self.log_text())
        for notice in self.NOTICES:
            try:
                window = wait_until("a window " + notice, lambda: (self.windows(notice) or [None])[0] or
                                    (finished() and -1), 10)
            except E2EError:
                continue
            if window == -1:
                continue
            if notice != self.NOTICES[0]:
                # The check box below the text.
                self.click_control("CheckBox1", form="MessageDialog")
                self.wait_layout("the introduction's check box ticked", lambda layout: (
                    layout.find("CheckBox1", "MessageDialog") or {}).get("checked"))
            self.close_window(window)
            self.wait_gone(notice, 10)

    def expect_no_notices(self, timeout=30):
        """A later start in the same HOME: the start-up ends with no notice
        shown (a notice holds it up until it is closed)."""
        try:
            self.wait_log(r"Finished initialization\.", timeout)
        except E2EError:
            pass
        shown = [self.title(w) for notice in self.NOTICES for w in self.windows(notice)]
        if shown or not re.search(r"Finished initialization\.", self.log_text()):
            raise E2EError("a later start in the same HOME showed the notices %r" % shown)

    def dismiss_reports(self, settle=3.0, timeout=60):
        """Closes the messages a project's opening may show (read problems
        of an old or hand-made file, the deprecated-features notice) until
        the opening is over and none has come for `settle` seconds.

        A project named on the command line is opened after the start-up and
        announced in the main window's caption, its messages following. The
        program writes its layout only when it next takes events: the first
        layout with the project's caption was written in the run of a
        message (which it lists) or once the opening was over."""
        pattern = "^(Error|Warning|Information)$"
        if self.opening:
            def over(layout):
                main = next((f for f in layout.forms if f["name"] == "MainForm"), {})
                named = main.get("caption", "").endswith(" - " + TITLE)
                return named and not any(re.search(pattern, f["caption"]) for f in layout.forms)

            def closed_or_over():
                for window in self.windows(pattern):
                    self.close_window(window)
                return over(self.layout())
            wait_until("the opening of the project to end", closed_or_over, timeout, 0.2)
        deadline = time.monotonic() + settle
        while time.monotonic() < deadline:
            shown = self.windows(pattern)
            if not shown:
                time.sleep(0.1)
                continue
            for window in shown:
                self.close_window(window)
            # One message window may show the next message at once.
            try:
                wait_until("the message to close", lambda: not set(shown) & set(self.windows(pattern)), 1)
            except E2EError:
                pass
            deadline = time.monotonic() + settle

    def open_maximised(self, *args, stderr=None, notices=True, reports=None, **popen):
        """Starts the program (with a project), closes what the first start
        and the opening show (notices false: the start must show no notice;
        reports, when given, closes the opening's reports in place of the
        usual way), maximises the main window and returns its panes once the
        canvas has taken the new size. popen goes to start (an env of its
        own)."""
        self.start(*args, stderr=stderr, **popen)
        if notices:
            self.dismiss_first_start_notices()
        else:
            self.expect_no_notices()
        (reports or self.dismiss_reports)()
        self.maximise(self.main)
        wait_until("the maximised window", lambda: self.geometry(self.main).w == self.screen[0], 10)
        wide, high = self.screen[0] * 3 // 8, self.screen[1] // 5
        wait_until("the canvas to take the new size",
                   lambda: (lambda v: v and v.w > wide and v.h > high)(self.gl_view(self.main)), 10)
        panes = Panes(self)
        self.wait_still(panes.canvas)
        return panes

    # ---- input

    def move(self, x, y):
        x, y = int(x), int(y)
        # --sync waits for the pointer to move, for seconds when it is there already.
        if re.match(r"x:%d y:%d " % (x, y), self.run(["xdotool", "getmouselocation"]).stdout):
            return
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def click(self, x, y, button=1, count=1):
        self.move(x, y)
        self.run(["xdotool", "click", "--repeat", str(count), "--delay", "80", str(button)])

    def double_click(self, x, y):
        self.click(x, y, count=2)

    def press(self, x, y, button=1):
        self.move(x, y)
        self.run(["xdotool", "mousedown", str(button)])

    def release(self, x, y, button=1):
        self.move(x, y)
        self.run(["xdotool", "mouseup", str(button)])

    def drag(self, start, end, steps=12, button=1):
        """Press, a row of moves, release: as a hand drags."""
        self.press(*start, button=button)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
        self.release(*end, button=button)

    def drag_followed(self, start, end, pointer, steps=12, timeout=10, release=True):
        """A drag whose press and every move wait until the program has taken
        them: the item `pointer` (a path, such as "OpenGLDrawer/pointer", the
        canvas's) stands where the control took the pointer last. A busy
        program then takes each move on its own instead of several merged
        into one, and the same drag moves a part as far in every run. Without
        release the button stays held at the end."""
        def taken(x, y):
            self.wait_layout("the move to %d, %d taken" % (x, y), lambda layout: (
                lambda item: item and Layout.rect(item, "rect").box()[:2] == (x, y))(layout.find(pointer)), timeout)
        self.press(*start)
        taken(*start)
        for i in range(1, steps + 1):
            x = int(start[0] + (end[0] - start[0]) * i / steps)
            y = int(start[1] + (end[1] - start[1]) * i / steps)
            self.move(x, y)
            taken(x, y)
        if release:
            self.release(*end)

    def key(self, *keys):
        """Keys to the focused window, as a keyboard sends them."""
        self.run(["xdotool", "key", "--delay", "40"] + list(keys))

    def type(self, text):
        # "--" ends the options: a text may begin with a minus sign.
        self.run(["xdotool", "type", "--delay", "40", "--", text])

    def tab_to(self, path, key="Tab", window=None, each=None):
        """Presses the key (Tab or shift+Tab) until the control the path
        names (or the one a test of its entry picks) has the focus, each
        press seen to move the focus; round the window without it is an
        error. With a window, the focus is the one its form keeps, else the
        active form's. `each` is given every layout a press led to and the
        control it focused (None for one the window does not show). The
        focused control's entry."""
        def focused(layout):
            return layout.focused_in(window) if window else layout.focused()

        reached = path if callable(path) else lambda entry: Layout.matches(entry, path.split("/")[-1])
        sought = path if isinstance(path, str) else path.__name__.replace("_", " ")

        # A control's id is its place in the list, which a scroll that shows
        # or hides others changes: a control is known by its names, and by
        # its list row's index inside a list (the rows' check boxes share
        # their names).
        def known(layout, entry):
            if not entry:
                return None
            row = layout.parent(entry)
            while row and "index" not in row:
                row = layout.parent(row)
            return (entry["form"], entry.get("owner"), entry["name"], entry["class"], row and row["index"])

        layout = self.layout()
        now, seen = focused(layout), set()
        while not (now and reached(now)):
            before = known(layout, now)
            if before in seen:
                raise E2EError("%s went round the window without reaching %s" % (key, sought))
            seen.add(before)
            self.key(key)
            layout = self.wait_layout("%s to move the focus on from %s" % (key, now["name"] if now else "nothing"),
                                      lambda layout: known(layout, focused(layout)) != before and layout)
            now = focused(layout)
            if each:
                each(layout, now)
        return now

    def field_at(self, point):
        """The text field the program shows at the screen point (a layout
        entry), or None."""
        x, y = point
        hits = [c for c in self.layout().controls if re.search("Edit|NumberBox|SpinBox|Memo", c["class"]) and
                (lambda r: r.x <= x < r.x + r.w and r.y <= y < r.y + r.h)(Layout.rect(c))]
        return hits[-1] if hits else None

    def type_into(self, point, text):
        """A new text typed over a field's: a click, all selected, the text.
        Where the program shows a field there, the keys wait until it has
        the keyboard in the active window, and the call until it shows the
        text typed (a decimal comma as the point a number field shows it
        with)."""
        self.click(*point)
        field = self.field_at(point)
        if not field:
            self.key("ctrl+a")
            self.type(text)
            return
        form = lambda layout, c: layout.forms[c["form"]]
        key = lambda layout, c: (form(layout, c)["name"], c.get("owner"), c["name"], c["class"], c["rect"])
        mine = key(self.layout(), field)
        same = lambda layout: next((c for c in layout.controls if key(layout, c) == mine), None)
        self.wait_layout("the field at %r to take the keyboard" % (point,), lambda layout: (
            lambda c: c and c.get("focused") and form(layout, c).get("active"))(same(layout)))
        self.key("ctrl+a")
        self.type(text)
        plain = lambda t: t.replace(",", ".")
        self.wait_layout("the field at %r to show %r" % (point, text),
                         lambda layout: plain(Layout.text(same(layout) or {})) == plain(text))

    def enter(self, point, text):
        """A new value typed into a field (type_into), then Return."""
        self.type_into(point, text)
        self.key("Return")

    def popups(self):
        """The program's shown pop-up windows (menus, drop-downs): {id: Rect}."""
        found = {}
        listed = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)], check=False)
        for window in listed.stdout.split():
            info = self.run(["xwininfo", "-id", window], check=False).stdout
            if re.search(r"Override Redirect State:\s+yes", info):
                value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
                found[int(window)] = Rect(value("Absolute upper-left X"), value("Absolute upper-left Y"),
                                          value("Width"), value("Height"))
        return found

    def menu_titles(self, count=1, timeout=10):
        """The centres of the menu bar's titles on the screen, left to right,
        once it has at least `count`: where the program placed them in the
        main window, wherever the X server has that window now. (A picture
        of the bar may still show a window closed over it a moment ago:
        titles read off the screen then lie elsewhere.)"""
        def titles():
            form = next((f for f in self.layout().forms if f["window"] == self.main), None)
            menus = (form or {}).get("menus", [])
            if len(menus) < count:
                return None
            win = self.geometry(self.main)
            return [(win.x + x + w // 2, win.y + y + h // 2) for x, y, w, h in (m["rect"] for m in menus)]
        return wait_until("the menu bar to show %d titles" % count, titles, timeout)

    def before_popup(self):
        """What wait_popup needs to know of the moment before a pop-up is
        asked for: the pop-ups shown and the screen."""
        return PopupsBefore(self.popups(), self.grab())

    def wait_popup(self, what, before, drawn=None, timeout=10):
        """A pop-up window of the program (a menu, a drop-down's list) beside
        the ones shown `before` (a before_popup()), once drawn: its place no
        longer shows what the screen showed before (a window just mapped
        shows what lay under it until the program paints it, a picture
        with text enough to pass for a menu), and drawn(image) holds or
        the image shows more than a few colours. (window, Rect)."""
        def painted(image):
            colours = image.getcolors(1 << 16)
            return colours is None or len(colours) > 4

        def shown():
            for window, rect in self.popups().items():
                if window in before.windows:
                    continue
                image = self.grab(rect)
                if ImageChops.difference(image, before.screen.crop(rect.box())).getbbox() and \
                        (drawn or painted)(image):
                    return window, rect
            return None
        return wait_until(what, shown, timeout)

    def menu(self, title):
        """Opens the menu bar's title (its text or index) with a click; once
        its menu shows, its items are chosen by their texts (choose).
        (window, Rect) of the menu."""
        index = self.menu_title(title)
        x, y = self.menu_titles(index + 1)[index]
        before = self.before_popup()
        self.click(x, y)
        return self.wait_popup("the menu to open", before)

    # ---- menus and drop-down lists: their items by name

    def popup_items(self, layout):
        """The shown menus and drop-down lists, newest first, each as
        (window, [item]): a menu's items, a list's rows ({"text", "rect",
        flags}); the rows of a combo box's list, a form of the program's,
        after them."""
        shown = [(p["window"], p["items"]) for p in reversed(layout.popups)]
        for index, form in enumerate(layout.forms):
            if form.get("popup"):
                rows = [dict(r, text=Layout.text(r), rect=r.get("shown", r["rect"])) for r in layout.controls
                        if r["form"] == index and r["class"] == "TListBoxItem"]
                shown.append((form["window"], rows))
        return shown

    def popup_placed(self, window, layout):
        """Whether the X server shows the pop-up's window where the layout
        says: a menu just opened may not stand there yet."""
        shown = next((p for p in layout.popups + layout.forms if p["window"] == window), None)
        out = self.run(["xwininfo", "-id", str(window)], check=False).stdout
        found = [re.search(name + r":\s+(-?\d+)", out) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                                    "Width", "Height")]
        return bool(shown) and all(found) and [int(m.group(1)) for m in found] == shown["rect"]

    def shown_item(self, text, beyond=(), timeout=10):
        """The item of the text in the newest menu or drop-down list shown
        (none of the windows `beyond`), once its window stands where the
        layout says: (window, item)."""
        def found(layout):
            for window, items in self.popup_items(layout):
                if window in beyond:
                    continue
                item = next((i for i in items if i["text"].strip() == text), None)
                if item and self.popup_placed(window, layout):
                    return window, item
            return None
        try:
            return self.wait_layout("a menu with the item %s" % text, found, timeout)
        except E2EError:
            shown = [[i["text"] for i in items] for _, items in self.popup_items(self.layout())]
            raise E2EError("no menu shows the item %s (the menus shown have %r)" % (text, shown))

    def marked_text(self, window, layout):
        """The text of the item the pop-up marks (under the pointer or by the
        keys), or None."""
        return next((i["text"].strip() for w, items in self.popup_items(layout) if w == window for i in items
                     if i.get("selected")), None)

    def choose(self, *texts, keys=False, timeout=30):
        """Chooses the item of the last text in the menu or drop-down list
        just shown; the texts before it name the submenus on the way. With
        the pointer, as a hand does: onto the item, and a click once the
        menu marks it (a menu takes a click only on the row it has marked;
        a row not marked after a while has the pointer moved on it a little);
        a click on a submenu's item opens the submenu. With keys: Down until
        the item is marked, Right into a submenu, Return on the item."""
        beyond = []
        for n, text in enumerate(texts):
            last = n == len(texts) - 1
            window, item = self.shown_item(text, beyond, timeout)
            if item.get("disabled"):
                raise E2EError("the menu's item %s is disabled" % text)
            if not last and not item.get("submenu"):
                raise E2EError("the menu's item %s opens no submenu" % text)
            marked = lambda layout: self.marked_text(window, layout) == text
            if keys:
                self.mark_by_keys(window, text)
                self.key("Return" if last else "Right")
            elif any(p["window"] == window for p in self.layout().popups):
                x, y = Rect(*item["rect"]).centre()
                deadline = time.monotonic() + timeout
                step = 0
                while True:
                    self.move(x + (step % 2) * 3, y)
                    try:
                        self.wait_layout("the item %s marked under the pointer" % text, marked, 2)
                        break
                    except E2EError:
                        step += 1
                        if time.monotonic() > deadline:
                            raise
                self.click(x + (step % 2) * 3, y)
            else:
                # A combo box's row takes the click that it is under.
                self.click(*Rect(*item["rect"]).centre())
            beyond.append(window)

    def mark_by_keys(self, window, text):
        """Down until the pop-up marks the item of the text, each press seen
        to mark another; round the menu without it is an error."""
        seen = set()
        while True:
            now = self.marked_text(window, self.layout())
            if now == text:
                return
            if now in seen:
                raise E2EError("Down went round the menu without marking %s" % text)
            seen.add(now)
            self.key("Down")
            self.wait_layout("Down to mark another item than %s" % now,
                             lambda layout: self.marked_text(window, layout) != now)

    def pointer(self):
        """Where the pointer stands on the screen."""
        out = self.run(["xdotool", "getmouselocation"]).stdout
        return tuple(int(v) for v in re.match(r"x:(-?\d+) y:(-?\d+) ", out).groups())

    def menu_title(self, title):
        """The index of the menu bar's title of the text (or the index given)."""
        if isinstance(title, int):
            return title
        form = self.wait_layout("the menu bar's title " + title, lambda layout: next(
            (f for f in layout.forms if f["window"] == self.main and
             any(m["text"] == title for m in f.get("menus", []))), None))
        return [m["text"] for m in form["menus"]].index(title)

    def menu_choose(self, title, *texts, keys=False):
        """Opens the menu bar's title (its text or index) with a click and
        chooses the item of the texts in it (see choose)."""
        self.menu(title)
        self.choose(*texts, keys=keys)

    def marked_modified(self):
        """Whether the caption or a row of the Project pane shows the
        modified mark: a document edited in an editor of its own (an
        effect) marks only its row."""
        if self.title(self.main).startswith("* "):
            return True
        layout = self.layout()
        pane = layout.pane("SourceList")
        inside = lambda c: pane and pane.x <= c["rect"][0] < pane.x + pane.w and pane.y <= c["rect"][1] < pane.y + pane.h
        return any("level" in c and inside(c) and c.get("text", "").rstrip().endswith(" *") for c in layout.controls)

    PROGRESS = "LoadProgressDlg"

    def save_all(self, timeout=20):
        """Save All by its key; done when the caption and the Project pane
        drop the modified mark and the save's progress has closed (its modal
        run takes the keys until then)."""
        self.keyboard_is_main()
        before = self.layout().showings.get(self.PROGRESS, 0)
        self.key("ctrl+alt+s")
        # The save runs under its progress window, also with nothing
        # modified: a slow program takes the key after the marks are gone.
        self.wait_layout("the save's progress shown and closed", lambda layout: (
            layout.showings.get(self.PROGRESS, 0) > before and not layout.form(self.PROGRESS)), timeout)
        # A mark may go for a moment while the documents are saved one by
        # one: its last word is after the progress closed.
        wait_until("the modified marks gone", lambda: not self.marked_modified(), timeout)
        self.main_takes_keys()

    def saved_match(self, path, pattern, failure, flags=0):
        """Save All, then the first match of the pattern in the saved file at
        the path; E2EError with the failure's text when it holds none."""
        self.save_all()
        with open(path, encoding="utf-8") as f:
            found = re.search(pattern, f.read(), flags)
        if not found:
            raise E2EError(failure)
        return found

    def edit_key(self, key, timeout=10):
        """An editing key (undo, redo) to a saved document; done when the
        caption shows the modified mark."""
        self.keyboard_is_main()
        self.key(key)
        wait_until("the modified mark after " + key, lambda: self.title(self.main).startswith("* "), timeout)

    # ---- the screen

    def grab(self, rect=None):
        # Xlib ends the process on a connection that broke: never ask a
        # display that is gone (the exit session kills it).
        if not self.xvfb or self.xvfb.poll() is not None:
            raise E2EError("the display is gone")
        if not self.screen_reader:
            self.screen_reader = ScreenReader(self.display)
        return self.screen_reader.read(rect.box() if rect else None)

    def shot(self, step):
        """Keeps a picture of the whole screen for the step; returns it."""
        self.step += 1
        image = self.grab()
        # The least compression: a picture a step, the sessions keep many.
        image.save(os.path.join(self.shots, "%02d-%s.png" % (self.step, step)), compress_level=1)
        return image

    def wait_pixels(self, what, rect, condition, timeout=30):
        """Waits until condition(image of rect) holds; returns that image."""
        return wait_until(what, lambda: (lambda image: image if condition(image) else None)(self.grab(rect)),
                          timeout, 0.1)

    def settled_view(self, window, timeout=20, quiet=0.5):
        """The window's OpenGL view once its place has stopped changing and
        its picture has settled."""
        last, since = None, time.monotonic()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            view = self.gl_view(window)
            key = view and view.box()
            if key != last:
                last, since = key, time.monotonic()
            elif view and time.monotonic() - since >= quiet:
                self.wait_still(view)
                return view
            time.sleep(0.1)
        raise E2EError("the canvas view did not settle")

    def wait_still(self, rect, timeout=20, quiet=0.5):
        """Waits until the area stops changing for `quiet` seconds."""
        last, since = self.grab(rect), time.monotonic()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.grab(rect)
            if ImageChops.difference(now, last).getbbox():
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return now
        raise E2EError("the screen did not settle")


class FrameWatch:
    """Every place the window manager gives the frames of the windows, as the
    X server tells the root window (xev), from the watch's start: a window
    that stood past the screen's edge for a moment, before the program
    moved it, shows there too."""

    def __init__(self, session):
        self.s = session
        self.path = os.path.join(session.work, "frames-%d.log" % time.monotonic_ns())
        self.out = open(self.path, "w")
        self.proc = subprocess.Popen(
            ["stdbuf", "-oL", "xev", "-root", "-event", "substructure", "-event", "property"],
            env=session.env(), stdout=self.out, stderr=subprocess.DEVNULL)
        # Listening once a change of the root's properties reaches it (one
        # made before it listened does not).
        def heard():
            session.run(["xprop", "-root", "-f", "_MO_E2E_WATCH", "8s", "-set", "_MO_E2E_WATCH", "1"])
            return "_MO_E2E_WATCH" in self.text()
        wait_until("the frame watch listening", heard, 10)

    def text(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.out.close()

    def shown_places(self, window):
        """The rectangles the frames of the window (a client window's id)
        had while they showed, in the order the server reported them."""
        frames, places, geometry, mapped = set(), [], {}, set()
        for block in self.text().split("\n\n"):
            head = block.split(" ", 1)[0].strip()
            fields = dict(re.findall(r"(window|parent) (0x[0-9a-f]+)", block.split(",", 3)[-1]))
            child = int(fields["window"], 16) if "window" in fields else None
            if head == "ReparentNotify" and child == window:
                frames.add(int(fields["parent"], 16))
            if child is None:
                continue
            m = re.search(r"\((-?\d+),(-?\d+)\), width (\d+), height (\d+)", block)
            if head in ("CreateNotify", "ConfigureNotify") and m:
                geometry[child] = Rect(*(int(v) for v in m.groups()))
            elif head == "MapNotify":
                mapped.add(child)
            elif head == "UnmapNotify":
                mapped.discard(child)
            else:
                continue
            if child in frames and child in mapped and child in geometry:
                places.append(geometry[child])
        return places

    def expect_on_screen(self, window, what):
        """Fails unless the window's frame showed, and never past the screen."""
        places = self.shown_places(window)
        screen = Rect(0, 0, *self.s.screen)
        print("%s stood at %r" % (what, places))
        if not places:
            raise E2EError("the watch saw no frame of %s" % what)
        for r in places:
            if r.x < screen.x or r.y < screen.y or r.x + r.w > screen.w or r.y + r.h > screen.h:
                raise E2EError("%s stood at %r, past the screen's edge" % (what, r))


class Panes:
    """The main window's panes and their controls, where the program says
    they lie (its layout, see Layout), read again at every use: after a
    resize or a pane floated they follow. The panes are named SourceList
    (Project), ObjectList (Cell List), SourceObject (Cell Map), Layout,
    LayoutInfo, FrameControl (the timeline) and Attribute."""

    THUMB = (152, 152, 24)                  # the ruler's current-frame thumb
    BUTTONS = (("start", "AnimeGotoTopFrame"), ("previous", "AnimeStepBack"), ("stop", "AnimeStop"),
               ("play", "AnimePlay"), ("next", "AnimeStepForward"), ("end", "AnimeGotoBottomFrame"),
               ("loop", "AnimeToggleLoop"))
    FIELDS = (("frame", "FrameTimeEdit"), ("frames", "TotalFramesEdit"), ("start", "StartFrameEdit"),
              ("end", "EndFrameEdit"), ("fps", "UnitTimeEdit"))
    TREE, RULER, CELLS = "FrameControlFloating.Tree", "FrameControlFloating.ChartSlider", "ObjectListFloating.ListBox"
    # The preview window draws into an image control of the same name.
    CANVAS = "LayoutFloating.OpenGLDrawer"

    def __init__(self, session):
        self.session = session
        session.wait_layout("the main window's panes, the canvas and the ruler", lambda layout: (
            layout.pane("FrameControl") and layout.find(self.CANVAS) and layout.find(self.RULER)), 10)
        # The canvas's OpenGL surface is a native window the program lays
        # over its control.
        if not session.gl_view(session.main):
            raise E2EError("the Layout pane shows no OpenGL view")
        wait_until("the OpenGL view over its control %r" % self.canvas, lambda: (
            lambda view: view and view.box() == self.canvas.box())(session.gl_view(session.main)), 10)
        # The timeline paints its ruler a moment after the window shows.
        wait_until("a current-frame thumb on the timeline's ruler at %r" % self.ruler,
                   lambda: self._thumb(self.session.grab(self.ruler)) is not None, 10)

    # ---- by name

    def layout(self):
        return self.session.layout()

    def rect(self, name):
        """A pane by its name, else the shown part of the control the path
        names (see Layout)."""
        pane = self.layout().pane(name)
        if pane:
            return pane
        entry = self.layout().find(name)
        if not entry:
            raise E2EError("the program shows no pane or control %s" % name)
        return Layout.rect(entry)

    def point(self, name):
        return self.rect(name).centre()

    def items(self, path):
        """What the control paints itself (timeline rows, ruler frames, Cell
        List rows), as layout entries top to bottom."""
        return self.layout().items(path)

    def item(self, path, name):
        """The shown part of the painted thing of that name."""
        found = [i for i in self.items(path) if i["name"] == name]
        if not found:
            raise E2EError("%s shows no %s (it shows %r)" % (path, name, [i["name"] for i in self.items(path)]))
        return Layout.rect(found[0])

    def _nth(self, entries, index, what):
        if not 0 <= index < len(entries):
            raise E2EError("%s %d is not shown (%d are)" % (what, index, len(entries)))
        return Layout.rect(entries[index]).centre()

    # ---- the panes and the places the sessions use

    @property
    def window(self):
        return self.session.geometry(self.session.main)

    @property
    def canvas(self):
        return self.rect(self.CANVAS)

    @property
    def dock_top(self):
        return self.rect("Layout").y

    @property
    def timeline(self):
        return self.rect("FrameControl")

    @property
    def layout_header(self):
        return self.rect("MOLayoutTitle")

    @property
    def attribute(self):
        return self.rect("Attribute")

    @property
    def cell_list(self):
        return self.rect("ObjectList")

    @property
    def cell_map_view(self):
        return self.rect("SourceObjectFloating.ScrollBox")

    @property
    def ruler(self):
        return self.rect(self.RULER)

    @property
    def chart_left(self):
        return self.ruler.x

    @property
    def buttons(self):
        return {name: self.point("BottomToolBarLayout/@" + command) for name, command in self.BUTTONS}

    @property
    def fields(self):
        return {name: self.point(control) for name, control in self.FIELDS}

    # The default layout's measures, as the program now lays them.
    @property
    def LEFT(self):
        return self.rect("SourceList").w

    @property
    def RIGHT(self):
        return self.rect("Attribute").w

    @property
    def SPLIT(self):
        return self.rect("SourceObject").x - (self.rect("SourceList").x + self.rect("SourceList").w)

    @property
    def TREE_WIDTH(self):
        return self.rect(self.TREE).w

    @property
    def ROW(self):
        return self.items(self.TREE)[0]["rect"][3]

    @property
    def FRAME_WIDTH(self):
        return self.items(self.RULER)[0]["rect"][2]

    def source_rows(self):
        """The Project pane's shown tree rows, top to bottom."""
        layout, pane = self.layout(), self.rect("SourceList")
        rows = [c for c in layout.controls if "level" in c and pane.x <= c["rect"][0] < pane.x + pane.w and
                pane.y <= c["rect"][1] < pane.y + pane.h]
        return sorted(rows, key=lambda c: c["rect"][1])

    def source_row(self, index):
        """The centre of a row of the Project pane's tree."""
        return self._nth(self.source_rows(), index, "the Project pane's row")

    def source_item(self, text):
        """The centre of the Project pane's row of that text (without its modified mark)."""
        found = [c for c in self.source_rows() if Layout.text(c) == text]
        if not found:
            raise E2EError("the Project pane shows no row %s" % text)
        return Layout.rect(found[0]).centre()

    # ---- selecting a row of the Project pane or the Cell List

    def active_pane(self):
        """The name of the pane that is the active target (SourceList,
        ObjectList, ...), None while none is."""
        active = self.layout().sections.get("activePane", [])
        return active[0]["name"] if active else None

    def selected_source_items(self):
        """The texts of the Project pane's selected rows (without their
        modified marks), top to bottom."""
        return [Layout.text(c) for c in self.source_rows() if c.get("selected")]

    def select_source_item(self, text):
        """Makes the Project pane's row of that text the one selected, as a
        click on it does, and waits until the program shows it so; the pane
        is the active one afterwards. A row selected already is not clicked
        while the pane is active: a click on it there renames it a moment
        later, taking the keyboard. Opened, a project has the row of the
        animation current when it was saved selected, and no pane active."""
        self._select_once("SourceList", "the Project pane's row %s" % text, lambda: self.source_item(text),
                          lambda: self.selected_source_items() == [text])

    def selected_cells(self):
        """The names of the Cell List's selected rows, top to bottom."""
        return [r["name"] for r in self.cell_rows() if r.get("selected")]

    def select_cell(self, name):
        """select_source_item for the Cell List's row of the cell: a click on
        the current cell's row renames the cell a moment later while the
        Cell List is the active pane."""
        self._select_once("ObjectList", "the Cell List's row %s" % name, lambda: self.item(self.CELLS, name).centre(),
                          lambda: self.selected_cells() == [name])

    def _select_once(self, pane, what, point, selected):
        # A click on a selected row arms the rename only in the active pane;
        # elsewhere it makes the pane active and changes nothing else.
        if selected() and self.active_pane() == pane:
            return
        self.session.click(*point())
        self.session.wait_layout("%s selected, its pane active" % what,
                                 lambda layout: selected() and self.active_pane() == pane)

    def timeline_rows(self):
        """The part rows the timeline's tree shows, top to bottom."""
        return self.items(self.TREE)

    def timeline_row(self, index):
        """The centre of a part row's title on the timeline's tree side."""
        return self._nth(self.timeline_rows(), index, "the timeline's row")

    def timeline_part(self, name):
        """The centre of the title of the part's row on the timeline."""
        return self.item(self.TREE, name).centre()

    def selected_timeline_parts(self):
        """The names of the timeline rows selected, top to bottom."""
        return [r["name"] for r in self.timeline_rows() if r.get("selected")]

    def select_timeline_part(self, name):
        """Makes the part's row the one selected, as a click on its title
        does, and waits until the program shows it so. A row selected
        already is not clicked: a click on its title renames the part a
        moment later, taking the keyboard. Reopened, a project selects the
        part that was current when it was saved."""
        selected = lambda: self.selected_timeline_parts() == [name]
        if not selected():
            self.session.click(*self.timeline_part(name))
            self.session.wait_layout("the timeline row %s selected" % name, lambda layout: selected())

    def select_timeline_row(self, index):
        """select_timeline_part for the row shown at that place."""
        rows = self.timeline_rows()
        self._nth(rows, index, "the timeline's row")
        self.select_timeline_part(rows[index]["name"])

    def cell_rows(self):
        """The Cell List's shown rows, top to bottom (their names are the cells')."""
        return self.items(self.CELLS)

    def cell_row(self, index):
        return self._nth(self.cell_rows(), index, "the Cell List's row")

    def ruler_point(self, frame):
        return self.item(self.RULER, str(frame)).centre()

    def frame_rect(self, frame):
        """The frame's column on the ruler."""
        return self.item(self.RULER, str(frame))

    def attribute_value(self, row):
        """The value field of an attribute row: 0 X position, 1 Y position ..."""
        layout = self.layout()
        rows = layout.find_all("AttributeListBox/Value")
        return self._nth(sorted(rows, key=lambda c: c["rect"][1]), row, "the Attribute pane's value field")

    def attribute_field(self, tag, control="Value"):
        """A control of the attribute row of the kind's tag ("POSX"): Key,
        Value, Operand, Check, Button, Interpolation."""
        return self.rect("AttributeListBox/%s/%s" % (tag, control))

    def open_curve_editor(self, tag):
        """The curve editor on the current part's track of the kind, opened
        by the Attribute row's interpolation button, moved over the canvas
        (off the timeline's ruler and the Attribute pane) and fitted to the
        keys by its tool bar's Frame All; its window."""
        s = self.session
        s.wait_layout("the Attribute pane's %s row" % tag,
                      lambda layout: layout.find("AttributeListBox/%s/Interpolation" % tag))
        s.click(*self.attribute_field(tag, "Interpolation").centre())
        editor = s.wait_window("^Curve Editor")
        canvas = self.rect("Layout")
        s.move_resize(editor, Rect(canvas.x, canvas.y + 20, min(canvas.w, 900), max(canvas.h - 40, 240)))
        s.wait_form_placed(editor, "CurveEditorForm")
        s.click(*s.control("CurveEditorForm.FrameAllButton").centre())
        return editor

    def _thumb(self, image):
        """The middle of the thumb's fill in an image of the ruler, or None."""
        y = image.height * 7 // 18      # below the frame numbers, above the labels
        thumb = [x for x in range(image.width) if (lambda r, g, b: abs(r - self.THUMB[0]) < 12 and
                                                   abs(g - self.THUMB[1]) < 12 and b < 60)(*image.getpixel((x, y)))]
        return (thumb[0] + thumb[-1]) // 2 if thumb else None

    def ruler_frame(self, image=None):
        """The frame the ruler's thumb stands on, read from the screen (an
        image of the ruler, or a new grab)."""
        ruler = self.ruler
        x = self._thumb(image or self.session.grab(ruler))
        if x is None:
            return None
        for f in self.items(self.RULER):
            if f["rect"][0] <= ruler.x + x < f["rect"][0] + f["rect"][2]:
                return int(f["name"])
        return None

    def zoom(self):
        """The canvas's zoom from the Layout pane's status ("(300%) 128 x 96"),
        None while it shows none."""
        entry = self.layout().find("MainForm.MOLayoutSubStatus")
        m = re.match(r"\((\d+)%\)", (entry or {}).get("text", ""))
        return int(m.group(1)) / 100 if m else None


# ---- the canvas against `motool render`

def render_reference(motool, project, anime, frame, background, out):
    """`motool render` of the saved project at the frame, over the canvas
    colour the Layout pane shows (the editor draws the canvas over its own
    background colour, a render over the animation's): a copy of the
    project with that colour as every animation's background is drawn."""
    folder = tempfile.mkdtemp(prefix="mo-e2e-render-")
    try:
        source = os.path.dirname(project)
        copy = os.path.join(folder, "project")
        shutil.copytree(source, copy)
        colour = "FF%02X%02X%02X" % background
        for root, _, files in os.walk(copy):
            for name in files:
                if name.endswith(".moae"):
                    path = os.path.join(root, name)
                    with open(path, encoding="utf-8") as f:
                        text = f.read()
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(re.sub(r"<bgColor>[0-9A-Fa-f]{8}</bgColor>", "<bgColor>%s</bgColor>" % colour, text))
        result = subprocess.run([motool, "render", os.path.join(copy, os.path.basename(project)), anime, str(frame),
                                 out], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                env=dict(os.environ, MOTILOOM_GL="egl"))
        if result.returncode != 0:
            raise E2EError("motool render failed: " + result.stdout)
        return Image.open(out).convert("RGB")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def canvas_background(screen, view, size):
    """The commonest colour inside the canvas's rectangle on screen."""
    rect = canvas_rect(view, size)
    colours = screen.crop(rect.box()).getcolors(1 << 20)
    return max(colours)[1]


def canvas_rect(view, size):
    """Where a canvas of that size lies in the view at zoom 100 % with the
    view centred on it (a new animation, or after Reset View)."""
    w, h = size
    return Rect(view.x + view.w // 2 - w // 2, view.y + view.h // 2 - h // 2, w, h)


def _beyond(a, b, tolerance):
    """White where some channel of a and b differs by more than tolerance."""
    r, g, b_ = ImageChops.difference(a, b).split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b_).point(lambda v: 255 if v > tolerance else 0)


def compare_canvas(screen, view, reference, diff_out=None, tolerance=32):
    """Compares the canvas as the Layout pane shows it with the reference.
    A screen pixel matches when the reference has its colour at the same
    place or one pixel beside it (edges may fall a pixel apart); overlays
    (grid, axes, pivot marks) cover a few pixels more. Returns (the share
    of matching pixels, the share among the pixels the reference's parts
    cover, the number of those)."""
    w, h = reference.size
    rect = canvas_rect(view, reference.size)
    background = max(reference.getcolors(1 << 20))[1]
    padded = Image.new("RGB", (w + 2, h + 2), background)
    padded.paste(reference, (1, 1))
    # Only what the view shows of a canvas larger than it.
    x0, y0 = max(rect.x, view.x), max(rect.y, view.y)
    x1, y1 = min(rect.x + w, view.x + view.w), min(rect.y + h, view.y + view.h)
    if x1 <= x0 or y1 <= y0:
        raise E2EError("the canvas lies outside the view")
    shown = screen.crop((x0, y0, x1, y1))
    wrong = None
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            box = (x0 - rect.x + 1 + dx, y0 - rect.y + 1 + dy, x1 - rect.x + 1 + dx, y1 - rect.y + 1 + dy)
            mask = _beyond(shown, padded.crop(box), tolerance)
            wrong = mask if wrong is None else ImageChops.darker(wrong, mask)
    expected = padded.crop((x0 - rect.x + 1, y0 - rect.y + 1, x1 - rect.x + 1, y1 - rect.y + 1))
    part = _beyond(expected, Image.new("RGB", expected.size, background), tolerance)
    total = expected.width * expected.height
    parts = part.histogram()[255]
    wrong_parts = ImageChops.multiply(wrong, part).histogram()[255]
    if diff_out:
        wrong.save(diff_out)
    return (1 - wrong.histogram()[255] / total, 1 - wrong_parts / parts if parts else 1.0, parts)


# At least this share of all canvas pixels and of the parts' pixels must
# match (overlays such as the axes and the pivot mark cover a few).
ALL, PARTS = 0.95, 0.88


def check_canvas(session, view, project, anime, frame, size, step, parts_drawn=True):
    """A picture of the step; the canvas in it against `motool render` of
    the saved project (session.motool) at the frame. Returns the picture
    and the share of the parts' pixels that match."""
    screen = session.shot(step)
    background = canvas_background(screen, view, size)
    reference = render_reference(session.motool, project, anime, frame, background,
                                 os.path.join(session.shots, "%02d-%s-render.png" % (session.step, step)))
    diff = os.path.join(session.shots, "%02d-%s-diff.png" % (session.step, step))
    everything, parts, count = compare_canvas(screen, view, reference, diff)
    print("%s: %.3f of the canvas, %.3f of %d part pixels match" % (step, everything, parts, count))
    if parts_drawn and count < 100:
        raise E2EError("%s: the render shows almost no parts" % step)
    if everything < ALL or parts < PARTS:
        raise E2EError("%s: the canvas differs from motool render (%.3f, %.3f; see %s)" % (step, everything, parts, diff))
    return screen, parts


def grid_off(session, panes):
    """The layout tool bar's grid toggle: the grid is an overlay the render
    lacks. The preferences keep it off for the later starts."""
    button = "@LoToggleShowGrid"
    if not session.layout().find(button).get("checked"):
        return
    session.click_control(button)
    session.wait_layout("the grid toggle off", lambda layout: not layout.find(button).get("checked"))
    session.wait_still(panes.canvas)


# ---- saved documents, read through `motool dump`

def dump(motool, document):
    """`motool dump` of a saved document: {path: value}, one entry a line."""
    result = subprocess.run([motool, "dump", document], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise E2EError("motool dump failed: " + result.stdout)
    return dict(line.split(" = ", 1) if " = " in line else (line.rstrip(" ="), "")
                for line in result.stdout.splitlines())


def pack_parts(lines):
    """The names of the model's parts in a dumped animation pack, in order."""
    return [v for k, v in lines.items() if re.fullmatch(r".*/Model\[0\]/partList\[0\]/value\[\d+\]/name\[0\]", k)]


def part_keys(lines, anime, part, fields=False):
    """A part's keys in an animation of a dumped pack: {tag: {frame: value}}
    (a CELL key's value is the cell's name); with fields each value is
    {element: text} of the value's elements (a USER key's "integer")."""
    animes = {m.group(1): v for k, v in lines.items()
              for m in [re.fullmatch(r"(.*/animeList\[0\]/anime\[\d+\])/name\[0\]", k)] if m}
    prefix = [p for p, name in animes.items() if name == anime]
    if not prefix:
        raise E2EError("the pack holds no animation %s" % anime)
    keys = {}
    for k, v in lines.items():
        m = re.fullmatch(re.escape(prefix[0]) + r"/partAnimes\[0\]/(partAnime\[\d+\])/partName\[0\]", k)
        if not m or v != part:
            continue
        base = prefix[0] + "/partAnimes[0]/" + m.group(1) + "/attributes[0]/"
        for k2, tag in lines.items():
            a = re.fullmatch(re.escape(base) + r"(attribute\[\d+\])@tag", k2)
            if not a:
                continue
            track = base + a.group(1) + "/"
            for k3, time_ in lines.items():
                t = re.fullmatch(re.escape(track) + r"(key\[\d+\])@time", k3)
                if t and fields:
                    value = track + t.group(1) + "/value[0]/"
                    keys.setdefault(tag, {})[int(time_)] = {
                        f[len(value):].split("[")[0]: v for f, v in lines.items() if f.startswith(value)}
                elif t:
                    value = lines.get(track + t.group(1) + "/value[0]", lines.get(track + t.group(1) +
                                                                                  "/value[0]/name[0]"))
                    keys.setdefault(tag, {})[int(time_)] = value
    return keys


# ---- what the program is given and leaves behind

def fake_opener(folder, status=0):
    """An `xdg-open` first on the PATH the program gets, that notes each
    address or file it was asked to show in a file of the folder and ends
    with the status (a desktop without a browser fails); the file's path."""
    bin_dir = os.path.join(folder, "bin")
    os.makedirs(bin_dir)
    record = os.path.join(folder, "opened.txt")
    script = os.path.join(bin_dir, "xdg-open")
    with open(script, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\nexit %d\n' % (record, status))
    os.chmod(script, 0o755)
    os.environ["PATH"] = bin_dir + os.pathsep + os.environ["PATH"]
    return record


def check_no_signal(rc, report):
    """The program did not end by a fatal signal; the end of its error
    output shows why it did."""
    if rc is not None and rc < 0:
        raise E2EError("the program ended by signal %d\n%s" % (-rc, report[-4000:]))


def check_no_harm(report, folder, before):
    """No sanitizer report in the program's error output, and the project's
    documents in the folder are as they were (`documents` before)."""
    if re.search(r"AddressSanitizer|LeakSanitizer|runtime error:", report):
        raise E2EError("a sanitizer report:\n" + report[-4000:])
    if documents(folder) != before:
        raise E2EError("the project's documents changed")


# ---- projects the sessions open

def documents(folder):
    """Every file under the folder with its bytes."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def reference_grid_cells(layout):
    """The cells of the cell-map reference changer's grid, row by row
    ("n: path  →", then the map it changes to); None before it shows."""
    holder = layout.find("CellmapReferenceChangerForm.GridLayout")
    grids = [c for c in layout.children(holder) if c["class"] == "TGrid"] if holder else []
    if not grids:
        return None
    return sorted((c for c in layout.children(grids[0]) if c["class"] == "item"),
                  key=lambda c: (c["rect"][1], c["rect"][0])) or None


def selector_pack_box(layout, text):
    """The check box of the animation selector's row that shows the text (a
    path, so no part of a control path); None before the row shows."""
    label = next((c for c in layout.controls if c.get("owner") == "ObjectSelector" and c["class"] == "TText"
                  and Layout.text(c) == text), None)
    return label and next(c for c in layout.children(layout.parent(label)) if c["name"] == "Checkbox")


def choose_in_popup(s, box, text):
    """Clicks the box, then the entry of the text in the menu or list it
    opens (see Session.choose)."""
    s.click(*box.centre())
    s.choose(text)


def attribute_button(s, panes, tag):
    """The button of the attribute row of the kind, the pane scrolled down
    with the wheel until it shows."""
    path = "AttributeListBox/%s/Button" % tag
    # The pane builds its rows for a new selection after the selection
    # shows elsewhere: a place read before then is another row's.
    s.wait_still(panes.attribute, timeout=10, quiet=0.3)
    for _ in range(30):
        found = s.layout().find(path)
        if found and found.get("shown", found["rect"])[3] > 4:
            return Layout.rect(found)
        pane = panes.attribute
        s.move(pane.x + 60, pane.y + pane.h * 3 // 4)  # over the names, not a field
        s.run(["xdotool", "click", "5"])
        s.wait_still(pane, timeout=5, quiet=0.2)
    raise E2EError("the Attribute pane shows no button of " + tag)


def copy_project(source_dir, into, last_anime=None):
    """A copy of a fixture project to work on; with last_anime ("pack.moae",
    "Anime") the copy opens at that animation, as a project saved while
    the user worked on it does."""
    target = os.path.join(into, os.path.basename(source_dir.rstrip("/")))
    shutil.copytree(source_dir, target)
    project = [os.path.join(target, n) for n in os.listdir(target) if n.endswith(".mopj")][0]
    if last_anime:
        with open(project, encoding="utf-8") as f:
            text = f.read()
        with open(project, "w", encoding="utf-8") as f:
            f.write(with_last_anime(text, last_anime))
    return project


# A copy of the playback fixture "scene": its project file, its folder, its
# animation pack and its cell map.
SceneCopy = collections.namedtuple("SceneCopy", "project folder pack cell_map")


def copy_scene(session, into=None, anime="Turn"):
    """The playback fixture scene (three parts of one cell map turning over
    frames 0 to 10) copied into `into` (the session's work folder), opening
    at its animation `anime`: a SceneCopy."""
    project = copy_project(os.path.join(session.source_dir, "tests", "data", "playback", "scene"),
                           into or session.work, ("scene.moae", anime))
    folder = os.path.dirname(project)
    return SceneCopy(project, folder, os.path.join(folder, "anime", "scene.moae"),
                     os.path.join(folder, "cellmaps", "scene.moce"))


def add_document_copy(project, document, name):
    """A copy of the project's document (an animation pack, a cell map: a
    path) beside it under the name `name`, inside and in its file name,
    listed in the project after the document; the copy's path."""
    folder, file_name = os.path.split(document)
    stem, extension = os.path.splitext(file_name)
    copy = os.path.join(folder, name + extension)
    with open(document, encoding="utf-8") as f:
        text = f.read()
    with open(copy, "w", encoding="utf-8") as f:
        f.write(text.replace("<name>%s</name>" % stem, "<name>%s</name>" % name, 1))
    listed = "<value>%s</value>" % file_name
    with open(project, encoding="utf-8") as f:
        text = f.read()
    if listed not in text:
        raise E2EError("the project %s does not list %s" % (project, file_name))
    with open(project, "w", encoding="utf-8") as f:
        f.write(text.replace(listed, "%s\n\t\t<value>%s</value>" % (listed, name + extension), 1))
    return copy


def with_last_anime(text, last_anime):
    """The project file's text opening at the animation ("pack.moae", "Anime")."""
    for element, value in zip(("lastAnimeFile", "lastAnimeName"), last_anime):
        filled = "<%s>%s</%s>" % (element, value, element)
        text, found = re.subn(r"<%s>[^<]*</%s>|<%s\s*/>" % (element, element, element), filled, text)
        if not found:
            text = text.replace("</MotiloomProject>", "\t%s\n</MotiloomProject>" % filled)
    return text


# The kinds an older project's custom player lists: the deprecated ones
# (Color Blend, Parts Color, Vertex Deformation, Shader) among them.
OLDER_PLAYER_KINDS = (
    "CELL POSX POSY POSZ ROTX ROTY ROTZ SCLX SCLY LSCX LSCY ALPH LALP PRIO IFLH IFLV FLPH FLPV HIDE PCOL VCOL "
    "SHDR VERT PVTX PVTY ANCX ANCY SIZX SIZY UVTX UVTY UVRZ UVSX UVSY BNDR MASK USER SIGN IPRM EFCT DEFM").split()


def use_custom_player(project, kinds=OLDER_PLAYER_KINDS):
    """The project made one of the custom player whose list of attributes
    holds the kinds: the Attribute pane then shows their rows."""
    with open(project, encoding="utf-8") as f:
        text = f.read()
    items = "".join("<item>%s</item>" % kind for kind in kinds)
    text = re.sub(r"\s*<player>[^<]*</player>", "", text, count=1)
    text = text.replace("</settings>", "\t<player>custom</player>\n\t\t<availableAttributes>%s</availableAttributes>\n"
                        "\t</settings>" % items, 1)
    with open(project, "w", encoding="utf-8") as f:
        f.write(text)


def offer_meshes(project):
    """The fixture names no player features; saved with the standard player
    settings it would offer meshes, which the mesh editor needs."""
    with open(project, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("</settings>", "\t<availableFeatures>\n\t\t\t<value>mesh</value>\n\t\t</availableFeatures>\n"
                        "\t</settings>", 1)
    with open(project, "w", encoding="utf-8") as f:
        f.write(text)


def give_effect_a_cell(effect, cell, cellmap):
    """The hero fixture's effect (spark.moee) names no cell, and an emitter
    without a cell draws nothing: the copy's first emitter draws the cell
    of that cell map (its file name)."""
    with open(effect, encoding="utf-8") as f:
        text = f.read()
    text = (text.replace("<CellName></CellName>", "<CellName>%s</CellName>" % cell, 1)
            .replace("<CellMapName></CellMapName>", "<CellMapName>%s</CellMapName>" % cellmap, 1))
    with open(effect, "w", encoding="utf-8") as f:
        f.write(text)


def many_parts_project(scene_dir, into, count=1000, frames=11):
    """The scene fixture with its animation pack replaced by one of `count`
    small parts on a grid, all turning a quarter turn over the frames."""
    target = os.path.join(into, "many")
    shutil.copytree(scene_dir, target)
    os.rename(os.path.join(target, "scene.mopj"), os.path.join(target, "many.mopj"))
    columns, step, scale = 50, 10, 0.25
    rows = (count + columns - 1) // columns
    width, height = columns * step + 12, rows * step + 12
    settings = ("<settings><fps>30</fps><frameCount>%d</frameCount><canvasSize>%d %d</canvasSize><pivot>0 0</pivot>"
                "<bgColor>FF203040</bgColor><gridSize>32</gridSize></settings>" % (frames, width, height))
    parts = ['<value><name>root</name><arrayIndex>0</arrayIndex><parentIndex>-1</parentIndex><type>null</type>'
             '<boundsType>none</boundsType><inheritType>self</inheritType><alphaBlendType>mix</alphaBlendType>'
             '<show>1</show><locked>0</locked></value>']
    setup = ['<partAnime><partName>root</partName><attributes><attribute tag="HIDE"><key time="0"><value>0</value>'
             '</key></attribute></attributes></partAnime>']
    turn = []
    for i in range(count):
        name = "p%04d" % i
        x = (i % columns) * step - (columns - 1) * step / 2
        y = (rows - 1) * step / 2 - (i // columns) * step
        parts.append('<value><name>%s</name><arrayIndex>%d</arrayIndex><parentIndex>0</parentIndex><type>normal</type>'
                     '<boundsType>none</boundsType><inheritType>parent</inheritType><alphaBlendType>mix</alphaBlendType>'
                     '<show>1</show><locked>0</locked></value>' % (name, i + 1))
        setup.append('<partAnime><partName>%s</partName><attributes>'
                     '<attribute tag="CELL"><key time="0"><value><mapId>0</mapId><name>%s</name></value></key></attribute>'
                     '<attribute tag="POSX"><key time="0"><value>%g</value></key></attribute>'
                     '<attribute tag="POSY"><key time="0"><value>%g</value></key></attribute>'
                     '<attribute tag="SCLX"><key time="0"><value>%g</value></key></attribute>'
                     '<attribute tag="SCLY"><key time="0"><value>%g</value></key></attribute>'
                     '<attribute tag="HIDE"><key time="0"><value>0</value></key></attribute>'
                     '</attributes></partAnime>' % (name, "quad" if i % 3 else "disc", x, y, scale, scale))
        turn.append('<partAnime><partName>%s</partName><attributes><attribute tag="ROTZ">'
                    '<key time="0" ipType="linear"><value>0</value></key>'
                    '<key time="%d" ipType="linear"><value>90</value></key></attribute></attributes></partAnime>'
                    % (name, frames - 1))
    pack = ('<?xml version="1.0" encoding="utf-8" standalone="yes"?>\n'
            '<MotiloomAnimePack version="2.00.04" edition="Professional" editorVersion="6.5.0">\n'
            '%s<name>scene</name><exportPath /><Model><partList>%s</partList><boneList /><meshList /></Model>'
            '<cellmapNames><value>scene.moce</value></cellmapNames><animeList>'
            '<anime><name>Setup</name><overrideSettings>0</overrideSettings>%s<labels /><isSetup>1</isSetup>'
            '<partAnimes>%s</partAnimes></anime>'
            '<anime><name>Turn</name><overrideSettings>0</overrideSettings>%s<labels /><isSetup>0</isSetup>'
            '<partAnimes>%s</partAnimes></anime></animeList></MotiloomAnimePack>\n'
            % (settings.replace("<settings>", "<settings><sortMode>prio</sortMode>", 1), "".join(parts), settings,
               "".join(setup), settings, "".join(turn)))
    with open(os.path.join(target, "anime", "scene.moae"), "w", encoding="utf-8") as f:
        f.write(pack)
    project = os.path.join(target, "many.mopj")
    with open(project, encoding="utf-8") as f:
        text = with_last_anime(f.read().replace("<name>scene</name>", "<name>many</name>", 1), ("scene.moae", "Turn"))
    with open(project, "w", encoding="utf-8") as f:
        f.write(text)
    return project, (width, height)


def session_line(frames):
    """Where a session stood: its own innermost line of the frames, outside
    the harness and the libraries ("name_session.py:123")."""
    here = os.path.dirname(os.path.abspath(__file__))
    own = [f for f in frames if os.path.dirname(os.path.abspath(f.filename)) == here and
           os.path.abspath(f.filename) != os.path.abspath(__file__)] or frames
    return "%s:%d" % (os.path.basename(own[-1].filename), own[-1].lineno)


def session_main(run):
    """The command line every session takes: PROGRAM MOTOOL SOURCE_DIR
    ARTIFACTS; run(args) is the session, a failure ends it with 1."""
    import argparse
    parser = argparse.ArgumentParser()
    for name in ("program", "motool", "source", "artifacts"):
        parser.add_argument(name)
    args = parser.parse_args()
    try:
        run(args)
    except E2EError as e:
        sys.stderr.write("FAILED: %s (%s)\n" % (e, session_line(traceback.extract_tb(e.__traceback__))))
        sys.exit(1)
    print("passed")
