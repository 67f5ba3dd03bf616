#!/usr/bin/env python3
"""Whether the machine's own null, zero and random devices are still the
character devices they were: a test that wrote through a link to one of
them, or renamed a file over one, turns it into a regular file that every
later program then reads or fills. Run last in the suite; fails naming
what each has become.

  MoDevicesIntact.py
"""

import os
import stat
import sys

DEVICES = {"/dev/null": (1, 3), "/dev/zero": (1, 5), "/dev/urandom": (1, 9)}


def main():
    broken = []
    for path, (major, minor) in DEVICES.items():
        try:
            st = os.lstat(path)
        except OSError as e:
            broken.append("%s is gone (%s)" % (path, e.strerror))
            continue
        if not stat.S_ISCHR(st.st_mode) or (os.major(st.st_rdev), os.minor(st.st_rdev)) != (major, minor):
            kind = "a regular file of %d bytes" % st.st_size if stat.S_ISREG(st.st_mode) else oct(st.st_mode)
            broken.append("%s is no longer the character device %d, %d but %s" % (path, major, minor, kind))
    for line in broken:
        print(line)
    if broken:
        print("a test of this run replaced a device of the machine: mend it before anything else runs")
        return 1
    print("/dev/null, /dev/zero and /dev/urandom are the character devices they were")
    return 0


if __name__ == "__main__":
    sys.exit(main())
