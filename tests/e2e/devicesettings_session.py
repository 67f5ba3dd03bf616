"""One start of the program in a fresh home whose signal settings and
preferences are links to device nodes (made in the session's folder, never
the machine's): the program starts and quits as ever, the nodes stay the
devices they were and the links stay links; the log says once for each that
it left it as it found it, and no save failure is reported."""

import os
import re
import stat
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from motiloom_e2e import E2EError, Session, session_main

SKIPPED = 77
DOCUMENTS = ("default.mo-signalsettings", "MoOption_v6.moop")


def null_node(path):
    """A character device of the null device's kind (1, 3)."""
    os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3))


def is_null_node(path):
    st = os.lstat(path)
    return stat.S_ISCHR(st.st_mode) and st.st_rdev == os.makedev(1, 3)


def can_make_nodes():
    folder = tempfile.mkdtemp(prefix="mo-e2e-node-")
    try:
        null_node(os.path.join(folder, "probe"))
        return True
    except OSError:
        return False
    finally:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


def run(args):
    if not can_make_nodes():
        print("skipped: no device node can be made here (not root)")
        sys.exit(SKIPPED)
    with Session("devicesettings", args.program, args.source, args.artifacts) as s:
        data = os.path.join(s.home, "Documents", "Motiloom")
        nodes = os.path.join(s.work, "nodes")
        os.makedirs(data)
        os.makedirs(nodes)
        links = {}
        for name in DOCUMENTS:
            node = os.path.join(nodes, name)
            null_node(node)
            links[name] = os.path.join(data, name)
            os.symlink(node, links[name])

        s.start()
        s.dismiss_first_start_notices()
        s.wait_log(r"Finished initialization\.")
        s.shot("started")
        s.quit()
        log = s.log_text()

        for name, link in links.items():
            if not os.path.islink(link):
                raise E2EError("%s is no longer a link" % link)
            if not is_null_node(os.path.join(nodes, name)):
                raise E2EError("the node behind %s was replaced" % name)
            told = re.findall(re.escape(link) + r" is a device, not a regular file", log)
            if len(told) != 1:
                raise E2EError("the log says %d times that %s was left:\n%s" % (len(told), name, log[-4000:]))
        if "Failed to save xml document" in log:
            raise E2EError("a save is reported as failed:\n" + log[-4000:])
        if os.path.exists(os.path.join(data, "MoOption_v6.moop.bak")):
            raise E2EError("the preferences were moved aside")
        print("both nodes stayed devices; the log said once for each that it was left")


if __name__ == "__main__":
    session_main(run)
