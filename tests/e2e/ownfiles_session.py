"""What the program writes reads back without a word: a new project; a cell
map imported from a PNG made here; a new animation file, a new effect file
and a new sequence file through Project > Add New File; the effect opened
in the Effect Editor by a double click in the Project pane and closed; Save
All; quit. A restart with the project on the command line lists every
document in the Project pane, and neither the main window's notice line
nor the log of the session's home says "Failed to read"; the log holds no
warning or error naming a file of the project at all."""

import os
import re
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, TITLE, Panes, Session, session_main, wait_until

NAME = "own"
EFFECT_EDITOR = "NewEffect.moee - Effect Editor"
DOCUMENTS = ("own.mopj", "shapes.moce", "NewAnimation.moae", "NewEffect.moee", "NewSequence.moqe")


def make_png(path):
    image = Image.new("RGBA", (64, 32), (0, 0, 0, 0))
    ImageDraw.Draw(image).rectangle((4, 4, 27, 27), fill=(230, 60, 40, 255))
    image.save(path)


def files_below(folder):
    return {name for _, _, names in os.walk(folder) for name in names}


def add_new_file(s, folder, item, title, written):
    """Project > Add New File > the item: the not-undoable notice answered
    Yes, the file panel's proposal kept; done once the file is written and
    the main window has the keys again."""
    s.menu_choose("Project", "Add New File", item)
    s.answer("^Warning$", "y")
    s.answer("^" + re.escape(title) + "$", "Return", 20)
    wait_until(written + " written", lambda: written in files_below(folder), 20)
    s.main_takes_keys()


def project_rows(s, panes):
    """The texts of every row of the Project pane, its tree rolled down by
    the wheel until the rows shown no longer change."""
    rows = lambda: [r.get("text", "").strip() for r in panes.source_rows()]
    pane = panes.rect("SourceList")
    seen = set()
    for _ in range(20):
        texts = rows()
        seen.update(texts)
        s.click(pane.x + pane.w // 2, pane.y + pane.h // 2, button=5)
        try:
            wait_until("the Project pane rolled on", lambda: rows() != texts, 2)
        except E2EError:
            break
    return seen


def shown_texts(s):
    """Every text the program's windows show (the notice line's among
    them)."""
    layout = s.layout()
    return [c["text"] for c in layout.controls if c.get("text")]


def read_failures(texts):
    return [t for t in texts if "Failed to read" in t]


def documents_reported(log, folder):
    """The log's warning and error lines that name a file of the project."""
    return [line for line in log.splitlines() if folder in line and re.search(r"\[(WRN|ERR)\]", line)]


def run(args):
    with Session("ownfiles", args.program, args.source, args.artifacts) as s:
        folder = os.path.join(s.work, NAME)
        os.makedirs(folder)
        project = os.path.join(folder, NAME + ".mopj")
        png = os.path.join(s.work, "shapes.png")
        make_png(png)

        s.open_maximised()
        s.new_project(project)
        s.import_image(png)
        panes = Panes(s)
        wait_until("the cell map's row", lambda: any(r.get("text", "").startswith("shapes.moce")
                                                     for r in panes.source_rows()), 20)
        s.main_takes_keys()
        add_new_file(s, folder, "New Animation File", "New Animation File", "NewAnimation.moae")
        add_new_file(s, folder, "New Effect File", "New Effect File", "NewEffect.moee")
        add_new_file(s, folder, "New Sequence File [\u03b2]", "New Sequence File", "NewSequence.moqe")
        # The Project pane shows a new file after the file is written, the
        # last one's rows selected and scrolled to: the rows settle first.
        for name in ("NewEffect.moee", "NewSequence.moqe"):
            wait_until("the row of " + name, lambda: any(r.get("text", "").strip().startswith(name)
                                                         for r in panes.source_rows()), 20)
        s.wait_still(panes.rect("SourceList"), quiet=1.0)
        s.shot("documents-made")

        # The effect opened and closed, as the user did (first
        # answering the reminder to check the platform's effect support).
        s.double_click(*panes.source_item("NewEffect.moee"))
        s.answer("^Warning$", "Return", 20)
        editor = s.wait_window("^" + re.escape(EFFECT_EDITOR) + "$", 20)
        s.shot("effect-open")
        s.close_window(editor)
        s.wait_gone("^(\\* )?" + re.escape(EFFECT_EDITOR) + "$")

        s.save_all()
        s.shot("saved")
        written = files_below(folder)
        missing = [name for name in DOCUMENTS if name not in written]
        if missing:
            raise E2EError("Save All left no %s in %s (it holds %s)" % (missing, folder, sorted(written)))
        s.quit()

        # The restart reads what the first start wrote: preferences, the
        # project and each of its documents.
        panes = s.open_maximised(project, notices=False)
        wait_until("the project's caption", lambda: s.title(s.main) == NAME + " - " + TITLE, 20)
        listed = project_rows(s, panes)
        unlisted = [name for name in DOCUMENTS[1:] if not any(text.startswith(name) for text in listed)]
        if unlisted:
            raise E2EError("the reopened project lists no %s (its rows: %s)" % (unlisted, sorted(listed)))
        s.wait_log(r"Finished initialization\.", 30)
        s.shot("reopened")
        shown = read_failures(shown_texts(s))
        if shown:
            raise E2EError("the notice line shows %r" % shown)
        since = s.log_text()
        failures = [line for line in since.splitlines() if "Failed to read" in line]
        if failures:
            raise E2EError("the reopened project's own files were read with warnings:\n" + "\n".join(failures))
        reported = documents_reported(since, folder)
        if reported:
            raise E2EError("the log reports on the project's own files:\n" + "\n".join(reported))
        s.quit()


if __name__ == "__main__":
    session_main(run)
