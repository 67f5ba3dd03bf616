"""Saving a project for an older editor version in the running program:
Project > Save Project for Older Version opens "Export to the specific
version"; 5.8 picked from its version list, an output folder typed in (Tab moves on
and the path line below shows it, Shift+Tab comes back) and
Output pressed write the project there in the 5.8 formats. The window
closes, the caption marks nothing modified and the file browser is asked
for the output folder. Every written document is well-formed XML with the
5.8 version numbers and no edition; the pack has no setup animation (its
keys went into the other animations) and the cell map no mesh data; the
project's own folder is byte for byte what it was."""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import (E2EError, Layout, Session, copy_scene, documents, dump, fake_opener, part_keys,
                          session_main, wait_until)

EXPORTER = "^Export to the specific version$"
EXPORT_ITEM = "Save Project for Older Version..."
VERSIONS_58 = {"MotiloomProject": "1.02.02", "MotiloomAnimePack": "1.02.02", "MotiloomCellMap": "1.00.02"}
VERSIONS_64 = {"MotiloomProject": "2.00.01", "MotiloomAnimePack": "2.00.04", "MotiloomCellMap": "2.00.00"}
VERSIONS_62 = {"MotiloomProject": "2.00.01", "MotiloomAnimePack": "2.00.03", "MotiloomCellMap": "2.00.00"}
COMBO = "MoOldVersionExporterDialog.comboNewPlatform"
SHOWN_FOLDER = "MoOldVersionExporterDialog.textOutputFolder"


def root_of(path):
    """The root element's name and attributes, as the file holds them."""
    root = ElementTree.parse(path).getroot()
    return root.tag, dict(root.attrib)


def preference(s, group, name):
    """A value of the preference file's group."""
    with open(os.path.join(s.home, "Documents", "Motiloom", "MoOption_v6.moop"), encoding="utf-8") as f:
        block = re.search(r"<%s>(.*?)</%s>" % (group, group), f.read(), re.S)
    found = block and re.search(r"<%s>([^<]*)</%s>" % (name, name), block.group(1))
    return found.group(1) if found else None


def move_list_to(s, label, step):
    """Moves the closed version list by step() (a key or a wheel notch), each
    move seen on the box, until it shows the label."""
    seen = set()
    while True:
        shown = Layout.text(s.layout().find(COMBO))
        if shown == label:
            return
        if shown in seen:
            raise E2EError("the version list stopped at %r before %r" % (shown, label))
        seen.add(shown)
        step()
        s.wait_layout("the version list to move on from %r" % shown, lambda layout: (
            lambda c: c and Layout.text(c) != shown)(layout.find(COMBO)))


def export_by_closed_list(s, output, label, step, what):
    """Save Project for Older Version with the version chosen in the closed
    list (Tab to it, then step() until it shows the label) and Output
    clicked: the files go to output."""
    s.main_takes_keys()
    s.menu_choose("Project", EXPORT_ITEM)
    dialog = s.wait_window(EXPORTER, 10)
    s.activate(dialog)
    s.click_control("MoOldVersionExporterDialog.editOutputFolder")
    s.key("ctrl+a")
    s.type(output)
    s.click_control(SHOWN_FOLDER)
    s.wait_text(SHOWN_FOLDER, output)
    s.tab_to(COMBO)
    move_list_to(s, label, step)
    s.shot("exporter-%s" % what)
    s.click_control("MoOldVersionExporterDialog.buttonOK")
    s.wait_gone(EXPORTER, 30)


def written_roots(output):
    """{name: (root element, version)} of the documents written there."""
    roots = {}
    for r, _, names in os.walk(output):
        for n in names:
            if n.endswith((".mopj", ".moae", ".moce")):
                tag, attributes = root_of(os.path.join(r, n))
                roots[os.path.relpath(os.path.join(r, n), output)] = (tag, attributes.get("version"))
    return roots


