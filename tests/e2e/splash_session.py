"""The splash at a start, as a user sees it: the borderless picture with the
version comes on screen, centred, before the main window does, and goes
once the start-up has finished, before the notices of a first start; the
main window then has the keyboard."""

import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import SCREEN, TITLE, E2EError, Session, session_main

SPLASH = "^Motiloom 6$"
MAIN = "^" + TITLE + "$"


class SplashWatch(threading.Thread):
    """Looks for the splash from before the program starts until the main
    window shows; keeps the first picture of the screen with the splash on
    it, and whether the main window was on screen by then."""

    def __init__(self, session):
        super().__init__(daemon=True)
        self.s = session
        self.splash = None
        self.main_first = False
        self.picture = None
        self.done = threading.Event()

    def run(self):
        deadline = time.monotonic() + 120
        while not self.done.is_set() and time.monotonic() < deadline:
            found = self.s.windows(SPLASH)
            if found:
                self.splash = found[0]
                self.geometry = self.s.geometry(self.splash)
                # Mapped first, then drawn: the picture once it is drawn.
                while not self.done.is_set() and time.monotonic() < deadline:
                    self.main_first = bool(self.s.windows(MAIN))
                    self.picture = self.s.grab()
                    inside = self.picture.crop(self.geometry.box())
                    if len(inside.getcolors(1 << 16) or [0, 0]) > 1 or self.main_first:
                        return
                return
            if self.s.windows(MAIN):
                self.main_first = True
                return


def run(args):
    with Session("splash", args.program, args.source, args.artifacts) as s:
        watch = SplashWatch(s)
        watch.start()
        s.start()
        watch.join(60)
        watch.done.set()
        if watch.splash is None or watch.main_first:
            raise E2EError("the splash was not drawn before the main window showed")
        box = watch.geometry
        print("the splash at %r" % (box,))
        if (box.w, box.h) != (450, 350):
            raise E2EError("the splash is %d x %d, not 450 x 350" % (box.w, box.h))
        if abs(box.x + box.w // 2 - SCREEN[0] // 2) > 2 or abs(box.y + box.h // 2 - SCREEN[1] // 2) > 2:
            raise E2EError("the splash is not centred on the screen")
        watch.picture.save(os.path.join(s.shots, "01-splash.png"), compress_level=1)
        s.step = 1
        # It ends before the first-start notices show, which it would hide.
        s.wait_gone(SPLASH, 30)
        s.dismiss_first_start_notices()
        s.wait_log(r"Finished initialization\.")
        s.main_takes_keys()
        s.shot("main-window")
        s.quit()


if __name__ == "__main__":
    session_main(run)
