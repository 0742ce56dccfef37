#!/usr/bin/env python3
"""Draws the 24 level pictures of Ninepiece as SVG files (L1.svg .. L24.svg).

Every picture is 648 x 576, opaque, in one shared style: flat bright colours, a soft
dark outline, big round eyes. The puzzle cuts each picture into a 3 x 3 grid of
216 x 192 cells, so each scene places the subject across the middle and gives every
corner its own small feature.

Run from anywhere:  python3 assets/levels/make_levels.py
"""
import math
import os

W, H = 648, 576
INK = "#3a2a1a"
SW = 5  # outline width

# Shared palette.
SKY_TOP, SKY_LOW = "#7fcdf2", "#d4f1ff"
GRASS, GRASS_LT, GRASS_DK = "#7cc957", "#9bdb6e", "#5aa83d"
SUN, SUN_DK = "#ffd93b", "#ffb020"
WHITE = "#ffffff"
CLOUD = "#ffffff"
PINK = "#ff9eb5"
CHEEK = "#ff8fa3"
RED, RED_DK = "#ee4035", "#c62d26"
ORANGE, ORANGE_LT = "#f9a03f", "#ffd29a"
YELLOW = "#ffe04a"
BLUE, BLUE_DK = "#4aa3e8", "#2f7fc4"
PURPLE = "#a77be0"
BROWN, BROWN_LT, BROWN_DK = "#b5743b", "#d9a066", "#8a5226"
GREY, GREY_LT = "#9aa3ad", "#c7ced6"
SAND, SAND_DK = "#f6dc9a", "#e9c677"
NAVY, NAVY_LT = "#1f2d5c", "#3b4f8f"
# People's skin, light to deep; the pictures with people use them all.
SKIN_LIGHT, SKIN_FAIR, SKIN_TAN, SKIN_BROWN, SKIN_DEEP = "#ffd9b3", "#f0b989", "#c98e5c", "#a36a42", "#7b4b2a"


def f(v):
    """Formats a number compactly for the SVG text."""
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


# ---------------------------------------------------------------- primitives

def attrs(fill, stroke=True, extra=""):
    a = f' fill="{fill}"'
    if not stroke:
        a += ' stroke="none"'
    return a + (" " + extra if extra else "")


def circle(x, y, r, fill, stroke=True, extra=""):
    return f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}"{attrs(fill, stroke, extra)}/>'


def ellipse(x, y, rx, ry, fill, stroke=True, rot=0, extra=""):
    t = f' transform="rotate({f(rot)} {f(x)} {f(y)})"' if rot else ""
    return (f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}"'
            f'{attrs(fill, stroke, extra)}{t}/>')


def rect(x, y, w, h, fill, r=0, stroke=True, extra=""):
    rr = f' rx="{f(r)}"' if r else ""
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{rr}'
            f'{attrs(fill, stroke, extra)}/>')


def path(d, fill, stroke=True, extra=""):
    return f'<path d="{d}"{attrs(fill, stroke, extra)}/>'


def poly(points, fill, stroke=True, extra=""):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polygon points="{pts}"{attrs(fill, stroke, extra)}/>'


def line(d, width=SW, color=INK):
    return f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(width)}"/>'


def tube(d, color, width):
    """A thick outlined stroke: tails, stems, trunks, necks."""
    return line(d, width + 2 * SW, INK) + line(d, width, color)


def blob(circles, fill, shade=None):
    """Union of circles with one outline round the whole shape (clouds, bushes, manes)."""
    out = [circle(x, y, r, fill) for x, y, r in circles]
    out += [circle(x, y, r - 0.1, fill, stroke=False) for x, y, r in circles]
    if shade:
        out += [circle(x + r * 0.15, y + r * 0.2, r * 0.6, shade, stroke=False)
                for x, y, r in circles[::2]]
    return "".join(out)


def group(body, transform):
    return f'<g transform="{transform}">{body}</g>'


