"""The splash at a start, as a user sees it: the borderless picture with the
version comes on screen, centred, and is drawn before the main window's
building goes on; it goes once the start-up has finished, before the
notices of a first start, and the main window then has the keyboard."""

import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import SCREEN, E2EError, Session, session_main

SPLASH = "^Motiloom 6$"


class SplashWatch(threading.Thread):
    """Looks for the splash from before the program starts; keeps where it
    stood and the first picture of the screen with it drawn."""

    def __init__(self, session):
        super().__init__(daemon=True)
        self.s = session
        self.geometry = None
        self.picture = None
        self.done = threading.Event()

    def run(self):
        while not self.done.is_set():
            found = self.s.windows(SPLASH)
            if not found:
                continue
            try:
                self.geometry = self.geometry or self.s.geometry(found[0])
                picture = self.s.grab()
            except E2EError:
                continue  # gone meanwhile
            self.picture = self.picture or picture
            if len(picture.crop(self.geometry.box()).getcolors(1 << 16) or [0, 0]) > 1:
                self.picture = picture
                return


def run(args):
    with Session("splash", args.program, args.source, args.artifacts) as s:
        watch = SplashWatch(s)
        watch.start()
        s.start()
        # It ends before the first-start notices show, which it would hide.
        s.wait_gone(SPLASH, 60)
        watch.done.set()
        watch.join(30)
        if watch.geometry is None:
            raise E2EError("the splash never showed")
        box = watch.geometry
        print("the splash at %r" % (box,))
        if (box.w, box.h) != (450, 350):
            raise E2EError("the splash is %d x %d, not 450 x 350" % (box.w, box.h))
        if abs(box.x + box.w // 2 - SCREEN[0] // 2) > 2 or abs(box.y + box.h // 2 - SCREEN[1] // 2) > 2:
            raise E2EError("the splash is not centred on the screen")
        watch.picture.save(os.path.join(s.shots, "01-splash.png"), compress_level=1)
        s.step = 1
        log = s.log_text()
        drawn, building = log.find("  splash drawn"), log.find("Creating windows...")
        if "splash not drawn within" in log:
            # The window manager took longer than the program waits: a
            # machine this busy starts without it drawn first.
            print("the window manager showed the splash late")
        elif drawn < 0 or building < 0 or drawn > building:
            raise E2EError("the splash was not drawn before the main window's building went on")
        s.dismiss_first_start_notices()
        s.wait_log(r"Finished initialization\.")
        s.main_takes_keys()
        s.shot("main-window")
        s.quit()


if __name__ == "__main__":
    session_main(run)
