"""Reads a sprite sheet as the engines' own tools would and checks it against
the frames it was made of.

    check_sheet.py SHEET.png DATA(.plist|.lua) FRAME.png...

The sheet must pass pngcheck and load in Pillow; a property list must load
in Python's plistlib, a Lua table in lua5.4. The data must list one frame
per FRAME.png, in order, and the cell each frame names, cut from the sheet,
must equal that frame's pixels at the place the data gives (transparent
where the cell reaches past the frame). Prints each frame's rectangle and
exits 1 at the first disagreement.
"""

import plistlib
import re
import subprocess
import sys

from PIL import Image, ImageChops

LUA_FRAMES = ('local t = dofile(arg[1]) '
              'for i, f in ipairs(t.frames) do '
              'print(f.x, f.y, f.width, f.height, f.sourceX, f.sourceY, f.sourceWidth, f.sourceHeight) end')


def numbers(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


def frames_of_plist(path):
    with open(path, "rb") as f:
        data = plistlib.load(f)
    frames = []
    for key in sorted(data["frames"], key=lambda k: int(k[len("frame"):])):
        f = data["frames"][key]
        x, y, w, h = numbers(f["frame"])
        ox, oy = numbers(f["offset"])
        sw, sh = numbers(f["sourceSize"])
        if f["rotated"] is not False:
            raise SystemExit("%s: rotated is %r" % (key, f["rotated"]))
        if numbers(f["sourceColorRect"])[2:] != [w, h]:
            raise SystemExit("%s: sourceColorRect %s for a %dx%d frame" % (key, f["sourceColorRect"], w, h))
        # The cell's corner in the grown frame, from its centre's offset.
        tx = ox + int((sw - w) / 2)
        ty = int((sh - h) / 2) - oy
        frames.append((key, x, y, w, h, tx, ty, sw, sh))
    meta = data["metadata"]
    if meta["format"] != 2 or meta["textureFileName"] != meta["realTextureFileName"]:
        raise SystemExit("metadata %r" % meta)
    return frames, numbers(meta["size"])


def frames_of_lua(path):
    out = subprocess.run(["lua5.4", "-", path], input=LUA_FRAMES, capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit("lua5.4: " + out.stderr)
    frames = []
    for i, line in enumerate(out.stdout.splitlines()):
        frames.append(("frame %d" % i,) + tuple(int(v) for v in line.split()))
    return frames, None


def main(sheet_path, data_path, frame_paths):
    check = subprocess.run(["pngcheck", "-q", sheet_path], capture_output=True, text=True)
    if check.returncode != 0:
        raise SystemExit("pngcheck: " + check.stdout + check.stderr)
    sheet = Image.open(sheet_path).convert("RGBA")
    frames, size = frames_of_plist(data_path) if data_path.endswith(".plist") else frames_of_lua(data_path)
    if size is not None and tuple(size) != sheet.size:
        raise SystemExit("the data gives the size %s, the sheet is %s" % (size, sheet.size))
    if len(frames) != len(frame_paths):
        raise SystemExit("%d frames listed, %d rendered" % (len(frames), len(frame_paths)))
    for (key, x, y, w, h, tx, ty, sw, sh), frame_path in zip(frames, frame_paths):
        frame = Image.open(frame_path).convert("RGBA")
        m = (sw - frame.width) // 2
        if sw != frame.width + 2 * m or sh != frame.height + 2 * m:
            raise SystemExit("%s: source size %dx%d for a %dx%d frame" % (key, sw, sh, frame.width, frame.height))
        cell = sheet.crop((x, y, x + w, y + h))
        want = frame.crop((tx - m, ty - m, tx - m + w, ty - m + h))
        differ = ImageChops.difference(cell, want).getbbox()
        print("%s: (%d, %d) %dx%d from (%d, %d) of %dx%d%s" % (key, x, y, w, h, tx, ty, sw, sh,
                                                               "" if differ is None else " DIFFERS at %s" % (differ,)))
        if differ is not None:
            cell.save(frame_path + ".cell.png")
            sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