def star_points(x, y, r, inner=0.5, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return pts


# ---------------------------------------------------------------- faces

def eye(x, y, r, look=(0.0, 0.0)):
    px, py = x + look[0] * r * 0.3, y + look[1] * r * 0.3
    return (circle(x, y, r, WHITE)
            + circle(px, py, r * 0.62, INK, stroke=False)
            + circle(px - r * 0.22, py - r * 0.24, r * 0.24, WHITE, stroke=False)
            + circle(px + r * 0.2, py + r * 0.22, r * 0.1, WHITE, stroke=False))


def dot_eye(x, y, r):
    return (circle(x, y, r, INK, stroke=False)
            + circle(x - r * 0.3, y - r * 0.3, r * 0.35, WHITE, stroke=False))


def smile(x, y, w, h, width=SW):
    return line(f"M{f(x - w)} {f(y)} Q{f(x)} {f(y + h)} {f(x + w)} {f(y)}", width)


def cheeks(x, y, dx, r=14):
    return (ellipse(x - dx, y, r, r * 0.7, CHEEK, stroke=False, extra='opacity="0.7"')
            + ellipse(x + dx, y, r, r * 0.7, CHEEK, stroke=False, extra='opacity="0.7"'))


# ---------------------------------------------------------------- scenery

def sky(top=SKY_TOP, low=SKY_LOW, gid="sky", y2=576):
    return grad(gid, top, low, 0, y2) + rect(0, 0, W, H, f"url(#{gid})", stroke=False)


def grad(gid, c1, c2, y1, y2):
    return (f'<defs><linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
            f'x1="0" y1="{f(y1)}" x2="0" y2="{f(y2)}">'
            f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/>'
            f'</linearGradient></defs>')


def hills(y, fill=GRASS, amp=18, stroke=True):
    d = (f"M-10 {f(y)} Q120 {f(y - amp)} 250 {f(y + 4)} T520 {f(y - 6)} T700 {f(y)}"
         f" L700 600 L-10 600 Z")
    return path(d, fill, stroke)


def sun(x, y, r=44, face=True):
    out = []
    for i in range(10):
        a = math.radians(i * 36 + 18)
        x1, y1 = x + math.cos(a) * (r + 12), y + math.sin(a) * (r + 12)
        x2, y2 = x + math.cos(a) * (r + 30), y + math.sin(a) * (r + 30)
        out.append(tube(f"M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}", SUN_DK, 8))
    out.append(circle(x, y, r, SUN))
    out.append(circle(x - r * 0.25, y - r * 0.25, r * 0.45, "#ffe982", stroke=False))
    if face:
        out.append(dot_eye(x - r * 0.33, y - r * 0.1, r * 0.11))
        out.append(dot_eye(x + r * 0.33, y - r * 0.1, r * 0.11))
        out.append(smile(x, y + r * 0.22, r * 0.3, r * 0.25, 4))
        out.append(cheeks(x, y + r * 0.2, r * 0.55, r * 0.14))
    return "".join(out)


def cloud(x, y, s=1.0, fill=CLOUD):
    c = [(x - 40 * s, y + 8 * s, 28 * s), (x - 8 * s, y - 12 * s, 36 * s),
         (x + 32 * s, y - 2 * s, 30 * s), (x + 55 * s, y + 14 * s, 20 * s),
         (x + 8 * s, y + 16 * s, 26 * s), (x - 62 * s, y + 18 * s, 18 * s)]
    return blob(c, fill)


def moon(x, y, r, fill="#fff2a8", bg=NAVY):
    return (circle(x, y, r, fill)
            + circle(x + r * 0.45, y - r * 0.25, r * 0.8, bg, stroke=False))


def star(x, y, r, fill=YELLOW, rot=-90):
    return poly(star_points(x, y, r, 0.48, 5, rot), fill)


def twinkle(x, y, r, fill="#fff6c2"):
    return poly(star_points(x, y, r, 0.3, 4, -90), fill, stroke=False)


def tree(x, y, s=1.0, apples=False, crown=GRASS_DK, light=GRASS):
    """A round tree whose trunk stands on (x, y)."""
    out = [path(f"M{f(x - 14 * s)} {f(y)} L{f(x - 10 * s)} {f(y - 90 * s)} L{f(x + 10 * s)} "
                f"{f(y - 90 * s)} L{f(x + 14 * s)} {f(y)} Z", BROWN)]
    c = [(x, y - 130 * s, 50 * s), (x - 40 * s, y - 100 * s, 38 * s),
         (x + 40 * s, y - 100 * s, 38 * s), (x - 28 * s, y - 150 * s, 34 * s),
         (x + 28 * s, y - 152 * s, 34 * s)]
    out.append(blob(c, crown))
    out.append(circle(x - 18 * s, y - 140 * s, 26 * s, light, stroke=False))
    if apples:
        for ax, ay in [(-30, -105), (22, -130), (5, -95), (-5, -160), (38, -110)]:
            out.append(circle(x + ax * s, y + ay * s, 9 * s, RED))
    return "".join(out)


def pine(x, y, s=1.0, fill=GRASS_DK, snow=False):
    out = [rect(x - 10 * s, y - 30 * s, 20 * s, 30 * s, BROWN)]
    for i, (w, top, bot) in enumerate([(62, -110, -25), (50, -160, -80), (36, -200, -130)]):
        out.append(path(f"M{f(x)} {f(y + top * s)} L{f(x + w * s)} {f(y + bot * s)} "
                        f"Q{f(x)} {f(y + (bot + 12) * s)} {f(x - w * s)} {f(y + bot * s)} Z", fill))
        if snow:
            out.append(path(f"M{f(x)} {f(y + top * s)} L{f(x + w * 0.45 * s)} "
                            f"{f(y + (top + (bot - top) * 0.45) * s)} Q{f(x)} "
                            f"{f(y + (top + (bot - top) * 0.6) * s)} {f(x - w * 0.45 * s)} "
                            f"{f(y + (top + (bot - top) * 0.45) * s)} Z", WHITE))
    return "".join(out)


def palm(x, y, s=1.0):
    out = [tube(f"M{f(x)} {f(y)} Q{f(x - 10 * s)} {f(y - 90 * s)} {f(x + 20 * s)} {f(y - 170 * s)}",
                BROWN_LT, 22 * s)]
    tx, ty = x + 20 * s, y - 170 * s
    for ang, ln in [(-160, 80), (-120, 70), (-60, 75), (-20, 80), (20, 60), (160, 60)]:
        a = math.radians(ang)
        ex, ey = tx + math.cos(a) * ln * s, ty + math.sin(a) * ln * s + 25 * s
        mx, my = tx + math.cos(a) * ln * 0.5 * s, ty + math.sin(a) * ln * 0.5 * s - 18 * s
        out.append(path(f"M{f(tx)} {f(ty)} Q{f(mx)} {f(my - 10 * s)} {f(ex)} {f(ey)} "
                        f"Q{f(mx)} {f(my + 18 * s)} {f(tx)} {f(ty)} Z", GRASS_DK))
    out.append(circle(tx - 8 * s, ty + 6 * s, 10 * s, BROWN_DK))
    out.append(circle(tx + 10 * s, ty + 8 * s, 10 * s, BROWN_DK))
    return "".join(out)


def flower(x, y, petal=PINK, center=YELLOW, s=1.0, stem=40):
    out = []
    if stem:
        out.append(tube(f"M{f(x)} {f(y)} L{f(x)} {f(y + stem * s)}", GRASS_DK, 6 * s))
        out.append(ellipse(x + 12 * s, y + stem * 0.6 * s, 12 * s, 6 * s, GRASS, rot=-30))
    for i in range(6):
        a = math.radians(i * 60)
        out.append(circle(x + math.cos(a) * 15 * s, y + math.sin(a) * 15 * s, 11 * s, petal))
    out.append(circle(x, y, 10 * s, center))
    return "".join(out)


def tulip(x, y, color=RED, s=1.0, stem=45):
    return (tube(f"M{f(x)} {f(y)} L{f(x)} {f(y + stem * s)}", GRASS_DK, 6 * s)
            + ellipse(x - 12 * s, y + stem * 0.65 * s, 12 * s, 6 * s, GRASS, rot=30)
            + path(f"M{f(x - 18 * s)} {f(y - 18 * s)} L{f(x - 9 * s)} {f(y - 6 * s)} "
                   f"L{f(x)} {f(y - 20 * s)} L{f(x + 9 * s)} {f(y - 6 * s)} L{f(x + 18 * s)} "
                   f"{f(y - 18 * s)} Q{f(x + 20 * s)} {f(y + 10 * s)} {f(x)} {f(y + 10 * s)} "
                   f"Q{f(x - 20 * s)} {f(y + 10 * s)} {f(x - 18 * s)} {f(y - 18 * s)} Z", color))


def bush(x, y, s=1.0, fill=GRASS_DK, berries=None):
    c = [(x - 34 * s, y - 14 * s, 26 * s), (x, y - 30 * s, 32 * s), (x + 34 * s, y - 14 * s, 26 * s)]
    out = blob(c, fill)
    if berries:
        for bx, by in [(-30, -18), (-4, -38), (18, -16), (36, -26)]:
            out += circle(x + bx * s, y + by * s, 6 * s, berries)
    return out


def grass_tuft(x, y, s=1.0, fill=GRASS_DK):
    return path(f"M{f(x - 16 * s)} {f(y)} L{f(x - 12 * s)} {f(y - 18 * s)} L{f(x - 4 * s)} {f(y - 6 * s)} "
                f"L{f(x)} {f(y - 24 * s)} L{f(x + 6 * s)} {f(y - 6 * s)} L{f(x + 13 * s)} {f(y - 18 * s)} "
                f"L{f(x + 16 * s)} {f(y)} Z", fill)


def rock(x, y, s=1.0, fill=GREY):
    return (path(f"M{f(x - 40 * s)} {f(y)} Q{f(x - 42 * s)} {f(y - 30 * s)} {f(x - 12 * s)} {f(y - 36 * s)} "
                 f"Q{f(x + 30 * s)} {f(y - 44 * s)} {f(x + 40 * s)} {f(y)} Z", fill)
            + ellipse(x - 8 * s, y - 24 * s, 14 * s, 6 * s, GREY_LT, stroke=False))


def bird(x, y, s=1.0, fill=BLUE, flip=False):
    d = -1 if flip else 1
    return (poly([(x + d * 26 * s, y - 4 * s), (x + d * 40 * s, y + 2 * s), (x + d * 26 * s, y + 8 * s)], ORANGE)
            + path(f"M{f(x - d * 22 * s)} {f(y)} L{f(x - d * 40 * s)} {f(y - 12 * s)} "
                   f"L{f(x - d * 36 * s)} {f(y + 10 * s)} Z", fill)
            + circle(x, y, 28 * s, fill)
            + ellipse(x + d * 4 * s, y + 14 * s, 16 * s, 10 * s, WHITE, stroke=False, extra='opacity="0.55"')
            + path(f"M{f(x - d * 14 * s)} {f(y - 2 * s)} Q{f(x)} {f(y + 6 * s)} {f(x + d * 2 * s)} "
                   f"{f(y + 18 * s)} Q{f(x - d * 16 * s)} {f(y + 16 * s)} {f(x - d * 14 * s)} {f(y - 2 * s)} Z",
                   BLUE_DK if fill == BLUE else fill)
            + eye(x + d * 10 * s, y - 8 * s, 8 * s, (d * 0.5, 0)))


def butterfly(x, y, s=1.0, c1=PURPLE, c2=PINK, rot=0):
    body = (ellipse(x - 22 * s, y - 14 * s, 22 * s, 18 * s, c1, rot=-20)
            + ellipse(x + 22 * s, y - 14 * s, 22 * s, 18 * s, c1, rot=20)
            + ellipse(x - 16 * s, y + 14 * s, 15 * s, 13 * s, c2, rot=20)
            + ellipse(x + 16 * s, y + 14 * s, 15 * s, 13 * s, c2, rot=-20)
            + circle(x - 22 * s, y - 14 * s, 7 * s, YELLOW, stroke=False)
            + circle(x + 22 * s, y - 14 * s, 7 * s, YELLOW, stroke=False)
            + ellipse(x, y + 2 * s, 7 * s, 24 * s, INK))
    return group(body, f"rotate({rot} {f(x)} {f(y)})") if rot else body


def balloon(x, y, color=RED, s=1.0, string=70):
    return (line(f"M{f(x)} {f(y + 44 * s)} q{f(-10 * s)} {f(string * 0.5 * s)} 0 {f(string * s)}", 4)
            + poly([(x, y + 40 * s), (x - 8 * s, y + 50 * s), (x + 8 * s, y + 50 * s)], color)
            + ellipse(x, y, 34 * s, 42 * s, color)
            + ellipse(x - 12 * s, y - 16 * s, 8 * s, 13 * s, WHITE, stroke=False, rot=25, extra='opacity="0.6"'))


def wheel(x, y, r, tyre=INK, hub=GREY_LT):
    return (circle(x, y, r, "#4a4a55")
            + circle(x, y, r * 0.55, hub)
            + circle(x, y, r * 0.18, GREY)
            + circle(x - r * 0.18, y - r * 0.2, r * 0.12, WHITE, stroke=False))


def road(y, h=110, dash_y=None):
    out = rect(-10, y, W + 20, h, "#6d6f7a")
    dy = y + h / 2 - 6 if dash_y is None else dash_y
    for x in range(10, W, 120):
        out += rect(x, dy, 60, 12, WHITE, r=6, stroke=False)
    return out


def fence(y, x0=-10, x1=W + 10, fill=WHITE, h=70):
    out = [rect(x0, y - h * 0.65, x1 - x0, 16, fill), rect(x0, y - h * 0.3, x1 - x0, 16, fill)]
    x = x0 + 10
    while x < x1:
        out.append(path(f"M{f(x)} {f(y)} L{f(x)} {f(y - h + 10)} L{f(x + 12)} {f(y - h)} "
                        f"L{f(x + 24)} {f(y - h + 10)} L{f(x + 24)} {f(y)} Z", fill))
        x += 44
    return "".join(out)


def wave_band(y, fill, amp=10, step=54, stroke=True):
    d = f"M-10 {f(y)}"
    x = -10
    while x < W + 10:
        d += f" q{f(step / 4)} {f(-amp)} {f(step / 2)} 0 t{f(step / 2)} 0"
        x += step
    d += f" L{f(W + 60)} 600 L-10 600 Z"
    return path(d, fill, stroke)


def bubble(x, y, r):
    return (circle(x, y, r, "#d8f4ff", extra='fill-opacity="0.55"')
            + circle(x - r * 0.35, y - r * 0.35, r * 0.25, WHITE, stroke=False))


def bee(x, y, s=1.0, flip=False):
    d = -1 if flip else 1
    return (ellipse(x - d * 6 * s, y - 22 * s, 14 * s, 20 * s, WHITE, rot=-d * 20, extra='fill-opacity="0.9"')
            + ellipse(x + d * 10 * s, y - 20 * s, 12 * s, 18 * s, WHITE, rot=d * 20, extra='fill-opacity="0.9"')
            + poly([(x - d * 34 * s, y), (x - d * 44 * s, y - 4 * s), (x - d * 40 * s, y + 6 * s)], INK)
            + ellipse(x, y, 36 * s, 26 * s, YELLOW)
            + rect(x - 14 * s, y - 24 * s, 10 * s, 48 * s, INK, stroke=False)
            + rect(x + 6 * s, y - 25 * s, 9 * s, 50 * s, INK, stroke=False)
            + ellipse(x, y, 36 * s, 26 * s, "none")
            + eye(x + d * 22 * s, y - 6 * s, 8 * s, (d * 0.4, 0)) + smile(x + d * 24 * s, y + 10 * s, 5 * s, 3 * s, 3))


def mini_balloon(x, y, color, s=1.0):
    return (line(f"M{f(x - 14 * s)} {f(y + 40 * s)} L{f(x - 8 * s)} {f(y + 58 * s)} M{f(x + 14 * s)} "
                 f"{f(y + 40 * s)} L{f(x + 8 * s)} {f(y + 58 * s)}", 4)
            + rect(x - 12 * s, y + 56 * s, 24 * s, 18 * s, BROWN, r=4 * s)
            + path(f"M{f(x)} {f(y - 44 * s)} C{f(x + 56 * s)} {f(y - 44 * s)} {f(x + 50 * s)} {f(y + 16 * s)} "
                   f"{f(x + 16 * s)} {f(y + 42 * s)} L{f(x - 16 * s)} {f(y + 42 * s)} C{f(x - 50 * s)} "
                   f"{f(y + 16 * s)} {f(x - 56 * s)} {f(y - 44 * s)} {f(x)} {f(y - 44 * s)} Z", color)
            + path(f"M{f(x)} {f(y - 42 * s)} C{f(x + 20 * s)} {f(y - 30 * s)} {f(x + 16 * s)} {f(y + 20 * s)} "
                   f"{f(x)} {f(y + 42 * s)} C{f(x - 16 * s)} {f(y + 20 * s)} {f(x - 20 * s)} {f(y - 30 * s)} "
                   f"{f(x)} {f(y - 42 * s)} Z", WHITE))


def heart(x, y, s=1.0, fill=RED):
    return path(f"M{f(x)} {f(y + 22 * s)} C{f(x - 40 * s)} {f(y - 4 * s)} {f(x - 26 * s)} {f(y - 34 * s)} "
                f"{f(x)} {f(y - 16 * s)} C{f(x + 26 * s)} {f(y - 34 * s)} {f(x + 40 * s)} {f(y - 4 * s)} "
                f"{f(x)} {f(y + 22 * s)} Z", fill)


def mushroom(x, y, s=1.0):
    return (path(f"M{f(x - 12 * s)} {f(y)} L{f(x - 10 * s)} {f(y - 26 * s)} L{f(x + 10 * s)} {f(y - 26 * s)} "
                 f"L{f(x + 12 * s)} {f(y)} Z", "#fff4e0")
            + path(f"M{f(x - 36 * s)} {f(y - 24 * s)} Q{f(x - 34 * s)} {f(y - 64 * s)} {f(x)} {f(y - 64 * s)} "
                   f"Q{f(x + 34 * s)} {f(y - 64 * s)} {f(x + 36 * s)} {f(y - 24 * s)} Z", RED)
            + circle(x - 14 * s, y - 44 * s, 7 * s, WHITE, stroke=False)
            + circle(x + 12 * s, y - 50 * s, 6 * s, WHITE, stroke=False)
            + circle(x + 22 * s, y - 32 * s, 5 * s, WHITE, stroke=False))


def placed(body, x, y, s=1.0):
    """A small figure drawn about its own ground point (0, 0), put down at (x, y)."""
    return group(body, f"translate({f(x)} {f(y)}) scale({f(s)})")


def snail(x, y, s=1.0, shell=PINK, body="#ffe08a"):
    """A snail on the ground at (x, y), heading right."""
    return placed(
        line("M22 -26 L30 -50 M30 -24 L44 -46", 4)
        + circle(30, -50, 5, body) + circle(44, -46, 5, body)
        + path("M-38 0 Q-40 -10 -26 -12 L16 -14 Q22 -32 38 -28 Q50 -24 46 -10 Q44 0 30 0 Z", body)
        + dot_eye(36, -18, 3.5) + smile(38, -10, 4, 3, 3)
        + circle(-6, -30, 26, shell)
        + line("M-6 -30 m0 -4 a4 4 0 1 1 -4 4 a9 9 0 1 1 9 9 a15 15 0 1 1 -15 -15", 4),
        x, y, s)


def bus_stop(x, y, s=1.0):
    """A bus-stop pole standing at (x, y): a round sign with a little bus on it."""
    return placed(
        tube("M0 0 L0 -120", GREY_LT, 8)
        + circle(0, -146, 30, BLUE) + circle(0, -146, 22, WHITE, stroke=False)
        + rect(-14, -158, 28, 20, BLUE, r=5, stroke=False) + rect(-10, -154, 8, 7, WHITE, r=2, stroke=False)
        + rect(2, -154, 8, 7, WHITE, r=2, stroke=False)
        + circle(-8, -137, 4, INK, stroke=False) + circle(8, -137, 4, INK, stroke=False),
        x, y, s)


def dalmatian(x, y, s=1.0):
    """A spotted puppy sitting at (x, y), looking right."""
    return placed(
        ellipse(-4, -26, 26, 28, WHITE)
        + ellipse(-20, -4, 14, 8, WHITE) + ellipse(12, -4, 12, 8, WHITE)
        + tube("M-28 -10 Q-44 -14 -42 -30", WHITE, 6)
        + circle(-12, -30, 5, INK, stroke=False) + circle(6, -18, 4, INK, stroke=False)
        + circle(-16, -14, 3.5, INK, stroke=False)
        + rect(-12, -52, 26, 8, RED, r=4)
        + circle(4, -70, 22, WHITE)
        + ellipse(-16, -70, 8, 16, INK, rot=18) + ellipse(24, -70, 8, 16, INK, rot=-18)
        + circle(10, -80, 4, INK, stroke=False)
        + dot_eye(-3, -72, 3.5) + dot_eye(11, -72, 3.5)
        + ellipse(4, -62, 5, 4, INK, stroke=False)
        + path("M1 -56 Q4 -48 8 -56 Z", "#ff7a95", extra='stroke-width="3"'),
        x, y, s)


def hen(x, y, s=1.0):
    """A hen standing at (x, y), looking right."""
    return placed(
        line("M-6 -14 L-8 0 M6 -14 L6 0 M-14 0 L-2 0 M0 0 L12 0", 4, ORANGE)
        + path("M-30 -30 L-44 -54 L-40 -26 Z", WHITE)
        + ellipse(-4, -30, 28, 20, WHITE)
        + path("M-16 -30 Q-4 -22 10 -32", "none", extra='stroke-width="4"')
        + circle(14, -50, 14, WHITE)
        + circle(10, -66, 5, RED) + circle(17, -67, 5, RED)
        + poly([(26, -54), (38, -50), (26, -46)], YELLOW, extra='stroke-width="3"')
        + ellipse(24, -40, 4, 6, RED, stroke=False)
        + dot_eye(17, -53, 3.5),
        x, y, s)


def hedgehog(x, y, s=1.0):
    """A hedgehog on the ground at (x, y), nose to the right."""
    spikes = "M-38 0"
    for i in range(9):
        a = math.radians(180 - i * 20 - 10)
        spikes += (f" L{f(math.cos(a) * 44)} {f(-math.sin(a) * 40)}"
                   f" L{f(math.cos(a - math.radians(10)) * 30)} {f(-math.sin(a - math.radians(10)) * 28)}")
    return placed(
        path(spikes + " L24 -8 L24 0 Z", BROWN_DK)
        + path("M4 0 Q4 -30 24 -30 Q40 -24 48 -8 Q50 0 40 0 Z", BROWN_LT)
        + circle(49, -8, 5, INK, stroke=False) + dot_eye(28, -18, 3.5)
        + ellipse(18, 0, 8, 4, BROWN_DK, stroke=False),
        x, y, s)


def watering_can(x, y, s=1.0, fill=BLUE, band=BLUE_DK):
    """A watering can standing at (x, y), its spout to the right, with a few drops."""
    return placed(
        tube("M18 -40 L52 -68", fill, 8) + ellipse(56, -72, 9, 5, fill, rot=-40)
        + path("M-22 -60 Q-40 -60 -40 -40 Q-40 -22 -26 -20", "none", extra='stroke-width="8"')
        + rect(-26, -56, 48, 56, fill, r=8)
        + rect(-26, -40, 48, 10, band, stroke=False)
        + ellipse(-2, -56, 24, 6, band)
        + path("M66 -62 q3 6 0 8 q-3 -2 0 -8 Z M72 -50 q3 6 0 8 q-3 -2 0 -8 Z", "#8fd0ff",
               extra='stroke-width="2"'),
        x, y, s)


def treasure_chest(x, y, s=1.0):
    """A little treasure chest on the ground at (x, y), its lid open on a heap of coins."""
    wood, band = BROWN, "#ffcf3b"
    return placed(
        path("M-34 -44 Q-34 -70 0 -74 Q34 -70 34 -44 Z", BROWN_DK)
        + circle(-14, -46, 9, band) + circle(6, -48, 9, band) + circle(20, -44, 8, band)
        + rect(-38, -44, 76, 44, wood, r=6)
        + rect(-38, -36, 76, 8, band, stroke=False) + line("M-38 -36 L38 -36 M-38 -28 L38 -28", 3)
        + rect(-8, -32, 16, 18, band, r=3) + circle(0, -24, 3, INK, stroke=False),
        x, y, s)


def kite(x, y, s=1.0, c1=RED, c2=YELLOW, tail=((-30, 60), (10, 110), (-20, 160))):
    """A diamond kite whose top corner is at (x, y), its tail waving down to the left."""
    top, right, bottom, left = (x, y), (x + 40 * s, y + 50 * s), (x, y + 120 * s), (x - 40 * s, y + 50 * s)
    d = f"M{f(bottom[0])} {f(bottom[1])}"
    for dx, dy in tail:
        d += f" Q{f(x + dx * s - 20 * s)} {f(y + 120 * s + dy * s * 0.5)} {f(x + dx * s)} {f(y + 120 * s + dy * s * 0.5)}"
    out = [line(d, 4)]
    for i, (dx, dy) in enumerate(tail):  # a bow at each turn of the tail
        bx, by = x + dx * s, y + 120 * s + dy * s * 0.5
        out.append(poly([(bx - 10 * s, by - 8 * s), (bx + 10 * s, by + 8 * s), (bx + 10 * s, by - 8 * s),
                         (bx - 10 * s, by + 8 * s)], (c2, c1, BLUE)[i % 3]))
    out.append(poly([top, right, (x, y + 50 * s)], c1) + poly([(x, y + 50 * s), right, bottom], c2)
               + poly([left, (x, y + 50 * s), bottom], c1) + poly([top, (x, y + 50 * s), left], c2))
    return "".join(out)


def plane(x, y, s=1.0, body=WHITE, trim=BLUE):
    """A little propeller plane flying right, centred on (x, y)."""
    return (path(f"M{f(x - 20 * s)} {f(y - 4 * s)} L{f(x - 44 * s)} {f(y - 34 * s)} L{f(x - 28 * s)} {f(y - 34 * s)} "
                 f"L{f(x + 4 * s)} {f(y - 4 * s)} Z", trim)
            + path(f"M{f(x - 70 * s)} {f(y - 8 * s)} L{f(x - 80 * s)} {f(y - 34 * s)} L{f(x - 64 * s)} {f(y - 32 * s)} "
                   f"L{f(x - 50 * s)} {f(y - 8 * s)} Z", RED)
            + path(f"M{f(x - 74 * s)} {f(y - 10 * s)} Q{f(x - 70 * s)} {f(y - 14 * s)} {f(x - 40 * s)} {f(y - 14 * s)} "
                   f"L{f(x + 40 * s)} {f(y - 16 * s)} Q{f(x + 62 * s)} {f(y - 14 * s)} {f(x + 64 * s)} {f(y)} "
                   f"Q{f(x + 62 * s)} {f(y + 14 * s)} {f(x + 40 * s)} {f(y + 14 * s)} L{f(x - 40 * s)} {f(y + 8 * s)} "
                   f"Q{f(x - 70 * s)} {f(y + 4 * s)} {f(x - 74 * s)} {f(y - 10 * s)} Z", body)
            + "".join(circle(x + dx * s, y - 2 * s, 6 * s, "#bfe8ff") for dx in (-28, -8, 12, 32))
            + path(f"M{f(x - 10 * s)} {f(y + 6 * s)} L{f(x + 20 * s)} {f(y + 36 * s)} L{f(x + 34 * s)} {f(y + 36 * s)} "
                   f"L{f(x + 20 * s)} {f(y + 8 * s)} Z", trim)
            + ellipse(x + 68 * s, y, 5 * s, 22 * s, GREY))


def helicopter(x, y, s=1.0, body=ORANGE):
    """A round little helicopter, its cabin centred on (x, y)."""
    return (tube(f"M{f(x - 30 * s)} {f(y)} L{f(x - 96 * s)} {f(y - 10 * s)}", body, 12 * s)
            + ellipse(x - 98 * s, y - 12 * s, 6 * s, 18 * s, GREY)
            + line(f"M{f(x - 26 * s)} {f(y + 46 * s)} L{f(x + 36 * s)} {f(y + 46 * s)} M{f(x - 10 * s)} {f(y + 34 * s)} "
                   f"L{f(x - 14 * s)} {f(y + 46 * s)} M{f(x + 20 * s)} {f(y + 34 * s)} L{f(x + 24 * s)} {f(y + 46 * s)}", 5)
            + ellipse(x, y, 44 * s, 36 * s, body)
            + path(f"M{f(x + 4 * s)} {f(y - 30 * s)} Q{f(x + 40 * s)} {f(y - 28 * s)} {f(x + 42 * s)} {f(y)} "
                   f"L{f(x + 4 * s)} {f(y)} Z", "#bfe8ff")
            + rect(x - 4 * s, y - 46 * s, 8 * s, 12 * s, GREY)
            + tube(f"M{f(x - 60 * s)} {f(y - 48 * s)} L{f(x + 60 * s)} {f(y - 48 * s)}", "#4a4a55", 8 * s))


def bunting(x0, x1, y, sag=30, colours=(RED, YELLOW, BLUE, "#58c04a", PURPLE)):
    """A string of little flags hung from x0 to x1 at height y."""
    out = [line(f"M{f(x0)} {f(y)} Q{f((x0 + x1) / 2)} {f(y + 2 * sag)} {f(x1)} {f(y)}", 4)]
    n = max(2, int((x1 - x0) / 44))
    for i in range(n):
        t0, t1 = (i + 0.15) / n, (i + 0.85) / n
        pts = []
        for t in (t0, t1):
            pts.append((x0 + (x1 - x0) * t, y + 4 * sag * t * (1 - t)))
        tm = (t0 + t1) / 2
        pts.append((x0 + (x1 - x0) * tm, y + 4 * sag * tm * (1 - tm) + 36))
        out.append(poly(pts, colours[i % len(colours)]))
    return "".join(out)


def mountains(peaks, fill="#8e9fd6", snow=WHITE):
    """A range of snow-capped peaks: each (x, y, half width) with its foot on y = 400."""
    out = []
    for x, y, w in peaks:
        out.append(path(f"M{f(x - w)} 400 L{f(x)} {f(y)} L{f(x + w)} 400 Z", fill))
        cap = 0.3
        out.append(path(f"M{f(x)} {f(y)} L{f(x + w * cap)} {f(y + (400 - y) * cap)} L{f(x + w * cap * 0.3)} "
                        f"{f(y + (400 - y) * cap * 0.8)} L{f(x - w * cap * 0.2)} {f(y + (400 - y) * cap)} "
                        f"L{f(x - w * cap)} {f(y + (400 - y) * cap)} Z", snow))
    return "".join(out)


def skyline(buildings):
    """Town houses behind the street: each (x, width, top, colour), windows lit in rows."""
    out = []
    for x, w, top, colour in buildings:
        out.append(rect(x, top, w, 460 - top, colour))
        for wy in range(int(top) + 18, 330, 40):
            for wx in range(int(x) + 12, int(x + w) - 20, 30):
                out.append(rect(wx, wy, 16, 20, "#fff3b0", r=3, stroke=False))
    return "".join(out)


def windmill(x, y, s=1.0, wall=WHITE, sails=RED):
    """A little windmill standing on (x, y), its sails turned a little."""
    out = [path(f"M{f(x - 34 * s)} {f(y)} L{f(x - 20 * s)} {f(y - 150 * s)} L{f(x + 20 * s)} {f(y - 150 * s)} "
                f"L{f(x + 34 * s)} {f(y)} Z", wall),
           path(f"M{f(x - 28 * s)} {f(y - 146 * s)} Q{f(x)} {f(y - 190 * s)} {f(x + 28 * s)} {f(y - 146 * s)} Z", sails),
           path(f"M{f(x - 12 * s)} {f(y)} L{f(x - 12 * s)} {f(y - 36 * s)} Q{f(x)} {f(y - 50 * s)} {f(x + 12 * s)} "
                f"{f(y - 36 * s)} L{f(x + 12 * s)} {f(y)} Z", BROWN)]
    hx, hy = x, y - 150 * s
    for a in (20, 110, 200, 290):
        r = math.radians(a)
        ex, ey = hx + math.cos(r) * 100 * s, hy + math.sin(r) * 100 * s
        nx, ny = -math.sin(r) * 14 * s, math.cos(r) * 14 * s
        mx, my = hx + math.cos(r) * 30 * s, hy + math.sin(r) * 30 * s
        out.append(poly([(mx, my), (ex, ey), (ex + nx, ey + ny), (mx + nx, my + ny)], "#ffe3a8"))
    out.append(circle(hx, hy, 10 * s, sails))
    return "".join(out)


def zebra(x0, x1, y, h):
    """White stripes of a crossing across a road."""
    return "".join(rect(x, y, 22, h, WHITE, stroke=False) for x in range(int(x0), int(x1), 40))


def flock(birds):
    """Birds far off, as little 'v' strokes: each (x, y, size)."""
    return "".join(line(f"M{f(x - r)} {f(y - r * 0.4)} Q{f(x - r * 0.5)} {f(y - r * 0.9)} {f(x)} {f(y)} "
                        f"Q{f(x + r * 0.5)} {f(y - r * 0.9)} {f(x + r)} {f(y - r * 0.4)}", 5) for x, y, r in birds)


def dragon(x, y, s=1.0, body="#6cc24a", belly="#ffe08a"):
    """A friendly little dragon flying left, its body centred on (x, y)."""
    return (path(f"M{f(x + 40 * s)} {f(y)} Q{f(x + 90 * s)} {f(y + 10 * s)} {f(x + 100 * s)} {f(y - 20 * s)} "
                 f"L{f(x + 112 * s)} {f(y - 10 * s)} L{f(x + 104 * s)} {f(y - 34 * s)} Q{f(x + 90 * s)} {f(y + 24 * s)} "
                 f"{f(x + 30 * s)} {f(y + 18 * s)} Z", body)
            + path(f"M{f(x - 4 * s)} {f(y - 14 * s)} L{f(x + 20 * s)} {f(y - 70 * s)} L{f(x + 34 * s)} {f(y - 40 * s)} "
                   f"L{f(x + 54 * s)} {f(y - 56 * s)} L{f(x + 40 * s)} {f(y - 8 * s)} Z", "#ff9e5a")
            + ellipse(x + 10 * s, y + 4 * s, 44 * s, 24 * s, body)
            + ellipse(x + 6 * s, y + 12 * s, 30 * s, 12 * s, belly, stroke=False)
            + circle(x - 42 * s, y - 16 * s, 24 * s, body)
            + ellipse(x - 60 * s, y - 8 * s, 14 * s, 10 * s, body)
            + poly([(x - 40 * s, y - 38 * s), (x - 34 * s, y - 52 * s), (x - 28 * s, y - 36 * s)], belly)
            + eye(x - 46 * s, y - 20 * s, 9 * s, (-0.4, 0)) + dot_eye(x - 66 * s, y - 10 * s, 2.5 * s)
            + cheeks(x - 40 * s, y - 6 * s, 0, 6 * s))


# ---------------------------------------------------------------- levels

def level_cat():
    o = [sky(), hills(350, GRASS), hills(430, GRASS_LT, amp=-14)]
    o.append(cloud(600, 150, 0.6) + kite(530, 14, 0.85, PURPLE, YELLOW))
    o.append(tree(100, 380, 1.5, apples=True))
    o.append(flower(60, 470, PINK) + flower(150, 505, PURPLE) + hedgehog(84, 570))
    # ball of wool
    o.append(circle(560, 495, 50, "#6fb7ff")
             + line("M520 470 Q560 500 600 470 M515 500 Q560 530 605 500 M530 530 Q560 470 590 455", 4)
             + tube("M512 525 Q470 560 430 548", "#6fb7ff", 6))
    o.append(butterfly(560, 250, 0.9, rot=15))
    # tail
    o.append(tube("M400 480 Q500 470 505 380 Q510 320 470 300", ORANGE, 32))
    # body, belly, paws
    o.append(ellipse(324, 440, 118, 108, ORANGE))
    o.append(ellipse(324, 462, 66, 76, ORANGE_LT, stroke=False))
    o.append(tube("M225 420 Q240 428 252 420 M396 420 Q408 428 422 420", "#e07b22", 8))
    o.append(ellipse(282, 540, 36, 22, ORANGE) + ellipse(366, 540, 36, 22, ORANGE))
    o.append(line("M274 530 L274 552 M290 530 L290 552 M358 530 L358 552 M374 530 L374 552", 4))
    # head
    o.append(path("M212 205 L232 66 L305 140 Z", ORANGE) + path("M436 205 L416 66 L343 140 Z", ORANGE))
    o.append(path("M234 160 L243 98 L280 138 Z", PINK, stroke=False)
             + path("M414 160 L405 98 L368 138 Z", PINK, stroke=False))
    o.append(ellipse(324, 232, 128, 104, ORANGE))
    o.append(tube("M300 138 L304 165 M324 132 L324 162 M348 138 L344 165", "#e07b22", 8))
    o.append(ellipse(324, 282, 56, 38, ORANGE_LT, stroke=False))
    o.append(eye(276, 222, 32, (0.3, 0.2)) + eye(372, 222, 32, (0.3, 0.2)))
    o.append(path("M310 262 L338 262 Q324 282 324 282 Q324 282 310 262 Z", PINK))
    o.append(line("M324 280 L324 292 M324 292 Q310 306 298 294 M324 292 Q338 306 350 294", 4))
    o.append(cheeks(324, 282, 80, 16))
    o.append(line("M250 270 L196 258 M252 286 L200 292 M398 270 L452 258 M396 286 L448 292", 4))
    return o


def level_car():
    o = [sky(), hills(330, GRASS), rect(-10, 430, W + 20, 100, "#6d6f7a"), hills(530, GRASS_LT, amp=-8)]
    for x in range(30, W, 130):
        if x + 64 < 236 or x > 420:  # no lane marks on the crossing
            o.append(rect(x, 474, 64, 12, WHITE, r=6, stroke=False))
    o.append(cloud(70, 150, 0.7) + plane(120, 70, 1.35, WHITE, BLUE))
    o.append(cloud(560, 70, 0.9) + bird(590, 170, 0.8, YELLOW, flip=True))
    o.append(tree(70, 390, 0.85) + pine(585, 430, 1.9))
    o.append(zebra(236, 420, 436, 88))
    o.append(tube("M610 560 L610 470", GREY, 8) + circle(610, 450, 30, RED) + rect(590, 444, 40, 12, WHITE, stroke=False))
    o.append(snail(66, 568) + flower(165, 548, YELLOW, ORANGE, 0.8, stem=0) + mushroom(322, 568, 0.7)
             + flower(520, 545, PINK, YELLOW, 0.8, stem=0) + grass_tuft(600, 568))
    # car body
    o.append(path("M180 250 Q200 160 270 152 L400 152 Q450 156 485 250 Z", RED))
    o.append(path("M212 244 Q228 178 276 174 L318 174 L318 244 Z", "#bfe8ff")
             + path("M342 174 L398 174 Q432 180 452 244 L342 244 Z", "#bfe8ff"))
    o.append(line("M240 214 L268 186 M360 218 L388 190", 6, WHITE))
    o.append(path("M96 300 Q98 250 150 246 L520 246 Q578 250 584 310 L584 380 Q584 410 556 410 "
                  "L118 410 Q92 410 94 380 Z", RED))
    o.append(rect(104, 330, 476, 22, RED_DK, stroke=False, extra='opacity="0.55"'))
    o.append(line("M330 250 L330 405", 5))
    o.append(rect(268, 282, 34, 12, INK, r=6, stroke=False) + rect(354, 282, 34, 12, INK, r=6, stroke=False))
    o.append(ellipse(566, 290, 14, 20, YELLOW) + rect(86, 280, 20, 26, "#ffb347", r=6))
    o.append(rect(560, 370, 40, 22, GREY_LT, r=10) + rect(76, 370, 40, 22, GREY_LT, r=10))
    o.append(wheel(210, 410, 58) + wheel(470, 410, 58))
    return o


def level_fish():
    o = [sky("#5cc7ee", "#1f7fc1", "sea"), path("M-10 500 Q150 470 330 505 T700 495 L700 600 L-10 600 Z", SAND)]
    for x, y, w in [(40, 0, 60), (170, 0, 40), (420, 0, 50)]:
        o.append(poly([(x, y), (x + w, y), (x + w * 2.2, 380), (x + w * 1.2, 380)], WHITE,
                      stroke=False, extra='opacity="0.12"'))
    # little fish top left
    o.append(path("M60 92 L30 70 L30 114 Z", YELLOW) + ellipse(100, 92, 48, 32, YELLOW)
             + line("M108 66 Q118 92 108 118", 5) + eye(124, 86, 11, (0.5, 0)) + smile(136, 102, 6, 3, 4))
    o.append(path("M120 170 L96 150 L96 190 Z", PURPLE) + ellipse(150, 170, 36, 24, PURPLE)
             + eye(166, 164, 8, (0.5, 0)) + smile(176, 178, 5, 3, 4))
    # jellyfish top right
    o.append(tube("M520 120 q-10 25 0 50 q10 25 0 50 M560 124 q10 25 0 50 q-10 25 0 50 M600 120 q-10 25 0 45",
                  "#ffb6d9", 8))
    o.append(path("M500 124 Q502 54 560 52 Q618 54 620 124 Q560 138 500 124 Z", "#ff9ed0")
             + dot_eye(542, 98, 6) + dot_eye(578, 98, 6) + smile(560, 110, 9, 6, 4))
    # seaweed and rock bottom left
    o.append(tube("M60 520 Q40 470 70 430 Q95 390 68 340", GRASS_DK, 18)
             + tube("M120 525 Q140 480 115 440 Q96 410 118 380", GRASS, 16))
    o.append(rock(170, 540, 1.0))
    # starfish and shell bottom right
    o.append(poly(star_points(560, 520, 44, 0.5, 5, -80), ORANGE) + circle(560, 520, 6, ORANGE_LT, stroke=False)
             + dot_eye(550, 516, 4) + dot_eye(570, 516, 4))
    o.append(path("M390 548 Q380 500 420 496 Q460 500 450 548 Z", PINK)
             + line("M420 500 L420 546 M405 504 L400 546 M435 504 L440 546", 4))
    o.append(circle(290, 540, 18, "#ffe5f0") + circle(284, 534, 5, WHITE, stroke=False))
    # big fish
    o.append(path("M178 290 L70 200 Q50 290 70 380 Z", ORANGE))
    o.append(path("M250 200 Q300 110 400 150 L420 190 Z", "#ff7b3a"))
    o.append(path("M300 390 Q320 450 380 440 L370 380 Z", "#ff7b3a"))
    o.append(ellipse(330, 290, 175, 120, ORANGE))
    o.append(path("M250 182 Q215 290 250 398 L290 404 Q252 290 290 176 Z", WHITE)
             + path("M360 172 Q330 290 360 408 L396 400 Q368 290 396 180 Z", WHITE))
    o.append(ellipse(300, 320, 50, 22, "#ff7b3a", rot=20))
    o.append(eye(432, 262, 36, (0.4, 0)))
    o.append(smile(478, 320, 18, 12))
    o.append(cheeks(450, 310, 0, 14))
    for x, y, r in [(520, 280, 14), (545, 235, 10), (590, 285, 18), (610, 350, 12)]:
        o.append(bubble(x, y, r))
    o.append(bubble(250, 90, 16) + bubble(300, 50, 11) + bubble(400, 80, 13))
    return o


def level_house():
    o = [sky(), hills(360, GRASS), rect(-10, 440, W + 20, 150, GRASS_LT, stroke=False)]
    o.append(cloud(545, 88, 0.85))
    o.append(kite(150, 16, 0.9, BLUE, "#58c04a"))
    o.append(tree(96, 430, 1.4, apples=True))
    # chimney smoke
    o.append(circle(440, 66, 12, "#eef3f7") + circle(464, 44, 16, "#eef3f7") + circle(496, 28, 20, "#eef3f7"))
    # house
    o.append(rect(406, 90, 44, 90, "#b25a3c"))
    o.append(rect(200, 236, 248, 226, "#ffe3a8"))
    o.append(path("M160 254 L324 96 L488 254 Z", RED))
    o.append(line("M204 226 L324 112 L444 226", 5, RED_DK))
    o.append(circle(324, 190, 26, "#bfe8ff") + line("M324 166 L324 214 M300 190 L348 190", 5))
    o.append(rect(226, 284, 68, 64, "#bfe8ff") + line("M260 284 L260 348 M226 316 L294 316", 5))
    o.append(rect(354, 284, 68, 64, "#bfe8ff") + line("M388 284 L388 348 M354 316 L422 316", 5))
    o.append(rect(218, 348, 84, 14, "#ff9eb5", r=5) + rect(346, 348, 84, 14, "#ff9eb5", r=5))
    o.append(path("M290 462 L290 396 Q290 366 324 366 Q358 366 358 396 L358 462 Z", "#4aa3e8"))
    o.append(circle(346, 418, 6, YELLOW))
    # path to the door
    o.append(path("M290 462 L358 462 L400 580 L248 580 Z", "#e9c677"))
    # flowers and fence
    o.append(fence(560, -10, 230, WHITE, 72))
    o.append(rect(430, 480, 230, 90, BROWN, r=12) + line("M440 510 L650 510 M440 540 L650 540", 4, BROWN_DK))
    for x in (470, 530, 590):
        o.append(circle(x, 500, 18, "#8fd36a") + circle(x + 24, 534, 14, "#5aa83d")
                 + path(f"M{x - 8} 560 L{x} 540 L{x + 8} 560 Z", "#ff8a2a"))
    o.append(flower(60, 470, PINK) + tulip(150, 480, RED))
    o.append(bush(560, 400, 1.0, GRASS_DK, RED))
    o.append(butterfly(570, 250, 0.8, BLUE, "#8fd0ff", rot=-10))
    return o


def level_dog():
    body, light, dark = "#e8b878", "#fff1dc", BROWN_DK
    o = [sky(), hills(340, GRASS), hills(440, GRASS_LT, amp=-12)]
    o.append(bunting(-10, 230, 26, 30) + bird(200, 150, 0.7, RED) + butterfly(70, 130, 0.9, "#58c04a", YELLOW, rot=-10))
    o.append(cloud(520, 50, 0.6) + tree(600, 300, 1.3, apples=True))
    # dog house
    o.append(rect(30, 250, 160, 170, "#ffcf5c"))
    o.append(path("M10 262 L110 170 L210 262 Z", BLUE))
    o.append(path("M72 420 L72 340 Q72 300 110 300 Q148 300 148 340 L148 420 Z", "#5a3c24"))
    o.append(ellipse(110, 428, 56, 12, "#c4a077", stroke=False))
    # bowl, flowers, bone
    o.append(path("M40 500 L56 540 L144 540 L160 500 Z", RED) + ellipse(100, 500, 60, 12, "#b5743b"))
    o.append(flower(190, 520, YELLOW, ORANGE, 0.8, stem=0))
    bone = [circle(498, 510, 13, WHITE), circle(504, 534, 13, WHITE), circle(590, 488, 13, WHITE),
            circle(596, 512, 13, WHITE)]
    shaft = "M503 522 L591 500"
    o.append("".join(bone) + line(shaft, 26) + line(shaft, 16, WHITE)
             + "".join(b.replace("/>", ' stroke="none"/>') for b in bone) + line(shaft, 16, WHITE))
    o.append(tulip(610, 420, RED, 0.9, stem=40) + tulip(470, 430, PURPLE, 0.8, stem=40))
    # beach ball
    o.append(circle(510, 380, 48, RED)
             + path("M510 332 A48 48 0 0 0 510 428 Q476 380 510 332 Z", BLUE)
             + path("M510 332 A48 48 0 0 1 510 428 Q544 380 510 332 Z", YELLOW)
             + path("M510 332 Q476 380 510 428 Q544 380 510 332 Z", WHITE)
             + circle(510, 340, 9, WHITE))
    # tail
    o.append(tube("M410 470 Q460 440 452 390", body, 26))
    # body
    o.append(ellipse(324, 455, 108, 100, body))
    o.append(ellipse(324, 470, 60, 72, light, stroke=False))
    o.append(ellipse(278, 544, 38, 24, body) + ellipse(370, 544, 38, 24, body))
    o.append(line("M270 534 L270 556 M286 534 L286 556 M362 534 L362 556 M378 534 L378 556", 4))
    # collar
    o.append(path("M246 354 Q324 392 402 354 L406 376 Q324 414 242 376 Z", RED))
    o.append(circle(324, 406, 16, YELLOW) + circle(324, 406, 6, SUN_DK, stroke=False))
    # head
    o.append(ellipse(324, 230, 116, 100, body))
    o.append(path("M300 134 Q310 104 330 118 Q344 100 352 134", body))
    o.append(ellipse(370, 196, 44, 40, BROWN, stroke=False))
    o.append(ellipse(212, 250, 40, 86, dark, rot=18) + ellipse(436, 250, 40, 86, dark, rot=-18))
    o.append(eye(282, 208, 30, (0.2, 0.3)) + eye(368, 208, 30, (-0.1, 0.3)))
    o.append(ellipse(324, 276, 62, 42, light))
    o.append(path("M318 300 Q318 326 332 326 Q346 326 344 300 Z", "#ff7a95"))
    o.append(line("M324 268 L324 290 M324 290 Q306 306 290 292 M324 290 Q342 306 358 292", 4))
    o.append(ellipse(324, 258, 20, 13, INK))
    o.append(circle(318, 254, 5, WHITE, stroke=False))
    o.append(cheeks(324, 270, 86, 15))
    return o


def level_train():
    o = [sky(), mountains([(100, 96, 150), (250, 150, 110)], "#9fb0dd"), path("M-10 330 Q90 220 200 320 Q300 210 420 320 Q530 230 660 320 L660 600 L-10 600 Z", "#a5dc7c"),
         hills(380, GRASS)]
    o.append(cloud(320, 90, 1.0) + flock([(250, 30, 14), (300, 20, 11)]))
    # smoke
    o.append(blob([(470, 122, 26), (500, 92, 32), (540, 62, 38), (590, 44, 40)], "#f2f5f8"))
    o.append(bird(600, 150, 0.7, RED, flip=True))
    # rails
    o.append(rect(-10, 468, W + 20, 20, "#9b7a5a"))
    for x in range(0, W, 54):
        o.append(rect(x, 488, 30, 16, BROWN_DK, stroke=False))
    o.append(rect(-10, 504, W + 20, 76, GRASS_LT, stroke=False) + line("M-10 504 L660 504", 5))
    o.append(ellipse(96, 548, 92, 24, "#5bb8ee") + line("M50 546 Q80 538 110 546", 4, WHITE))
    o.append(bush(600, 470, 1.0, GRASS_DK, RED) + tube("M620 560 L620 330", "#4a4a55", 8) + rect(600, 300, 40, 70, "#4a4a55", r=8)
             + circle(620, 320, 10, RED) + circle(620, 350, 10, "#58c04a"))
    o.append(tulip(540, 556, RED, 0.9, stem=0) + tulip(580, 560, ORANGE, 0.9, stem=0) + tulip(300, 556, YELLOW, 0.8, stem=0)
             + flower(600, 546, PURPLE, YELLOW, 0.8, stem=0) + grass_tuft(450, 568) + grass_tuft(160, 568))
    # cab
    o.append(rect(96, 150, 156, 266, RED))
    o.append(rect(80, 128, 188, 34, "#ffcf5c", r=10))
    o.append(rect(122, 186, 104, 80, "#bfe8ff", r=12))
    o.append(line("M140 206 L164 184", 6, WHITE))
    # boiler
    o.append(rect(240, 232, 300, 150, BLUE, r=20))
    o.append(rect(240, 330, 300, 26, BLUE_DK, stroke=False, extra='opacity="0.6"'))
    o.append(rect(300, 232, 22, 150, YELLOW) + rect(420, 232, 22, 150, YELLOW))
    o.append(path("M450 232 L444 150 L496 150 L490 232 Z", INK))
    o.append(rect(436, 136, 68, 22, "#4a4a55", r=8))
    o.append(path("M350 232 Q350 196 374 196 Q398 196 398 232 Z", "#ffcf5c"))
    o.append(rect(536, 250, 28, 110, RED, r=10))
    o.append(circle(552, 280, 18, YELLOW) + circle(552, 280, 8, WHITE, stroke=False))
    o.append(rect(86, 380, 480, 36, "#4a4a55", r=10))
    o.append(path("M560 390 L610 470 L540 470 Z", RED))
    # wheels
    o.append(wheel(170, 420, 56, hub=RED) + wheel(330, 436, 40, hub=RED) + wheel(460, 436, 40, hub=RED))
    o.append(tube("M170 420 L460 436", GREY_LT, 10))
    return o


def level_duck():
    duck, wing, beak = YELLOW, "#ffc93b", ORANGE
    o = [sky(), hills(330, GRASS), hills(350, GRASS_LT, amp=-6)]
    o.append(path("M-10 380 Q324 350 660 380 L660 600 L-10 600 Z", "#5bb8ee"))
    o.append(cloud(100, 80, 0.85) + cloud(330, 60, 0.6))
    o.append(sun(560, 90, 42))
    o.append(tree(70, 350, 1.35, apples=True))
    # reeds
    for x, h in [(560, 210), (600, 250), (630, 190)]:
        o.append(tube(f"M{x} 470 L{x} {470 - h}", GRASS_DK, 8))
        o.append(rect(x - 12, 470 - h - 10, 24, 64, BROWN, r=12))
    o.append(ellipse(590, 470, 80, 16, GRASS_DK))
    # ripples
    o.append(line("M160 470 Q200 460 240 470 M380 500 Q420 490 460 500 M120 540 Q160 530 200 540", 5, WHITE))
    # lily pads
    o.append(path("M120 512 A60 24 0 1 1 170 520 L130 508 Z", GRASS))
    o.append(path("M330 548 A56 22 0 1 1 380 556 L342 544 Z", GRASS)
             + flower(305, 540, PINK, YELLOW, 0.7, stem=0))
    # frog on a pad
    o.append(ellipse(560, 540, 80, 24, GRASS))
    o.append(ellipse(560, 516, 40, 28, "#58c04a") + circle(540, 490, 14, "#58c04a") + circle(580, 490, 14, "#58c04a")
             + dot_eye(540, 490, 7) + dot_eye(580, 490, 7) + smile(560, 514, 16, 8, 4))
    # duckling
    o.append(ellipse(110, 420, 44, 28, duck) + circle(140, 384, 24, duck)
             + poly([(160, 380), (182, 388), (160, 394)], beak) + eye(146, 378, 8, (0.5, 0)))
    # big duck
    o.append(path("M150 300 L190 270 L210 340 Z", duck))
    o.append(path("M170 310 Q180 460 330 460 Q490 460 500 340 Q500 280 440 280 L250 290 Q200 290 170 310 Z", duck))
    o.append(path("M250 320 Q330 300 380 350 Q340 420 250 380 Q220 350 250 320 Z", wing))
    o.append(line("M280 360 Q310 370 340 362", 4))
    o.append(circle(410, 200, 90, duck))
    o.append(path("M390 112 Q380 80 408 86 Q404 70 428 78 Q424 96 414 112", duck))
    o.append(path("M482 198 Q530 186 570 204 Q582 222 562 232 Q584 244 560 254 Q526 262 484 244 Z", beak))
    o.append(line("M490 230 Q530 236 562 232", 4))
    o.append(eye(436, 176, 30, (0.4, 0)))
    o.append(cheeks(446, 232, 0, 16))
    o.append(ellipse(330, 462, 180, 16, "#8fd2f6", stroke=False) + line("M160 462 Q330 478 500 462", 5, WHITE))
    return o


def level_rocket():
    o = [sky("#10183d", "#2d3f85", "space")]
    for x, y, r in [(250, 40, 8), (420, 30, 6), (40, 250, 7), (170, 300, 6), (610, 220, 7), (500, 400, 6),
                    (150, 470, 8), (480, 530, 7), (600, 480, 9), (30, 540, 6), (220, 150, 6), (350, 560, 6)]:
        o.append(twinkle(x, y, r * 1.8))
    # ringed planet
    o.append(ellipse(96, 96, 86, 22, "#ffcf5c", rot=-18) + circle(96, 96, 50, ORANGE)
             + ellipse(80, 86, 16, 8, ORANGE_LT, stroke=False, rot=-18)
             + path("M48 110 A86 22 -18 0 0 146 80", "none", extra='stroke="#ffcf5c" stroke-width="14"'))
    # moon
    o.append(circle(560, 90, 58, "#f4eedc") + circle(532, 58, 10, "#d8d0b8") + circle(598, 98, 11, "#d8d0b8")
             + circle(572, 132, 7, "#d8d0b8") + dot_eye(544, 86, 6) + dot_eye(576, 86, 6)
             + smile(560, 104, 11, 7, 4) + cheeks(560, 100, 26, 8))
    # small planet and comet
    o.append(circle(96, 300, 66, PURPLE) + path("M40 270 Q96 300 152 280", "none", extra='stroke-width="5"')
             + ellipse(78, 286, 18, 10, "#c9a8f2", stroke=False) + circle(120, 330, 12, "#8a5cc8", stroke=False)
             + circle(70, 336, 8, "#8a5cc8", stroke=False))
    o.append(tube("M470 140 L420 190", "#ffe982", 18) + star(474, 136, 22))
    o.append(circle(570, 490, 56, "#ff7a95") + path("M516 470 Q570 486 624 470", "none", extra='stroke-width="8"')
             + path("M518 510 Q570 526 622 510", "none", extra='stroke-width="8"') + ellipse(552, 466, 14, 8, "#ffb3c4", stroke=False))
    # earth bottom left
    o.append(circle(90, 500, 66, BLUE) + path("M50 460 Q80 450 90 480 Q70 510 40 500 Z", GRASS)
             + path("M110 520 Q140 500 150 530 Q130 560 104 548 Z", GRASS)
             + path("M100 446 Q130 446 140 470 Q120 474 100 446 Z", GRASS))
    # little alien ship bottom right
    o.append(group(ellipse(0, -20, 32, 26, "#bfe8ff") + ellipse(0, 0, 70, 22, GREY_LT)
                   + circle(-30, 2, 6, YELLOW) + circle(0, 6, 6, RED) + circle(30, 2, 6, YELLOW)
                   + circle(0, -22, 14, "#7cd67c") + dot_eye(-6, -24, 4) + dot_eye(6, -24, 4),
                   "translate(545 300) scale(1.5)"))
    # flame
    o.append(path("M280 470 Q260 530 324 580 Q388 530 368 470 Z", ORANGE)
             + path("M298 470 Q290 520 324 550 Q358 520 350 470 Z", YELLOW))
    # fins
    o.append(path("M262 330 Q196 360 196 470 L262 430 Z", RED) + path("M386 330 Q452 360 452 470 L386 430 Z", RED))
    # body
    o.append(path("M324 52 Q404 120 404 300 L398 450 L250 450 L244 300 Q244 120 324 52 Z", "#f4f6fb"))
    o.append(path("M324 52 Q370 90 390 150 L258 150 Q278 90 324 52 Z", RED))
    o.append(rect(262, 440, 124, 36, "#9aa3ad", r=10))
    o.append(path("M316 330 L332 330 L340 460 L308 460 Z", RED))
    o.append(circle(324, 250, 58, "#4aa3e8") + circle(324, 250, 44, "#bfe8ff")
             + circle(324, 258, 26, SKIN_BROWN) + dot_eye(314, 254, 5) + dot_eye(334, 254, 5)
             + smile(324, 266, 9, 6, 4) + path("M294 244 Q324 200 354 244", "none")
             + ellipse(306, 228, 10, 6, WHITE, stroke=False, rot=-30))
    o.append(rect(276, 364, 96, 16, BLUE, r=8))
    return o


def level_lion():
    mane, mane_dk, fur, muzzle = "#e0862e", "#c96d1e", "#ffc94d", "#fff0c8"
    o = [sky("#6cc3ef", "#ffe09a", "savanna", 360), hills(360, "#d9d46a"), hills(450, "#e8df7a", amp=-10)]
    o.append(sun(100, 96, 48))
    o.append(tube("M570 400 L570 230 Q572 190 540 160 M570 230 Q580 190 610 160", BROWN, 18))
    o.append(blob([(490, 150, 40), (540, 118, 46), (600, 120, 46), (640, 150, 38), (565, 160, 40)], GRASS_DK))
    o.append(circle(545, 122, 18, GRASS, stroke=False))
    o.append(bird(90, 270, 0.8, BLUE))
    o.append(rock(100, 540, 1.7) + grass_tuft(170, 540) + grass_tuft(40, 430))
    o.append(flock([(250, 40, 16), (300, 60, 12), (380, 30, 14)]))
    o.append(flower(560, 520, "#ff7aa8", YELLOW, 0.8, stem=0) + grass_tuft(610, 560))
    o.append(butterfly(600, 430, 0.6, BLUE, "#8fd0ff", rot=20))
    # tail
    o.append(tube("M400 520 Q500 530 500 440", fur, 18))
    o.append(blob([(500, 430, 22), (488, 414, 16), (514, 416, 16)], mane_dk))
    # body
    o.append(ellipse(324, 470, 104, 92, fur))
    o.append(ellipse(324, 490, 58, 62, muzzle, stroke=False))
    o.append(ellipse(278, 548, 38, 22, fur) + ellipse(370, 548, 38, 22, fur))
    o.append(line("M270 538 L270 560 M286 538 L286 560 M362 538 L362 560 M378 538 L378 560", 4))
    # mane
    mc = []
    for i in range(14):
        a = math.radians(i * 360 / 14)
        mc.append((324 + math.cos(a) * 128, 258 + math.sin(a) * 124, 44))
    o.append(blob(mc + [(324, 258, 128)], mane))
    o.append(circle(324, 258, 118, mane_dk, stroke=False))
    o.append(circle(324, 258, 104, mane, stroke=False))
    # ears and face
    o.append(circle(240, 172, 30, fur) + circle(408, 172, 30, fur))
    o.append(circle(240, 172, 15, "#ffa27a", stroke=False) + circle(408, 172, 15, "#ffa27a", stroke=False))
    o.append(circle(324, 262, 96, fur))
    o.append(eye(284, 236, 28, (0.1, 0.3)) + eye(364, 236, 28, (0.1, 0.3)))
    o.append(ellipse(304, 304, 36, 28, muzzle, stroke=False) + ellipse(344, 304, 36, 28, muzzle, stroke=False))
    o.append(path("M306 274 L342 274 Q336 294 324 296 Q312 294 306 274 Z", "#a45a2a"))
    o.append(line("M324 296 L324 306 M324 306 Q308 324 290 310 M324 306 Q340 324 358 310", 4))
    for x, y in [(292, 300), (300, 314), (356, 300), (348, 314)]:
        o.append(circle(x, y, 3, INK, stroke=False))
    o.append(cheeks(324, 290, 76, 15))
    return o


def level_boat():
    sea, sea_dk = "#3fa9e6", "#2b8ccc"
    o = [sky(), path("M-10 360 L660 360 L660 600 L-10 600 Z", sea)]
    o.append(cloud(110, 70, 0.9))
    o.append(sun(540, 70, 34))
    o.append(rock(80, 372, 1.6) + path("M50 330 L62 120 L98 120 L110 330 Z", WHITE))
    o.append(f'<defs><clipPath id="tower"><path d="M50 330 L62 120 L98 120 L110 330 Z"/></clipPath></defs>'
             f'<g clip-path="url(#tower)">' + rect(40, 160, 80, 40, RED, stroke=False) + rect(40, 240, 80, 40, RED, stroke=False)
             + "</g>" + path("M50 330 L62 120 L98 120 L110 330 Z", "none"))
    o.append(rect(58, 80, 44, 40, "#ffe98a") + path("M52 82 L80 50 L108 82 Z", RED) + rect(52, 116, 56, 10, INK, r=3))
    o.append(group(bird(0, 0, 0.8, WHITE), "translate(190 220)"))
    o.append(cloud(240, 36, 0.5))
    # island with palm
    o.append(path("M470 420 Q560 330 660 380 L660 430 Z", SAND))
    o.append(palm(575, 380, 0.9))
    # waves behind
    o.append(wave_band(392, sea_dk, 8, 60))
    # boat
    o.append(tube("M330 80 L330 390", BROWN, 12))
    o.append(path("M330 60 L380 76 L330 96 Z", RED))
    main_sail = "M316 100 L316 356 L170 356 Q230 240 316 100 Z"
    jib = "M346 130 L346 356 L478 356 Q440 230 346 130 Z"
    o.append(path(main_sail, WHITE) + path(jib, ORANGE))
    o.append(f'<defs><clipPath id="sails"><path d="{main_sail} {jib}"/></clipPath></defs>'
             f'<g clip-path="url(#sails)">' + rect(150, 230, 180, 60, "#ffe08a", stroke=False)
             + rect(340, 250, 160, 50, YELLOW, stroke=False) + "</g>")
    o.append(path(main_sail, "none") + path(jib, "none"))
    o.append(path("M140 380 L520 380 Q500 470 440 470 L210 470 Q160 470 140 380 Z", RED))
    o.append(rect(150, 400, 360, 20, WHITE, stroke=False))
    o.append(line("M140 380 L520 380", 5))
    for x in (240, 330, 420):
        o.append(circle(x, 440, 14, "#bfe8ff"))
    # waves in front
    o.append(wave_band(470, sea, 12, 80))
    o.append(line("M40 520 q20 -12 40 0 t40 0 M260 540 q20 -12 40 0 t40 0 M470 510 q20 -12 40 0 t40 0", 5, WHITE))
    # jumping fish and life ring
    o.append(group(path("M-40 0 L-62 -18 L-62 18 Z", YELLOW) + ellipse(0, 0, 42, 26, YELLOW)
                   + eye(16, -6, 9, (0.5, 0)) + smile(28, 8, 5, 3, 4), "translate(100 470) rotate(-30)"))
    o.append(circle(570, 520, 34, RED) + circle(570, 520, 16, sea)
             + path("M546 496 L556 506 M594 496 L584 506 M546 544 L556 534 M594 544 L584 534", "none",
                    extra=f'stroke="{WHITE}" stroke-width="12"'))
    return o


def level_butterfly():
    w1, w2, spot = "#ff7ab0", "#ffb347", "#fff3a0"
    o = [sky(), hills(380, GRASS), hills(450, GRASS_LT, amp=-10)]
    o.append(sun(118, 66, 32, face=False))
    o.append(cloud(555, 78, 0.85))
    o.append(bee(590, 300, 0.9, flip=True) + bird(50, 300, 0.7, RED))
    # flowers along the bottom
    o.append(tube("M90 576 L90 470", GRASS_DK, 10))
    for i in range(12):
        a = math.radians(i * 30)
        o.append(ellipse(90 + math.cos(a) * 34, 440 + math.sin(a) * 34, 18, 10, YELLOW, rot=i * 30))
    o.append(circle(90, 440, 24, BROWN) + circle(84, 434, 8, BROWN_LT, stroke=False))
    o.append(tulip(240, 520, RED, 1.0, stem=60) + tulip(410, 530, PURPLE, 1.0, stem=50))
    o.append(flower(560, 470, PINK, YELLOW, 1.1, stem=100) + bush(330, 576, 1.0, GRASS_DK)
             + watering_can(150, 566, 0.9))
    # ladybird
    o.append(circle(600, 530, 26, RED) + line("M600 506 L600 556", 4)
             + circle(600, 506, 13, INK) + circle(588, 526, 5, INK, stroke=False)
             + circle(612, 526, 5, INK, stroke=False) + circle(590, 544, 4, INK, stroke=False)
             + circle(610, 544, 4, INK, stroke=False))
    # wings
    o.append(ellipse(214, 210, 116, 92, w1, rot=-25) + ellipse(434, 210, 116, 92, w1, rot=25))
    o.append(ellipse(244, 364, 82, 66, w2, rot=25) + ellipse(404, 364, 82, 66, w2, rot=-25))
    o.append(ellipse(200, 206, 70, 50, "#ffa6cb", stroke=False, rot=-25)
             + ellipse(448, 206, 70, 50, "#ffa6cb", stroke=False, rot=25))
    for x, y, r, c in [(178, 196, 30, spot), (258, 238, 20, BLUE), (470, 196, 30, spot), (390, 238, 20, BLUE),
                       (240, 372, 24, PURPLE), (408, 372, 24, PURPLE), (120, 170, 14, WHITE), (528, 170, 14, WHITE)]:
        o.append(circle(x, y, r, c))
    # body and head
    o.append(tube("M310 108 Q290 60 250 50 M338 108 Q358 60 398 50", INK, 4))
    o.append(circle(250, 50, 14, RED) + circle(398, 50, 14, RED))
    o.append(ellipse(324, 300, 26, 130, "#6a4a9a"))
    for y in (250, 300, 350):
        o.append(line(f"M302 {y} Q324 {y + 10} 346 {y}", 4))
    o.append(circle(324, 146, 46, "#8a68c0"))
    o.append(eye(306, 140, 16, (0.2, 0.2)) + eye(342, 140, 16, (0.2, 0.2)) + smile(324, 162, 12, 8, 4)
             + cheeks(324, 160, 30, 8))
    return o


def level_bus():
    bus, bus_dk = "#ffcc33", "#f0a91c"
    o = [sky(), skyline([(-10, 110, 40, "#f4a3a0"), (100, 90, 80, "#a7c7f0"), (300, 120, 20, "#c7a7e8"),
                         (430, 100, 70, "#9fd89a"), (540, 120, 96, "#ffc48a")]),
         hills(360, GRASS), rect(-10, 430, W + 20, 110, "#6d6f7a"), hills(536, GRASS_LT, amp=-8)]
    for x in range(30, W, 130):
        if x + 64 < 236 or x > 420:  # no lane marks on the crossing
            o.append(rect(x, 478, 64, 12, WHITE, r=6, stroke=False))
    o.append(cloud(230, 30, 0.5) + bird(330, 50, 0.6, RED, flip=True))
    o.append(bus_stop(28, 566, 0.8) + flower(90, 552, PINK, YELLOW, 0.75, stem=0) + tulip(160, 556, RED, 0.7, stem=0)
             + flower(330, 552, YELLOW, ORANGE, 0.75, stem=0) + grass_tuft(600, 568) + tulip(520, 556, PURPLE, 0.7, stem=0))
    o.append(zebra(236, 420, 440, 90))
    # bus body
    o.append(path("M56 160 Q56 126 92 126 L540 126 Q582 126 594 170 L614 300 L614 400 Q614 420 594 420 "
                  "L70 420 Q56 420 56 404 Z", bus))
    o.append(rect(60, 330, 550, 26, bus_dk, stroke=False))
    o.append(line("M60 330 L612 330 M60 356 L612 356", 4))
    faces = [(SKIN_TAN, "#6a3d1e"), (SKIN_LIGHT, "#e0862e"), (SKIN_DEEP, INK)]
    for i, x in enumerate((80, 196, 312)):
        o.append(rect(x, 160, 96, 110, "#bfe8ff", r=14))
        skin, hair = faces[i]
        shirt = [RED, BLUE, "#58c04a"][i]
        o.append(path(f"M{x + 12} 270 Q{x + 12} 254 {x + 48} 254 Q{x + 84} 254 {x + 84} 270 Z", shirt))
        o.append(circle(x + 48, 226, 30, skin))
        o.append(path(f"M{x + 18} 226 Q{x + 18} 194 {x + 48} 194 Q{x + 78} 194 {x + 78} 226 "
                      f"Q{x + 64} 208 {x + 48} 214 Q{x + 32} 208 {x + 18} 226 Z", hair))
        o.append(dot_eye(x + 38, 228, 5) + dot_eye(x + 58, 228, 5) + smile(x + 48, 240, 9, 6, 4))
        o.append(line(f"M{x + 16} 178 L{x + 30} 166", 5, WHITE))
    o.append(rect(430, 160, 66, 240, "#bfe8ff", r=10) + line("M463 160 L463 400", 5))
    o.append(path("M520 160 L568 160 Q584 162 590 186 L600 270 L520 270 Z", "#bfe8ff"))
    o.append(ellipse(600, 300, 10, 16, YELLOW) + rect(590, 370, 34, 22, GREY_LT, r=10)
             + rect(46, 370, 30, 22, GREY_LT, r=10))
    o.append(rect(60, 290, 24, 24, RED, r=6))
    o.append(wheel(170, 420, 54) + wheel(510, 420, 54))
    # cone
    o.append(path("M600 540 L580 470 L572 470 L552 540 Z", ORANGE))
    return o


def level_elephant():
    skin, skin_dk, ear_in = "#a9bedb", "#8ca3c4", "#ffb8c8"
    o = [sky(), hills(350, GRASS), hills(440, GRASS_LT, amp=-10)]
    o.append(palm(60, 340, 1.4))
    o.append(rainbow(560, 210, 110) + cloud(300, 70, 1.3))
    # pond with a frog, bottom left
    o.append(ellipse(110, 520, 100, 34, "#5bb8ee") + line("M60 516 Q90 506 120 516", 4, WHITE))
    o.append(ellipse(120, 500, 30, 20, "#58c04a") + circle(106, 484, 10, "#58c04a") + circle(134, 484, 10, "#58c04a")
             + dot_eye(106, 484, 5) + dot_eye(134, 484, 5) + smile(120, 498, 10, 6, 4))
    o.append(bush(560, 470, 1.1, GRASS_DK, PINK) + flower(600, 540, YELLOW, ORANGE, 0.8, stem=0))
    # body and legs
    o.append(ellipse(324, 430, 140, 110, skin))
    o.append(rect(236, 460, 62, 96, skin, r=24) + rect(350, 460, 62, 96, skin, r=24))
    for x in (246, 266, 286, 360, 380, 400):
        o.append(circle(x, 548, 7, WHITE))
    # ears
    o.append(ellipse(200, 240, 92, 104, skin, rot=-12) + ellipse(448, 240, 92, 104, skin, rot=12))
    o.append(ellipse(196, 246, 62, 76, ear_in, stroke=False, rot=-12)
             + ellipse(452, 246, 62, 76, ear_in, stroke=False, rot=12))
    # head and trunk
    o.append(ellipse(324, 226, 104, 96, skin))
    o.append(tube("M324 280 Q330 400 380 400 Q440 400 470 300", skin, 48))
    o.append(circle(324, 236, 60, skin, stroke=False))
    o.append(line("M330 330 Q344 336 356 330 M356 360 Q366 370 380 366", 4))
    o.append(ellipse(472, 296, 20, 12, skin_dk, rot=-60))
    o.append(eye(280, 210, 28, (0.3, 0.2)) + eye(368, 210, 28, (0.3, 0.2)))
    o.append(cheeks(324, 256, 70, 16))
    # little bird on the head
    o.append(bird(324, 112, 0.9, YELLOW))
    # water drops from the trunk
    for x, y, r in [(516, 236, 13), (556, 200, 15), (600, 244, 13), (566, 282, 11), (610, 172, 10), (520, 168, 10)]:
        o.append(path(f"M{x} {y - r * 1.8} Q{x + r} {y - r * 0.3} {x + r} {y} A{r} {r} 0 1 1 {x - r} {y} "
                      f"Q{x - r} {y - r * 0.3} {x} {y - r * 1.8} Z", "#8fd6ff"))
    return o


def level_balloon():
    o = [sky(), hills(460, GRASS), hills(520, GRASS_LT, amp=-10)]
    o.append(sun(80, 100, 46))
    o.append(cloud(110, 280, 0.8) + mini_balloon(560, 96, "#58c04a", 1.2))
    o.append(flower(250, 540, PINK, YELLOW, 0.7, stem=0) + tulip(400, 556, YELLOW, 0.7, stem=0))
    o.append(balloon(575, 270, PURPLE, 1.15, 30))
    o.append(tree(80, 500, 1.2) + tree(170, 560, 0.5))
    o.append(rect(500, 440, 120, 100, "#ffe3a8") + path("M484 452 L560 380 L636 452 Z", BLUE)
             + rect(544, 480, 32, 60, BROWN) + rect(588, 466, 22, 22, "#bfe8ff"))
    o.append(group(bird(0, 0, 0.7, RED, flip=True), "translate(500 200)"))
    # ropes and basket
    o.append(line("M286 360 L290 436 M362 360 L358 436", 6))
    o.append(circle(324, 412, 28, BROWN_LT) + circle(302, 392, 10, BROWN_LT) + circle(346, 392, 10, BROWN_LT)
             + dot_eye(314, 410, 4) + dot_eye(334, 410, 4) + ellipse(324, 422, 9, 6, "#fff0c8")
             + circle(324, 419, 3, INK, stroke=False))
    o.append(path("M270 430 L378 430 L366 500 L282 500 Z", BROWN))
    o.append(rect(262, 424, 124, 18, BROWN_DK, r=8))
    o.append(line("M290 460 L358 460 M300 480 L348 480", 4))
    # envelope
    env = "M324 40 C470 40 500 210 420 300 L372 366 L276 366 L228 300 C148 210 178 40 324 40 Z"
    o.append(path(env, RED))
    for w, c in [(108, YELLOW), (54, BLUE)]:
        o.append(path(f"M324 42 C{324 + w} 60 {324 + w * 0.9} 270 324 366 C{324 - w * 0.9} 270 {324 - w} 60 324 42 Z", c))
    o.append(line("M250 318 L398 318", 5))
    o.append(rect(276, 352, 96, 20, ORANGE, r=8))
    o.append(ellipse(240, 150, 20, 46, WHITE, stroke=False, rot=15, extra='opacity="0.35"'))
    return o


def level_cow():
    hide, spot, muzzle = "#ffffff", "#3b3030", "#ffb8c8"
    o = [sky(), hills(330, GRASS), hills(420, GRASS_LT, amp=-10)]
    o.append(sun(584, 70, 34))
    o.append(cloud(330, 60, 0.6))
    # barn
    o.append(rect(20, 190, 170, 170, RED))
    o.append(path("M6 200 L60 120 L150 120 L204 200 Z", "#8a3a2a"))
    o.append(rect(70, 270, 70, 90, WHITE) + line("M70 270 L140 360 M140 270 L70 360", 5))
    o.append(rect(86, 150, 38, 30, "#ffe08a"))
    o.append(fence(400, -10, 120, "#f6e6c8", 60) + fence(400, 520, W + 10, "#f6e6c8", 60))
    # hay bale and chick
    o.append(rect(30, 456, 156, 90, "#f3cf5a", r=18) + rect(30, 490, 156, 18, "#e0a93a")
             + line("M54 474 L84 470 M120 476 L150 472 M60 530 L92 526 M130 528 L160 524", 4, "#b98a2a"))
    o.append(ellipse(560, 510, 40, 34, YELLOW) + circle(560, 468, 24, YELLOW)
             + poly([(582, 466), (600, 472), (582, 478)], ORANGE) + eye(570, 462, 8, (0.4, 0))
             + line("M548 544 L544 560 M572 544 L576 560", 5, ORANGE))
    o.append(flower(206, 556, PINK, YELLOW, 0.7, stem=0) + tulip(620, 560, PURPLE, 0.7, stem=0))
    # tail and body
    o.append(tube("M430 420 Q470 440 466 500", hide, 8) + blob([(466, 508, 14), (458, 520, 10), (476, 520, 10)], spot))
    o.append(ellipse(324, 440, 128, 92, hide))
    o.append(path("M222 400 Q240 370 284 384 Q296 426 258 440 Q222 440 222 400 Z", spot, stroke=False))
    o.append(path("M380 450 Q400 420 436 436 Q446 480 410 488 Q376 482 380 450 Z", spot, stroke=False))
    for x in (256, 340):
        o.append(rect(x, 470, 52, 86, hide, r=18))
        o.append(path(f"M{x} 536 L{x + 52} 536 L{x + 52} 552 Q{x + 52} 566 {x + 38} 566 L{x + 14} 566 "
                      f"Q{x} 566 {x} 552 Z", spot))
    # bell
    o.append(tube("M262 346 Q324 380 386 346", BLUE, 10))
    o.append(path("M308 374 Q308 352 324 352 Q340 352 340 374 L346 392 L302 392 Z", YELLOW) + circle(324, 396, 6, SUN_DK))
    # head
    o.append(path("M246 150 Q216 120 226 90 Q240 110 262 126 Z", "#fff2c4")
             + path("M402 150 Q432 120 422 90 Q408 110 386 126 Z", "#fff2c4"))
    o.append(ellipse(212, 196, 46, 24, hide, rot=20) + ellipse(436, 196, 46, 24, hide, rot=-20))
    o.append(ellipse(212, 198, 30, 12, muzzle, stroke=False, rot=20) + ellipse(436, 198, 30, 12, muzzle, stroke=False, rot=-20))
    o.append(ellipse(324, 226, 100, 104, hide))
    o.append(path("M340 130 Q380 126 400 160 Q404 200 370 200 Q340 190 340 130 Z", spot, stroke=False))
    o.append(ellipse(324, 292, 80, 52, muzzle))
    o.append(ellipse(296, 290, 10, 14, "#d97a92", stroke=False) + ellipse(352, 290, 10, 14, "#d97a92", stroke=False))
    o.append(smile(324, 316, 22, 10))
    o.append(eye(284, 206, 26, (0.2, 0.2)) + eye(364, 206, 26, (0.2, 0.2)))
    o.append(path("M300 130 Q310 110 324 126 Q336 108 346 130", "none"))
    return o


def level_firetruck():
    o = [sky(), hills(360, GRASS), rect(-10, 440, W + 20, 100, "#6d6f7a"), hills(536, GRASS_LT, amp=-8)]
    for x in range(30, W, 130):
        o.append(rect(x, 484, 64, 12, WHITE, r=6, stroke=False))
    o.append(helicopter(120, 86, 0.9))
    # tree with a kitten
    o.append(tree(560, 330, 1.15))
    o.append(path("M536 136 L540 112 L556 128 Z", ORANGE) + path("M584 136 L580 112 L564 128 Z", ORANGE)
             + circle(560, 148, 26, ORANGE) + dot_eye(550, 146, 5) + dot_eye(570, 146, 5)
             + smile(560, 158, 6, 4, 4))
    o.append(cloud(330, 56, 0.6))
    # hydrant and flowers
    o.append(rect(44, 554, 60, 14, RED_DK, r=4) + rect(52, 476, 44, 80, RED, r=8)
             + path("M46 480 Q48 450 74 450 Q100 450 102 480 Z", RED) + rect(36, 496, 76, 18, RED_DK, r=8)
             + circle(74, 444, 8, RED_DK))
    o.append(flower(180, 550, YELLOW, ORANGE, 0.7, stem=0) + flower(420, 556, PINK, YELLOW, 0.7, stem=0)
             + grass_tuft(520, 572) + grass_tuft(310, 570) + dalmatian(604, 562, 0.9))
    # ladder
    o.append(tube("M150 230 L470 130", "#d7dde4", 10) + tube("M160 256 L480 156", "#d7dde4", 10))
    for t in range(1, 8):
        x = 150 + t * 40
        y = 230 - t * 12.5
        o.append(line(f"M{x} {y} L{x + 8} {y + 26}", 6))
    o.append(rect(200, 230, 40, 24, GREY))
    # truck
    o.append(path("M60 260 L420 260 L420 420 L60 420 Q46 420 46 406 L46 276 Q46 260 60 260 Z", RED))
    o.append(path("M420 420 L420 220 Q420 200 440 200 L520 200 Q548 200 562 232 L600 320 L600 406 "
                  "Q600 420 586 420 Z", RED))
    o.append(path("M446 224 L512 224 Q528 224 536 244 L560 300 L446 300 Z", "#bfe8ff"))
    o.append(circle(480, 270, 18, SKIN_DEEP) + path("M460 262 Q460 236 480 236 Q500 236 500 262 L508 266 L452 266 Z", YELLOW)
             + dot_eye(474, 274, 4) + dot_eye(488, 274, 4) + smile(482, 282, 6, 4, 3))
    o.append(path("M446 180 L470 180 L474 200 L442 200 Z", BLUE) + ellipse(458, 178, 14, 8, "#8fd0ff"))
    o.append(rect(46, 340, 554, 24, "#ffd23f"))
    o.append(rect(80, 284, 140, 40, "#c62d26", r=10) + rect(250, 284, 140, 40, "#c62d26", r=10))
    o.append(circle(150, 304, 14, GREY_LT) + circle(150, 304, 6, GREY))
    o.append(ellipse(592, 340, 10, 16, YELLOW) + rect(580, 394, 38, 22, GREY_LT, r=10))
    o.append(wheel(150, 420, 52) + wheel(340, 420, 52) + wheel(520, 420, 52))
    return o


def rainbow(x, y, r):
    out = []
    for i, c in enumerate([RED, ORANGE, YELLOW, "#58c04a", BLUE, PURPLE]):
        rr = r - i * 14
        out.append(f'<path d="M{f(x - rr)} {f(y)} A{f(rr)} {f(rr)} 0 0 1 {f(x + rr)} {f(y)}" fill="none" '
                   f'stroke="{c}" stroke-width="14" stroke-linecap="butt"/>')
    outer, inner = r + 7, r - 5 * 14 - 7
    out.append(line(f"M{f(x - outer)} {f(y)} A{f(outer)} {f(outer)} 0 0 1 {f(x + outer)} {f(y)}", 5))
    out.append(line(f"M{f(x - inner)} {f(y)} A{f(inner)} {f(inner)} 0 0 1 {f(x + inner)} {f(y)}", 5))
    return "".join(out)


def level_rabbit():
    fur, inner, carrot = "#dcae84", "#ffc2d1", "#ff8a2a"
    o = [sky(), hills(360, GRASS), hills(440, GRASS_LT, amp=-10)]
    o.append(rainbow(100, 190, 100) + cloud(40, 180, 0.6) + cloud(170, 186, 0.55))
    o.append(tree(580, 300, 1.2, apples=True))
    o.append(bush(70, 390, 1.1, GRASS_DK, RED))
    o.append(mushroom(60, 540, 1.0) + mushroom(130, 556, 0.7))
    o.append(butterfly(470, 170, 0.9, "#ffb347", YELLOW, rot=-15))
    # carrot patch
    o.append(rect(460, 500, 200, 70, BROWN, r=14))
    for x in (510, 580):
        o.append(path(f"M{x - 10} 520 Q{x - 30} 470 {x - 6} 480 L{x} 500 L{x + 6} 476 Q{x + 30} 470 {x + 10} 520 Z", GRASS_DK))
        o.append(path(f"M{x - 22} 520 Q{x} 500 {x + 22} 520 Q{x} 540 {x - 22} 520 Z", carrot))
    o.append(tulip(620, 430, PURPLE, 0.8, stem=40))
    # tail, body, feet
    o.append(blob([(420, 490, 26), (436, 472, 20), (404, 470, 18)], WHITE))
    o.append(ellipse(324, 450, 104, 100, fur))
    o.append(ellipse(324, 466, 60, 68, WHITE, stroke=False))
    o.append(ellipse(268, 548, 48, 24, fur) + ellipse(380, 548, 48, 24, fur))
    o.append(ellipse(268, 548, 20, 12, inner, stroke=False) + ellipse(380, 548, 20, 12, inner, stroke=False))
    # carrot in the paws
    o.append(path("M384 398 Q420 360 412 348 Q396 360 384 398 Z", GRASS_DK)
             + path("M384 398 Q424 384 428 372 Q408 372 384 398 Z", GRASS))
    o.append(path("M388 392 Q380 380 364 392 L268 480 Q262 488 272 486 L392 412 Q398 402 388 392 Z", carrot))
    o.append(line("M330 440 L342 448 M304 462 L314 470 M354 422 L366 428", 4))
    o.append(ellipse(280, 440, 30, 22, fur, rot=-30) + ellipse(372, 420, 30, 22, fur, rot=-30))
    # ears and head
    o.append(ellipse(276, 120, 32, 96, fur, rot=-10) + ellipse(372, 120, 32, 96, fur, rot=10))
    o.append(ellipse(278, 126, 16, 72, inner, stroke=False, rot=-10) + ellipse(370, 126, 16, 72, inner, stroke=False, rot=10))
    o.append(ellipse(324, 262, 100, 86, fur))
    o.append(eye(286, 248, 28, (0.2, 0.2)) + eye(362, 248, 28, (0.2, 0.2)))
    o.append(path("M312 286 L336 286 Q330 300 324 300 Q318 300 312 286 Z", "#ff7a95"))
    o.append(line("M324 300 L324 308 M324 308 Q312 320 300 310 M324 308 Q336 320 348 310", 4))
    o.append(rect(314, 312, 20, 16, WHITE, r=3) + line("M324 313 L324 326", 3))
    o.append(cheeks(324, 296, 72, 16))
    o.append(line("M262 296 L218 288 M264 310 L222 318 M386 296 L430 288 M384 310 L426 318", 4))
    return o


def level_snowman():
    snow, shade, dusk = "#ffffff", "#c9dcf2", "#2b3f86"
    o = [sky(dusk, "#7f96d8", "winter", 420), mountains([(590, 50, 190)], "#8b9fe0", "#eaf2fc"),
         hills(380, "#c2d5f0"), hills(460, "#cfe0f5", amp=-12)]
    for x, y, r in [(200, 30, 7), (400, 90, 6), (30, 150, 6), (140, 120, 5), (620, 300, 6)]:
        o.append(twinkle(x, y, r * 1.8))
    o.append(cloud(110, 80, 0.9, "#b8c6ec"))
    o.append(moon(470, 64, 40, "#fff2a8", "#34498f"))
    o.append(pine(96, 440, 1.8, GRASS_DK, snow=True))
    # little house in the snow
    o.append(rect(26, 470, 120, 80, "#ffcf5c") + path("M12 480 L86 420 L160 480 Z", RED)
             + path("M30 466 L86 420 L142 466 Q86 450 30 466 Z", WHITE, stroke=False) + rect(72, 500, 30, 50, BROWN)
             + rect(114, 490, 22, 22, "#ffe98a"))
    # penguin
    o.append(ellipse(560, 490, 44, 58, "#2f3a55") + ellipse(560, 500, 30, 44, WHITE, stroke=False)
             + ellipse(540, 550, 16, 8, ORANGE) + ellipse(580, 550, 16, 8, ORANGE)
             + eye(548, 466, 10, (0.3, 0.2)) + eye(572, 466, 10, (0.3, 0.2))
             + poly([(552, 482), (568, 482), (560, 494)], ORANGE) + cheeks(560, 482, 22, 7))
    o.append(bird(560, 250, 0.9, RED, flip=True))
    # falling snow
    for x, y, r in [(240, 40, 8), (430, 150, 7), (40, 260, 9), (200, 330, 7), (470, 380, 8), (620, 380, 7),
                    (620, 170, 8), (170, 200, 6), (470, 40, 7), (30, 40, 6), (250, 400, 6), (430, 520, 7)]:
        o.append(circle(x, y, r, WHITE))
    # arms
    o.append(tube("M260 300 L176 250 M200 264 L180 234 M388 300 L470 240 M446 258 L474 268", BROWN, 9))
    o.append(ellipse(172, 244, 20, 16, BLUE) + ellipse(476, 236, 20, 16, BLUE))
    # balls
    o.append(circle(324, 460, 110, snow) + path("M236 480 Q324 560 412 480 Q380 540 324 546 Q268 540 236 480 Z", shade, stroke=False))
    o.append(circle(324, 306, 82, snow) + path("M258 324 Q324 380 390 324 Q366 374 324 380 Q282 374 258 324 Z", shade, stroke=False))
    for y in (290, 330, 440, 480):
        o.append(circle(324, y, 10, INK, stroke=False))
    o.append(circle(324, 170, 66, snow))
    # scarf
    o.append(path("M262 218 Q324 250 386 218 L390 244 Q324 276 258 244 Z", RED))
    o.append(path("M350 246 L380 330 L350 334 L330 250 Z", RED))
    o.append(line("M262 230 Q324 262 386 230", 4, "#ffd23f"))
    # hat
    o.append(rect(262, 104, 124, 18, "#33334a", r=6) + rect(284, 40, 80, 70, "#33334a", r=8)
             + rect(284, 84, 80, 16, RED, stroke=False) + line("M284 84 L364 84 M284 100 L364 100", 4))
    # face
    o.append(eye(298, 164, 20, (0.1, 0.2)) + eye(350, 164, 20, (0.1, 0.2)))
    o.append(path("M320 182 L372 196 L320 202 Z", ORANGE))
    o.append(smile(324, 212, 20, 10))
    o.append(cheeks(324, 192, 52, 11))
    return o


def level_giraffe():
    fur, patch = "#ffcc4d", "#d9822b"
    o = [sky(), mountains([(110, 70, 170)], "#b9a4dc"), hills(380, GRASS), hills(460, GRASS_LT, amp=-10)]
    o.append(cloud(120, 270, 0.7))
    o.append(tube("M590 400 L590 220 Q592 190 560 170 M590 230 Q600 200 626 186", BROWN, 18))
    o.append(blob([(508, 120, 32), (550, 96, 38), (604, 100, 38), (640, 124, 30), (570, 132, 32), (470, 134, 22)], GRASS_DK))
    o.append(circle(560, 90, 18, GRASS, stroke=False))
    o.append(bird(520, 300, 0.8, BLUE, flip=True))
    o.append(bush(80, 500, 1.1, GRASS_DK, PINK) + rock(580, 566, 1.7) + flower(500, 540, PURPLE, YELLOW, 0.7, stem=0)
             + flower(172, 540, YELLOW, ORANGE, 0.6, stem=0))
    # tail and back legs
    o.append(tube("M150 360 Q120 390 124 430", fur, 8) + blob([(124, 438, 12), (118, 448, 8), (132, 450, 8)], BROWN_DK))
    legs = [(190, 400), (250, 410), (330, 410), (380, 400)]
    for x, top in legs:
        o.append(rect(x - 18, top, 36, 150, fur, r=12))
        o.append(rect(x - 20, 536, 40, 24, BROWN_DK, r=8))
    o.append(path("M340 360 L370 150 L440 160 L410 380 Z", fur))
    o.append(ellipse(280, 370, 140, 76, fur))
    for x, y, r in [(200, 350, 24), (270, 330, 20), (330, 380, 22), (240, 400, 16), (380, 250, 18),
                    (400, 310, 16), (402, 196, 14), (170, 396, 12)]:
        o.append(path(f"M{x - r} {y} Q{x - r} {y - r} {x} {y - r} Q{x + r} {y - r * 1.1} {x + r} {y} "
                      f"Q{x + r * 0.8} {y + r} {x} {y + r * 0.9} Q{x - r * 1.1} {y + r} {x - r} {y} Z", patch, stroke=False))
    # head
    o.append(tube("M384 84 L376 46 M420 84 L428 46", fur, 10) + circle(376, 42, 12, BROWN_DK) + circle(428, 42, 12, BROWN_DK))
    o.append(ellipse(346, 100, 30, 14, fur, rot=-25) + ellipse(458, 100, 30, 14, fur, rot=25))
    o.append(ellipse(402, 120, 62, 54, fur))
    o.append(ellipse(412, 160, 48, 30, "#ffe6a0"))
    o.append(circle(398, 156, 5, INK, stroke=False) + circle(426, 156, 5, INK, stroke=False) + smile(412, 172, 14, 8, 4))
    o.append(eye(380, 110, 20, (0.3, 0.2)) + eye(428, 110, 20, (0.3, 0.2)))
    o.append(cheeks(404, 140, 44, 10))
    return o


def level_tractor():
    body, body_dk = "#58c04a", "#3f9c35"
    o = [sky(), hills(340, GRASS)]
    o.append(path("M-10 420 L660 420 L660 600 L-10 600 Z", "#c98e5c"))
    for y in (450, 490, 530):
        o.append(line(f"M-10 {y} Q324 {y - 14} 660 {y}", 6, "#a86f40"))
    o.append(sun(140, 62, 36, face=False))
    o.append(windmill(560, 340, 1.0))
    o.append(cloud(330, 80, 0.9) + bird(420, 150, 0.7, YELLOW, flip=True) + flock([(250, 30, 14), (290, 50, 11)]))
    # exhaust puffs
    o.append(blob([(486, 150, 16), (504, 120, 20), (530, 92, 22)], "#f2f5f8"))
    # pumpkin, fence
    o.append(fence(420, 470, W + 10, "#f6e6c8", 60))
    o.append(ellipse(580, 520, 54, 40, ORANGE) + ellipse(580, 520, 22, 40, "#ffb347")
             + tube("M580 482 Q582 466 594 462", GRASS_DK, 6) + ellipse(604, 476, 14, 8, GRASS, rot=-20))
    o.append(tree(64, 380, 0.75, apples=True) + hen(48, 498))
    for x, y in ((46, 548), (98, 560), (392, 548)):
        o.append(path(f"M{x - 8} {y} Q{x - 26} {y - 40} {x - 4} {y - 30} L{x} {y - 14} L{x + 4} {y - 32} "
                      f"Q{x + 26} {y - 40} {x + 8} {y} Z", GRASS_DK)
                 + path(f"M{x - 18} {y} Q{x} {y - 16} {x + 18} {y} Q{x} {y + 14} {x - 18} {y} Z", "#ff8a2a"))
    # tractor body
    o.append(tube("M484 280 L484 164", "#6b6b78", 12))
    o.append(path("M300 270 L540 270 Q574 270 578 304 L584 400 L300 400 Z", body))
    o.append(rect(303, 273, 246, 19, body_dk, stroke=False))
    o.append(line("M300 270 L550 270", 5))
    for x in (400, 440, 480, 520):
        o.append(rect(x, 310, 18, 60, body_dk, r=6))
    o.append(ellipse(578, 330, 14, 22, YELLOW))
    o.append(path("M130 160 L300 160 L310 400 L120 400 Z", body))
    o.append(rect(112, 140, 206, 28, RED, r=10))
    o.append(path("M150 186 L284 186 L290 290 L144 290 Z", "#bfe8ff"))
    o.append(circle(230, 250, 26, SKIN_FAIR) + path("M198 240 Q200 208 230 208 Q260 208 262 240 L276 246 L184 246 Z", YELLOW)
             + dot_eye(220, 254, 5) + dot_eye(240, 254, 5) + smile(230, 264, 9, 6, 4)
             + path("M204 290 Q204 276 230 276 Q256 276 256 290 Z", BLUE))
    o.append(line("M160 206 L184 192", 6, WHITE))
    o.append(rect(110, 360, 480, 30, body_dk, r=10))
    # wheels
    o.append(circle(210, 420, 108, "#4a4a55"))
    for i in range(12):
        a = math.radians(i * 30)
        o.append(circle(210 + math.cos(a) * 108, 420 + math.sin(a) * 108, 12, "#4a4a55"))
    o.append(circle(210, 420, 100, "#4a4a55", stroke=False))
    o.append(circle(210, 420, 56, YELLOW) + circle(210, 420, 20, "#ffb020") + circle(196, 404, 8, WHITE, stroke=False))
    o.append(wheel(500, 450, 64, hub=YELLOW))
    return o


def level_owl():
    feather, belly, disc = "#b07a4a", "#f3d9a6", "#f7e6c4"
    o = [sky("#131d45", "#3a4f95", "night")]
    for x, y, r in [(240, 40, 9), (420, 60, 7), (40, 230, 8), (160, 300, 7), (470, 250, 6), (200, 160, 6),
                    (510, 40, 8), (30, 380, 6), (460, 140, 7)]:
        o.append(twinkle(x, y, r * 1.8))
    o.append(circle(100, 96, 58, "#fff2a8") + circle(68, 118, 9, "#efdc86") + circle(134, 70, 10, "#efdc86")
             + dot_eye(86, 96, 6) + dot_eye(116, 96, 6) + smile(101, 112, 11, 7, 4) + cheeks(101, 108, 28, 8))
    o.append(cloud(120, 300, 0.7, "#c9d3f0"))
    # tree on the right
    o.append(path("M580 -10 L640 -10 L660 600 L550 600 Q580 400 580 -10 Z", "#6b4326"))
    o.append(blob([(560, 40, 64), (620, 96, 58), (650, 20, 60), (500, 10, 50), (520, 110, 40), (470, 140, 40),
                   (600, 160, 40)], "#2f6b3a")
             + circle(540, 40, 26, "#3f8a4a", stroke=False) + circle(610, 80, 20, "#3f8a4a", stroke=False))
    o.append(star(480, 90, 22))
    o.append(ellipse(612, 290, 34, 48, "#2a1a10") + circle(612, 296, 26, "#c99a6a")
             + eye(602, 290, 9, (0.2, 0.2)) + eye(622, 290, 9, (0.2, 0.2)) + poly([(608, 302), (616, 302), (612, 310)], ORANGE))
    o.append(mushroom(600, 566, 1.5) + mushroom(500, 570, 1.0))
    # branch
    o.append(tube("M570 440 Q400 430 60 460", "#8a5a34", 30))
    o.append(tube("M180 452 Q150 420 120 410", "#8a5a34", 12))
    o.append(blob([(110, 400, 26), (80, 420, 22), (60, 470, 24), (100, 480, 20)], "#3f8a4a")
             + flower(70, 540, "#ffd1e8", YELLOW, 1.1, stem=0) + flower(150, 550, "#cfe8ff", YELLOW, 0.9, stem=0))
    o.append(ellipse(96, 402, 10, 6, "#6fc07a", stroke=False))
    # firefly
    o.append(circle(190, 520, 22, "#fff6a0", stroke=False, extra='opacity="0.35"') + circle(190, 520, 10, "#ffe24a")
             + ellipse(180, 508, 8, 5, "#cfe8ff", rot=-30) + ellipse(200, 508, 8, 5, "#cfe8ff", rot=30))
    o.append(flower(420, 530, "#cfe8ff", YELLOW, 1.1, stem=0) + flower(330, 556, "#e3c8ff", YELLOW, 0.9, stem=0)
             + circle(270, 470, 8, "#ffe24a") + circle(270, 470, 16, "#fff6a0", stroke=False, extra='opacity="0.35"'))
    # owl
    o.append(path("M236 190 L246 70 L304 150 Z", feather) + path("M412 190 L402 70 L344 150 Z", feather))
    o.append(ellipse(324, 290, 124, 150, feather))
    o.append(ellipse(210, 320, 40, 90, "#8d5a32", rot=12) + ellipse(438, 320, 40, 90, "#8d5a32", rot=-12))
    o.append(ellipse(324, 340, 80, 92, belly, stroke=False))
    for y in (300, 340, 380):
        for dx in (-40, 0, 40):
            if y == 380 and dx != 0:
                dx = dx * 0.8
            o.append(line(f"M{324 + dx - 14} {y} Q{324 + dx} {y + 14} {324 + dx + 14} {y}", 4, "#c99a5a"))
    o.append(circle(276, 210, 52, disc) + circle(372, 210, 52, disc))
    o.append(eye(276, 210, 36, (0.2, 0.2)) + eye(372, 210, 36, (0.2, 0.2)))
    o.append(path("M310 250 L338 250 L324 278 Z", ORANGE))
    o.append(cheeks(324, 262, 84, 14))
    for x in (290, 358):
        o.append(tube(f"M{x - 14} 440 L{x - 14} 454 M{x} 440 L{x} 456 M{x + 14} 440 L{x + 14} 454", ORANGE, 8))
    return o


def level_castle():
    wall, wall_dk, roof = "#f7c6df", "#eaa7c9", PURPLE
    o = [sky(), hills(400, GRASS), hills(470, GRASS_LT, amp=-10)]
    o.append(dragon(110, 96, 0.9))
    o.append(cloud(560, 80, 0.85))
    o.append(tree(66, 420, 0.85))
    o.append(bird(570, 260, 0.8, BLUE, flip=True))
    o.append(flower(560, 520, YELLOW, ORANGE, 0.9, stem=40) + tulip(610, 530, RED, 0.9, stem=40)
             + bush(470, 560, 0.8, GRASS_DK, PINK))
    o.append(flower(60, 520, PINK, YELLOW, 0.9, stem=40) + treasure_chest(140, 566))
    # flags
    for x, top in ((185, 96), (463, 96), (324, 16)):
        o.append(tube(f"M{x} {top + 44} L{x} {top}", "#8a5226", 4))
        o.append(path(f"M{x + 2} {top} L{x + 44} {top + 12} L{x + 2} {top + 26} Z", RED if x == 324 else YELLOW))
    # side towers
    for x in (150, 428):
        o.append(rect(x, 200, 70, 300, wall))
        o.append(path(f"M{x - 12} 206 L{x + 35} 138 L{x + 82} 206 Z", roof))
        o.append(path(f"M{x + 22} 270 Q{x + 22} 248 {x + 35} 248 Q{x + 48} 248 {x + 48} 270 L{x + 48} 300 "
                      f"L{x + 22} 300 Z", "#5a4a8a"))
    # wall with battlements
    d = "M210 300"
    for i in range(6):
        x = 210 + i * 38
        d += f" L{x} 270 L{x + 19} 270 L{x + 19} 300 L{x + 38} 300"
    o.append(path(d + " L438 500 L210 500 Z", wall))
    # main tower
    o.append(rect(264, 130, 120, 370, wall_dk))
    o.append(path("M250 136 L324 56 L398 136 Z", roof))
    o.append(circle(324, 190, 26, "#5a4a8a") + circle(316, 184, 6, "#8a7ac0", stroke=False))
    o.append(heart(324, 252, 0.7, RED))
    # door
    o.append(path("M284 500 L284 380 Q284 336 324 336 Q364 336 364 380 L364 500 Z", BROWN))
    o.append(line("M310 344 L310 500 M338 344 L338 500", 4))
    o.append(circle(350, 430, 6, YELLOW))
    o.append(rect(222, 330, 30, 40, "#5a4a8a", r=12) + rect(396, 330, 30, 40, "#5a4a8a", r=12))
    # path
    o.append(path("M284 500 L364 500 L410 580 L238 580 Z", "#e9c677"))
    return o


def level_turtle():
    shell, shell_lt, skin = "#4fa84a", "#8fd36a", "#a6dc76"
    o = [sky("#7fcdf2", "#cdeefc", "beachsky", 200)]
    o.append(rect(-10, 190, W + 20, 120, "#3fa9e6"))
    o.append(wave_band(280, SAND, 8, 80))
    o.append(line("M60 230 q20 -12 40 0 t40 0 M380 250 q20 -12 40 0 t40 0", 5, WHITE))
    o.append(sun(70, 112, 44))
    # small boat on the sea
    o.append(group(path("M270 180 L370 180 Q360 204 340 204 L300 204 Q280 204 270 180 Z", RED)
                   + tube("M320 178 L320 90", BROWN, 6) + path("M326 94 L326 170 L376 170 Z", WHITE)
                   + path("M314 104 L314 170 L276 170 Z", YELLOW), "translate(-160 -180) scale(1.5)"))
    # umbrella
    o.append(tube("M560 330 L530 120", "#d9d9d9", 8))
    canopy = "M430 150 Q520 40 640 110 Z"
    o.append(path(canopy, RED))
    o.append(f'<defs><clipPath id="canopy"><path d="{canopy}"/></clipPath></defs><g clip-path="url(#canopy)">'
             + path("M470 150 L540 30 L575 30 L520 150 Z", WHITE, stroke=False)
             + path("M580 150 L600 30 L640 30 L640 150 Z", WHITE, stroke=False) + "</g>")
    o.append(path(canopy, "none"))
    # sand castle
    o.append(rect(40, 430, 130, 80, SAND_DK) + rect(30, 390, 50, 60, SAND_DK) + rect(130, 390, 50, 60, SAND_DK))
    o.append(path("M30 390 L30 380 L42 380 L42 390 L55 390 L55 380 L67 380 L67 390 L80 390", "none"))
    o.append(path("M88 510 L88 470 Q105 450 122 470 L122 510 Z", "#c9a05a"))
    o.append(tube("M55 390 L55 350", BROWN, 4) + path("M57 350 L86 360 L57 370 Z", PINK))
    # bucket
    o.append(path("M124 290 L136 346 L188 346 L200 290 Z", BLUE) + path("M128 290 Q162 260 196 290", "none")
             + rect(118, 282, 88, 14, BLUE_DK, r=6))
    # crab
    o.append(ellipse(560, 520, 50, 32, RED)
             + circle(506, 484, 14, RED) + circle(614, 484, 14, RED)
             + line("M522 500 L510 492 M598 500 L610 492", 6)
             + tube("M536 500 L530 470 M584 500 L590 470", RED, 4)
             + eye(530, 462, 12, (0.2, 0.2)) + eye(590, 462, 12, (0.2, 0.2)) + smile(560, 524, 14, 8, 4)
             + line("M520 546 L506 562 M536 550 L528 566 M600 546 L614 562 M584 550 L592 566", 5))
    # starfish and shells
    o.append(poly(star_points(310, 540, 30, 0.5, 5, -80), ORANGE) + dot_eye(303, 538, 3) + dot_eye(317, 538, 3))
    o.append(path("M400 556 Q392 520 420 516 Q448 520 440 556 Z", PINK) + line("M420 520 L420 554 M408 524 L404 554 M432 524 L436 554", 3))
    # turtle
    for x, y, rot in [(224, 450, 30), (424, 450, -30), (220, 330, -30), (420, 330, 30)]:
        o.append(ellipse(x, y, 44, 26, skin, rot=rot))
    o.append(path("M170 400 L140 410 L170 420 Z", skin))
    o.append(ellipse(520, 360, 62, 54, skin))
    o.append(eye(500, 344, 17, (0.4, 0.1)) + eye(540, 344, 17, (0.4, 0.1)) + smile(530, 378, 16, 8, 4)
             + cheeks(520, 370, 30, 9))
    o.append(path("M170 410 Q170 270 324 266 Q478 270 478 410 Z", shell))
    o.append(rect(160, 400, 328, 28, "#ffd95c", r=14))
    for x, y, r in [(324, 340, 36), (244, 372, 24), (404, 372, 24), (262, 316, 20), (386, 316, 20), (324, 290, 20)]:
        pts = [(x + r * math.cos(math.radians(a)), y + r * 0.86 * math.sin(math.radians(a))) for a in range(0, 360, 60)]
        o.append(poly(pts, shell_lt))
    return o


def level_icecream():
    cone, cone_dk = "#f0b860", "#d18f3a"
    o = [sky("#6cc4f0", "#c9ecfb", "park", 400), hills(380, GRASS), hills(470, GRASS_LT, amp=-10)]
    # balloons tied to the kiosk
    o.append(balloon(70, 70, RED, 0.75, 0) + balloon(130, 50, YELLOW, 0.7, 0) + balloon(186, 80, "#58c04a", 0.65, 0))
    o.append(line("M70 104 Q90 180 120 250 M130 82 Q128 170 120 250 M186 110 Q160 190 120 250", 4))
    # the kiosk, a striped awning over its counter
    o.append(rect(20, 300, 190, 220, "#ffe3a8") + rect(44, 350, 142, 80, "#bfe8ff", r=8))
    awning = "M6 250 L224 250 L224 300 Q206 326 188 300 Q170 326 152 300 Q134 326 116 300 Q98 326 80 300 Q62 326 44 300 Q26 326 6 300 Z"
    o.append(path(awning, "#ff7aa8"))
    o.append(f'<defs><clipPath id="awning"><path d="{awning}"/></clipPath></defs><g clip-path="url(#awning)">'
             + "".join(rect(x, 240, 18, 100, WHITE, stroke=False) for x in (26, 62, 98, 134, 170, 206)) + "</g>")
    o.append(path(awning, "none"))
    o.append(rect(30, 430, 170, 20, BROWN, r=6) + ellipse(80, 420, 16, 10, "#a8e6c4") + ellipse(120, 420, 16, 10, "#ff9ec4")
             + ellipse(160, 420, 16, 10, "#8a5a3a"))
    o.append(flower(60, 548, PINK, YELLOW, 0.8, stem=0) + grass_tuft(170, 566))
    # the shop's sign on its pole
    o.append(tube("M560 170 L560 470", GREY, 10) + circle(560, 110, 62, WHITE) + circle(560, 110, 50, "#ff7aa8")
             + path("M538 112 L582 112 L560 168 Z", cone) + circle(560, 98, 22, "#a8e6c4"))
    o.append(bird(528, 292, 0.7, BLUE) + bush(600, 480, 1.0, GRASS_DK, PINK))
    # strawberry and tulips in the grass
    o.append(path("M560 486 Q610 486 610 522 Q604 562 560 572 Q516 562 510 522 Q510 486 560 486 Z", RED)
             + path("M530 490 L546 468 L560 484 L574 468 L590 490 Z", GRASS)
             + "".join(circle(x, y, 3, "#ffe98a", stroke=False) for x, y in
                       [(540, 514), (580, 514), (560, 532), (540, 544), (580, 544), (560, 558)])
             + tulip(460, 530, PURPLE, 0.8, stem=40))
    # cone
    cone_d = "M236 330 L412 330 L330 566 Q324 574 318 566 Z"
    o.append(path(cone_d, cone))
    o.append(f'<defs><clipPath id="cone"><path d="{cone_d}"/></clipPath></defs><g clip-path="url(#cone)">')
    for t in range(-3, 4):
        o.append(line(f"M{252 + t * 40} 330 L{340 + t * 40} 560", 4, cone_dk))
        o.append(line(f"M{396 + t * 40} 330 L{308 + t * 40} 560", 4, cone_dk))
    o.append("</g>")
    o.append(path("M236 330 L412 330 L330 566 Q324 574 318 566 Z", "none"))
    # scoops
    o.append(path("M214 326 Q214 226 324 222 Q434 226 434 326 Q410 356 390 330 Q370 366 344 334 Q324 360 304 334 "
                  "Q280 366 258 330 Q236 356 214 326 Z", "#ff9ec4"))
    o.append(circle(324, 176, 84, "#a8e6c4"))
    o.append(circle(324, 86, 66, "#8a5a3a"))
    o.append(path("M262 100 Q280 124 298 108 Q316 130 334 106 Q356 126 370 104 Q384 118 388 96", "none"))
    o.append(tube("M324 22 Q330 6 344 0", "#5aa83d", 4) + circle(324, 32, 20, RED) + circle(318, 26, 6, WHITE, stroke=False))
    for x, y, c, a in [(290, 60, YELLOW, 20), (350, 54, WHITE, -30), (310, 110, "#ff7aa8", 60), (360, 100, BLUE, 10),
                       (270, 270, WHITE, -20), (380, 270, YELLOW, 40), (320, 300, BLUE, 80)]:
        o.append(rect(x - 10, y - 4, 20, 8, c, r=4, stroke=False, extra=f'transform="rotate({a} {x} {y})"'))
    o.append(eye(294, 172, 20, (0.1, 0.2)) + eye(354, 172, 20, (0.1, 0.2)) + smile(324, 204, 18, 12)
             + cheeks(324, 196, 50, 12))
    return o


LEVELS = [
    ("cat in the garden", level_cat),
    ("red car on the road", level_car),
    ("fish under the sea", level_fish),
    ("house with a garden", level_house),
    ("puppy with a dog house", level_dog),
    ("steam train", level_train),
    ("duck on a pond", level_duck),
    ("rocket in space", level_rocket),
    ("lion on the savanna", level_lion),
    ("sailing boat at sea", level_boat),
    ("butterfly in the garden", level_butterfly),
    ("town bus", level_bus),
    ("elephant with a little bird", level_elephant),
    ("hot-air balloon", level_balloon),
    ("cow on the farm", level_cow),
    ("fire truck", level_firetruck),
    ("bunny with a carrot", level_rabbit),
    ("snowman", level_snowman),
    ("giraffe", level_giraffe),
    ("tractor on the field", level_tractor),
    ("owl at night", level_owl),
    ("castle", level_castle),
    ("turtle on the beach", level_turtle),
    ("ice-cream cone at the park", level_icecream),
]


def render(body):
    inner = "".join(body)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="648" height="576" viewBox="0 0 648 576">'
            f'<rect width="648" height="576" fill="{SKY_LOW}"/>'
            f'<g stroke="{INK}" stroke-width="{SW}" stroke-linejoin="round" stroke-linecap="round">'
            f'{inner}</g></svg>\n')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for i, (_, draw) in enumerate(LEVELS, start=1):
        with open(os.path.join(here, f"L{i}.svg"), "w") as out:
            out.write(render(draw()))
    with open(os.path.join(here, "README.md"), "w") as out:
        out.write("# Level pictures\n\n"
                  "One picture per level, 648 x 576, cut by the asset tool into 3 x 3 pieces.\n"
                  "`make_levels.py` draws them all and writes this list; run\n"
                  "`python3 assets/levels/make_levels.py` after editing it.\n\n")
        for i, (subject, _) in enumerate(LEVELS, start=1):
            out.write(f"{i}. {subject[0].upper()}{subject[1:]}\n")


if __name__ == "__main__":
    main()
