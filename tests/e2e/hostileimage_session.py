"""Images from a downloaded asset pack that ask far more than their size,
imported into a new project as a user does (File > Import, the destination
proposed): a 54-byte PNG whose text chunk declares 2 GB, a PSD of a 6 x 4
canvas with a 5378 x 8334 layer, a GIF of a 6 x 6 screen with a
10758 x 1536 frame, a PSD of three layers whose merged image, behind them,
ends early, a progressive JPEG of 700 empty scans and an animated PNG of 64
empty frames (both 1024 x 1024, so that a sanitized program holds what they
cost beside the others). The PNG, the GIF, the cut PSD and the JPEG end in
an error and the report of the loader's reason (in the log too); the first
PSD's layer is refused by the image library, and the older loader then
gives the cell map the document's own 6 x 4 picture; the animation's first
frame, empty, becomes its cell map's picture, and the import's report names
the two frames that were decoded and skipped, none after the second that
the loader refuses. No import leaves the program holding more of its heap
than a document of the loader's limit would, as its allocator counts the
blocks in use (what it keeps freed for reuse, a sanitizer's quarantine among
it, is not held); where freed memory goes back at once (a build without the
address sanitizer), none raises the program's peak by more either (the PNG
alone added 2 GB before). A plain PNG then imports as usual, and after a
restart with the project the PNG is refused once more, just as cheaply.

A pipe named as an image, a file that never ends, is refused at once
wherever the user names it: imported from elsewhere (the copy into the
project refuses it and nothing lands there), imported where it lies in the
project's folder (the image loaders refuse it, and the report names it),
and as the picture of a cell map when the project opens again (the
opening's report names it and the project opens). The program never waits
on it."""

import os
import re
import shutil
import subprocess
import sys
import time
from collections import namedtuple

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Layout, Session, session_main, wait_until

# The file's source: a regression input, or the arguments that
# tests/app/imaging/make-hollow-images writes it with. For a file that
# imports: whether its picture's size is no power of two (the import warns
# of it), and the frames of an animation that the import reports as skipped.
Hostile = namedtuple("Hostile", "name source refused odd_size skipped", defaults=(False, ()))
HOSTILE = [Hostile("comment.png", "fuzz_qdi_png/text_chunk_2gb", True),
           Hostile("layer.psd", "fuzz_qdi_psd/layer_5378x8334", False, odd_size=True),
           Hostile("frame.gif", "fuzz_qdi_gif/frame_10758x1536", True),
           Hostile("cut.psd", "fuzz_qdi_psd/3_layers_merged_image_cut_short", True),
           Hostile("scans.jpg", ("jpeg", "700", "--side", "1024"), True),
           Hostile("frames.png", ("apng", "64", "--side", "1024"), False, skipped=(1, 2))]
# What an import may leave the program holding: a document of the loader's
# limit (4096 x 4096 pixels of 4 bytes), which a file that kept what it
# declares would pass many times over.
HELD_LIMIT_KB = 64 * 1024
# What it may add to the program's peak: room for such a document decoded
# and converted on its way.
GROWTH_LIMIT_KB = 256 * 1024
# A sanitized program's allocator keeps freed blocks in a quarantine that
# fills as the program runs, however little an import holds: its resident
# peak says nothing of the import.
PEAK_JUDGED = not os.environ.get("MO_E2E_SANITIZED")

# The heap the program holds and its resident peak, in kB.
Memory = namedtuple("Memory", "held peak")


