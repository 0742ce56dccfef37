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
            + ellipse(x + d * 4 * s, y + 14 * s, 16 * s, 10 * s, "#d6efff", stroke=False)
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


# ---------------------------------------------------------------- levels

def level_cat():
    o = [sky(), hills(350, GRASS), hills(430, GRASS_LT, amp=-14)]
    o.append(sun(92, 86, 42))
    o.append(cloud(545, 80, 1.0))
    o.append(tree(92, 395, 0.95, apples=True))
    o.append(flower(60, 470, PINK) + flower(150, 505, PURPLE) + grass_tuft(100, 560))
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
        o.append(rect(x, 474, 64, 12, WHITE, r=6, stroke=False))
    o.append(sun(94, 88, 42))
    o.append(cloud(560, 70, 0.9) + bird(590, 170, 0.8, YELLOW, flip=True))
    o.append(tree(70, 390, 0.85) + pine(590, 400, 0.9))
    o.append(flower(60, 545, YELLOW, ORANGE, 0.8, stem=0) + grass_tuft(150, 566) + mushroom(322, 568, 0.7)
             + flower(520, 545, PINK, YELLOW, 0.8, stem=0) + grass_tuft(600, 568))
    # car body
    o.append(path("M180 250 Q200 160 270 152 L400 152 Q450 156 485 250 Z", RED))
    o.append(path("M212 244 Q228 178 276 174 L318 174 L318 244 Z", "#bfe8ff")
             + path("M342 174 L398 174 Q432 180 452 244 L342 244 Z", "#bfe8ff"))
    o.append(path("M236 208 L262 184 M352 214 L378 188", "none")
             + line("M240 214 L268 186 M360 218 L388 190", 6, WHITE))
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
    o.append(sun(92, 86, 42))
    o.append(cloud(545, 88, 0.85))
    o.append(tree(84, 430, 1.0, apples=True))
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
    o.append(fence(560, -10, 230, WHITE, 72) + fence(560, 420, W + 10, WHITE, 72))
    o.append(flower(60, 470, PINK) + tulip(150, 480, RED) + flower(480, 470, YELLOW, ORANGE)
             + tulip(600, 480, PURPLE))
    o.append(bush(560, 400, 1.0, GRASS_DK, RED))
    o.append(butterfly(570, 250, 0.8, BLUE, "#8fd0ff", rot=-10))
    return o


LEVELS = [
    ("cat in the garden", level_cat),
    ("red car on the road", level_car),
    ("fish under the sea", level_fish),
    ("house with a garden", level_house),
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


if __name__ == "__main__":
    main()