def expect_written_for(output, versions, label):
    # The export runs once the window has closed: its documents come one by
    # one.
    expected = ["anime/scene.moae", "cellmaps/scene.moce", "scene.mopj"]
    try:
        wait_until("the export for %s to write its documents" % label,
                   lambda: sorted(written_roots(output)) == expected, 30)
    except E2EError:
        raise E2EError("the export for %s wrote %s" % (label, sorted(written_roots(output))))
    roots = written_roots(output)
    print("written for %s: %s" % (label, roots))
    wrong = {name: root for name, root in roots.items() if root[1] != versions.get(root[0])}
    if wrong:
        raise E2EError("the list showed %s, but the files are written as %s" % (label, wrong))


def run(args):
    with Session("oldversion", args.program, args.source, args.artifacts) as s:
        scene = copy_scene(s)
        project, folder = scene.project, scene.folder
        opened = fake_opener(s.work)
        output = os.path.join(s.work, "for58")
        os.makedirs(output)
        s.open_maximised(project)
        # Its opening mends the fixture a little: saved first.
        s.save_all()
        before = documents(folder)
        s.shot("opened")

        s.main_takes_keys()
        s.menu("Project")
        s.shown_item(EXPORT_ITEM)
        s.shot("project-menu")
        s.choose(EXPORT_ITEM)
        dialog = s.wait_window(EXPORTER, 10)
        s.activate(dialog)
        shown = "MoOldVersionExporterDialog.textOutputFolder"
        s.wait_text(shown, os.path.join(folder, "Exported") + "/")
        s.shot("exporter")

        # 6.0 ~ 6.1 first, then 5.8: each row of the dropped-down list by a click.
        combo = "MoOldVersionExporterDialog.comboNewPlatform"
        for label in ("6.0 ~ 6.1", "5.8"):
            s.click(*s.control(combo).centre())
            row = s.wait_layout("the version list's row of %s" % label, lambda layout: next(
                (c for c in layout.find_all("=" + label) if c["class"] == "TListBoxItem"), None))
            s.shot("versions-%s" % label.split()[0])
            s.click(*Layout.rect(row).centre())
            s.wait_text(combo, label)
        s.wait_layout("remove-setup enabled and on for 5.8", lambda layout: (
            lambda c: c and not c.get("disabled") and c.get("checked"))(
            layout.find("MoOldVersionExporterDialog.checkRemoveSetup")))

        s.click_control("MoOldVersionExporterDialog.editOutputFolder")
        s.key("ctrl+a")
        s.type(output)
        # Tab leaves the field as a click elsewhere does: the focus moves on
        # to "..." and the path line below shows the folder typed; Tab and
        # Shift+Tab go on through the switches and back.
        s.key("Tab")
        s.wait_text(shown, output)
        focused = lambda name: lambda layout: (lambda c: c and c.get("focused"))(
            layout.find("MoOldVersionExporterDialog." + name))
        s.wait_layout("Tab to move on to the folder button", focused("buttonOutputFolder"))
        s.shot("exporter-tab-refreshed-the-path")
        s.key("Tab")
        s.wait_layout("Tab to reach the first switch", focused("checkOpenOutputFolder"))
        s.key("shift+Tab", "shift+Tab")
        s.wait_layout("Shift+Tab back to the folder field", focused("editOutputFolder"))
        s.click_control(shown)
        s.wait_text(shown, output)
        s.shot("exporter-filled")
        s.click_control("MoOldVersionExporterDialog.buttonOK")
        s.wait_gone(EXPORTER, 30)
        s.shot("exported")
        if s.title(s.main).startswith("* "):
            raise E2EError("the caption marks the project modified after the export: %r" % s.title(s.main))
        wait_until("the output folder shown in the file browser", lambda: os.path.exists(opened), 10)
        with open(opened) as f:
            targets = f.read().split()
        if [os.path.normpath(t) for t in targets] != [os.path.normpath(output)]:
            raise E2EError("the file browser was asked for %s" % targets)

        written = sorted(os.path.relpath(os.path.join(r, n), output) for r, _, ns in os.walk(output) for n in ns)
        print("written: %s" % written)
        if written != ["anime/scene.moae", "cellmaps/scene.moce", "images/scene.png", "scene.mopj"]:
            raise E2EError("the output folder holds %s" % written)
        for name in written:
            if not name.endswith((".mopj", ".moae", ".moce")):
                continue
            path = os.path.join(output, name)
            check = subprocess.run(["xmllint", "--noout", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True)
            if check.returncode != 0:
                raise E2EError("xmllint %s: %s" % (name, check.stdout))
            tag, attributes = root_of(path)
            print("%s: %s %s" % (name, tag, attributes))
            if attributes.get("version") != VERSIONS_58.get(tag) or "edition" in attributes:
                raise E2EError("%s is written as %s %s, not for 5.8" % (name, tag, attributes))

        # As written (motool dump reads through today's readers, which give
        # every pack a setup animation again): the pack without its setup
        # animation, the cell map without mesh data.
        pack = ElementTree.parse(os.path.join(output, "anime", "scene.moae")).getroot()
        animations = [a.findtext("name") for a in pack.iter("anime")]
        setups = [a.findtext("name") for a in pack.iter("anime") if a.findtext("isSetup") == "1"]
        if animations != ["Turn"] or setups:
            raise E2EError("the exported pack has the animations %s (setup: %s)" % (animations, setups))
        cells = ElementTree.parse(os.path.join(output, "cellmaps", "scene.moce")).getroot()
        meshed = [e.tag for tag in ("ismesh", "meshPointList", "meshTriList") for e in cells.iter(tag)]
        if meshed:
            raise E2EError("the exported cell map keeps mesh data: %s" % meshed[:3])
        # The setup animation's keys went into Turn: the mirror's flip, read back.
        turn = dump(args.motool, os.path.join(output, "anime", "scene.moae"))
        flips = part_keys(turn, "Turn", "mirror").get("FLPH", {})
        if not flips.get(0):
            raise E2EError("the setup animation's flip key did not reach Turn: %s" % flips)
        whole = subprocess.run([args.motool, "dump", os.path.join(output, "scene.mopj")], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
        if whole.returncode != 0 or "== animation pack scene.moae" not in whole.stdout:
            raise E2EError("the exported project does not reopen: " + whole.stdout[-2000:])

        if documents(folder) != before:
            changed = sorted(set(documents(folder).items()) ^ set(before.items()))
            raise E2EError("the project's own folder changed: %s" % [name for name, _ in changed])

        # The version chosen with the list left closed: what it shows is
        # what is written. Down from the 5.8 kept, until it shows 6.4...
        for64 = os.path.join(s.work, "for64")
        os.makedirs(for64)
        export_by_closed_list(s, for64, "6.4", lambda: s.key("Down"), "keys")
        expect_written_for(for64, VERSIONS_64, "6.4")
        wait_until("the preference file to keep 6.4",
                   lambda: preference(s, "oldVersionExporterSettings", "destVersion") == "v6_4", 10)
        # ... and the wheel turned up over it from the 6.4 kept, to 6.2 ~ 6.3.
        for62 = os.path.join(s.work, "for62")
        os.makedirs(for62)
        wheel_up = lambda: (s.move(*s.control(COMBO).centre()), s.run(["xdotool", "click", "4"]))
        export_by_closed_list(s, for62, "6.2 ~ 6.3", wheel_up, "wheel")
        expect_written_for(for62, VERSIONS_62, "6.2 ~ 6.3")
        wait_until("the preference file to keep 6.2 ~ 6.3",
                   lambda: preference(s, "oldVersionExporterSettings", "destVersion") == "v6_2", 10)
        s.quit()

        # Started with TMPDIR naming no folder: the working copy passes
        # through the system's temporary folder, the export is written all
        # the same and nothing in the log tells of a failure.
        s.open_maximised(project, notices=False, env=s.env(TMPDIR="/nonexistent"))
        again = os.path.join(s.work, "again62")
        os.makedirs(again)
        export_by_closed_list(s, again, "6.2 ~ 6.3", wheel_up, "tmpdir")
        expect_written_for(again, VERSIONS_62, "6.2 ~ 6.3 with TMPDIR naming no folder")
        s.shot("exported-with-tmpdir-naming-no-folder")
        failure = re.search(r"Cannot create file|Cannot make a working folder.*", s.log_text())
        if failure:
            raise E2EError("the export with TMPDIR naming no folder logged %r" % failure.group(0))
        s.quit()


if __name__ == "__main__":
    session_main(run)