def memory(s):
    """The program's memory once it takes keys again: the heap it held as
    it wrote the layout that shows its main window active, and its peak."""
    s.main_takes_keys()
    with open("/proc/%d/status" % s.proc.pid) as f:
        peak = int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1))
    return Memory(s.layout().heap // 1024, peak)


def import_file(s, folder, path, step, refused, base, odd_size=False, skipped=()):
    """File > Import as a user does. A refused file shows "Failed to load
    file." (OK), then the operation's report of the loader's reason (in the
    log too); a file that loads makes its cell map, and the report of the
    frames it skipped when there are any. Either way the program takes keys
    again holding, and having reached, far less memory than the file
    declares."""
    s.command_key("ctrl+i", "^Warning$")
    s.answer("^Warning$", "y")
    s.answer("^Open$", (path, "Return"))
    s.answer("^Select Destination File$", "Return", 20)
    if refused:
        failed = s.wait_window("^Error$", 30)
        s.shot(step)
        first = s.geometry(failed).box()
        s.activate(failed)
        s.key("Return")
        # The report may come in the same window, laid out anew.
        report = wait_until("the operation's report", lambda: next(
            (w for w in s.windows("^Error$") if w != failed or s.geometry(w).box() != first), None), 20)
        s.shot(step + "-report")
        s.wait_log(r"\[ERR\] [^\n]*\n+[^\n]*/%s\b" % re.escape(os.path.basename(path)), 10)
        s.close_window(report)
        s.wait_gone("^Error$", 10)
    else:
        s.answer("^New Cell Map File$", "Return", 30)
        cell_map = os.path.splitext(os.path.basename(path))[0] + ".moce"
        wait_until("the cell map " + cell_map, lambda: os.path.exists(os.path.join(folder, cell_map)), 20)
        s.shot(step)
        if odd_size:
            # A picture such as 6 x 4 is no power of two: the import says so.
            s.answer("^Warning$", "Return", 20)
        if skipped:
            report = s.wait_window("^Warning$", 20)
            s.shot(step + "-report")
            s.close_window(report)
            s.wait_gone("^Warning$", 10)
            line = r"APNG frame (\d+) of \d+ could not be decoded"
            s.wait_log(line.replace(r"(\d+)", str(skipped[-1]), 1), 10)
            logged = tuple(int(n) for n in re.findall(line, s.log_text()))
            if logged != skipped:
                raise E2EError("importing %s skipped the frames %r, not %r" % (path, logged, skipped))
    now = memory(s)
    print("%s %s: the program holds %d MB of heap (%+d MB), its peak is %d MB (%+d MB)" % (
        os.path.basename(path), "refused" if refused else "imported", now.held // 1024,
        (now.held - base.held) // 1024, now.peak // 1024, (now.peak - base.peak) // 1024))
    if now.held - base.held > HELD_LIMIT_KB:
        raise E2EError("importing %s left the program holding %d MB of heap, %d MB before" % (
            path, now.held // 1024, base.held // 1024))
    if PEAK_JUDGED and now.peak - base.peak > GROWTH_LIMIT_KB:
        raise E2EError("importing %s raised the program's peak from %d MB to %d MB" % (path, base.peak // 1024,
                                                                                       now.peak // 1024))


# What "at once" allows a refusal on a loaded machine, as the other refused
# imports are given; a program waiting on the pipe never shows it at all.
AT_ONCE_S = 30


def error_texts(s):
    """The texts of the shown error box, as the layout file lists them."""
    layout = s.layout()
    return [Layout.text(c) for c in layout.controls
            if layout.forms[c["form"]]["caption"] == "Error" and "text" in c]


def import_pipe(s, folder, path, step, in_project):
    """File > Import of a pipe named as an image: "Failed to load file."
    naming it comes at once (OK). Where it lies in the project's folder the
    image loaders refuse it, and the operation's report follows with their
    reason naming it (in the log too); from elsewhere the copy into the
    project refuses it and leaves nothing there."""
    s.command_key("ctrl+i", "^Warning$")
    s.answer("^Warning$", "y")
    s.answer("^Open$", (path, "Return"))
    destination = s.wait_window("^Select Destination File$", 20)
    s.activate(destination)
    # Where it lies in the project's folder the destination is the file
    # itself: nothing is replaced and nothing asks, the import takes it
    # where it lies.
    s.key("Return")
    asked = time.monotonic()
    failed = s.wait_window("^Error$", AT_ONCE_S)
    took = time.monotonic() - asked
    s.shot(step)
    named = wait_until("the error naming " + path, lambda: [t for t in error_texts(s) if path in t], 10)
    print("%s refused in %.1f s: %r" % (path, took, named[0]))
    first = s.geometry(failed).box()
    s.activate(failed)
    s.key("Return")
    if in_project:
        report = wait_until("the operation's report", lambda: next(
            (w for w in s.windows("^Error$") if w != failed or s.geometry(w).box() != first), None), 20)
        s.shot(step + "-report")
        s.wait_log(r"\[ERR\] Cannot open file\.\s+%s\b" % re.escape(path), 10)
        s.close_window(report)
    s.wait_gone("^Error$", 10)
    s.main_takes_keys()
    name = os.path.basename(path)
    if not in_project and os.path.lexists(os.path.join(folder, name)):
        raise E2EError("the refused import left %s in the project" % name)
    stem = os.path.splitext(name)[0]
    if os.path.exists(os.path.join(folder, stem + ".moce")):
        raise E2EError("the refused import made the cell map %s.moce" % stem)


def run(args):
    with Session("hostileimage", args.program, args.source, args.artifacts) as s:
        folder = os.path.join(s.work, "pack")
        os.makedirs(folder)
        project = os.path.join(folder, "pack.mopj")
        files = []
        for h in HOSTILE:
            path = os.path.join(s.work, h.name)
            files.append((path, h))
            if isinstance(h.source, tuple):
                script = os.path.join(args.source, "tests", "app", "imaging", "make-hollow-images")
                subprocess.run([script, h.source[0], h.source[1], path] + list(h.source[2:]), check=True)
            else:
                shutil.copy(os.path.join(args.source, "fuzz", "imaging", "regressions", h.source), path)
        plain = os.path.join(s.work, "plain.png")
        Image.new("RGBA", (64, 32), (200, 40, 40, 255)).save(plain)

        s.open_maximised()
        s.new_project(project)
        base = memory(s)
        for path, h in files:
            import_file(s, folder, path, "import-" + h.name, h.refused, base, h.odd_size, h.skipped)
        made = sorted(name for name in os.listdir(folder) if name.endswith(".moce"))
        if made != ["frames.moce", "layer.moce"]:
            raise E2EError("the imports made the cell maps %r" % made)

        outside = os.path.join(s.work, "pipe.png")
        inside = os.path.join(folder, "feed.png")
        for pipe in (outside, inside):
            os.mkfifo(pipe)
        import_pipe(s, folder, outside, "import-pipe", False)
        import_pipe(s, folder, inside, "import-pipe-in-project", True)

        s.import_image(plain)
        wait_until("the plain image's cell map", lambda: os.path.exists(os.path.join(folder, "plain.moce")), 20)
        s.shot("plain-imported")
        s.save_all()
        s.quit()

        # The plain cell map's picture becomes a pipe: the opening refuses it
        # at once, its report names it, and the project opens.
        picture = os.path.join(folder, "plain.png")
        os.remove(picture)
        os.mkfifo(picture)

        def picture_refused():
            report = s.wait_window("^(Error|Warning)$", 60)
            s.shot("reopened-picture-is-a-pipe")
            s.wait_log(r"\[ERR\] Cannot open file\.\s+%s\b" % re.escape(picture), 10)
            s.close_window(report)
            s.dismiss_reports()

        s.open_maximised(project, notices=False, reports=picture_refused)
        wait_until("the project's caption", lambda: s.title(s.main).startswith("pack - "), 20)
        again = os.path.join(s.work, "again.png")
        shutil.copy(files[0][0], again)
        import_file(s, folder, again, "refused-after-restart", True, memory(s))
        s.quit_discarding()


if __name__ == "__main__":
    session_main(run)
