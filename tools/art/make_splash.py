#!/usr/bin/python3
"""Draws the splash images of the program: Main/Res/SplashImage.png
(450 x 350) and SplashImage2x.png (900 x 700, the same picture at twice the
pixels). A cut-out puppet of capsules joined at pivots, on a stage with a
key strip, under the program's name. Run from the source root."""
import math
import sys

from PIL import Image, ImageDraw, ImageFont

W, H = 450, 350
SUPER = 4  # drawn larger, then scaled down: smooth edges
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def draw(scale):
    k = scale * SUPER
    img = Image.new("RGB", (W * k, H * k))
    d = ImageDraw.Draw(img)
    top, bottom = (242, 243, 246), (214, 219, 228)
    for y in range(H * k):
        t = y / (H * k - 1)
        d.line([(0, y), (W * k, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))

    def p(x, y):
        return (x * k, y * k)

    # The stage the splash video plays over (15, 86, 420 x 240).
    d.rounded_rectangle([p(15, 86), p(435, 326)], radius=10 * k, fill=(46, 52, 64))
    d.rounded_rectangle([p(15, 86), p(435, 326)], radius=10 * k, outline=(30, 34, 42), width=2 * k)

    # Key strip: a time line with key diamonds.
    d.line([p(40, 302), p(410, 302)], fill=(96, 106, 124), width=2 * k)
    for i, x in enumerate(range(48, 410, 46)):
        r = 5 if i % 3 == 0 else 3.5
        c = (255, 184, 76) if i % 3 == 0 else (150, 160, 178)
        d.polygon([p(x, 302 - r), p(x + r, 302), p(x, 302 + r), p(x - r, 302)], fill=c)

    def capsule(a, b, r, color):
        d.line([p(*a), p(*b)], fill=color, width=round(2 * r * k))
        for cx, cy in (a, b):
            d.ellipse([p(cx - r, cy - r), p(cx + r, cy + r)], fill=color)

    def limb(origin, angles, lengths, r, color):
        points = [origin]
        angle = 0
        for a, length in zip(angles, lengths):
            angle += a
            x, y = points[-1]
            points.append((x + length * math.sin(math.radians(angle)), y + length * math.cos(math.radians(angle))))
        for a, b in zip(points, points[1:]):
            capsule(a, b, r, color)
        return points

    pivots = []
    hip, neck = (225, 222), (225, 156)
    skin, shirt, trousers = (244, 200, 160), (86, 156, 214), (60, 72, 104)
    ghost = (70, 86, 110)
    # The raised arm one key earlier: an onion skin.
    limb((211, 170), [-118, 30], [30, 27], 6.5, ghost)
    pivots += limb(hip, [-24, 18], [36, 34], 8, trousers)[:-1]
    pivots += limb(hip, [30, -14], [36, 34], 8, trousers)[:-1]
    capsule(hip, (225, 168), 17, shirt)
    pivots += limb((211, 170), [-150, 45], [30, 27], 6.5, shirt)[:-1]
    pivots += limb((239, 170), [28, -22], [30, 27], 6.5, shirt)[:-1]
    d.ellipse([p(207, 118), p(243, 154)], fill=skin)
    pivots += [neck]

    # Motion arc of the raised hand.
    for i in range(9):
        a = math.radians(170 + i * 11)
        x, y = 200 + 58 * math.cos(a), 156 + 58 * math.sin(a)
        d.ellipse([p(x - 1.6, y - 1.6), p(x + 1.6, y + 1.6)], fill=(255, 184, 76))
    for x, y in pivots:
        d.ellipse([p(x - 4, y - 4), p(x + 4, y + 4)], fill=(255, 255, 255), outline=(30, 34, 42), width=k)

    d.text(p(24, 18), "Motiloom", font=ImageFont.truetype(FONT_BOLD, 40 * k), fill=(42, 47, 58))
    d.text(p(27, 64), "2D cut-out animation", font=ImageFont.truetype(FONT, 13 * k), fill=(90, 98, 114))
    return img.resize((W * scale, H * scale), Image.LANCZOS)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "Main/Res"
    draw(1).save(folder + "/SplashImage.png", optimize=True)
    draw(2).save(folder + "/SplashImage2x.png", optimize=True)


if __name__ == "__main__":
    main()
