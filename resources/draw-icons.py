#!/usr/bin/env python3
"""Draws the console's menu and toolbar icons as 32 x 32 PNG files with an alpha channel.

Run from anywhere: ./resources/draw-icons.py writes resources/icons/*.png beside this script. Only the
standard library is used (a small shape rasteriser and a PNG writer), so any python3 redraws them, and the
output is byte-for-byte the same on every run: the PNGs are committed and a redraw shows no change unless
a drawing changed.

Each icon is a list of shapes painted in order. A shape is a coverage test for a point plus a colour;
every pixel is sampled on a 4 x 4 grid, which gives smooth edges without any anti-aliasing maths.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 32
SAMPLES = 4  # per axis, so 16 samples a pixel


# ---- colours -------------------------------------------------------------------------------------------

def rgb(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


INK = rgb("#2b2b2b")
PAPER = rgb("#ffffff")
PAPER_EDGE = rgb("#6b6b6b")
LINE_GREY = rgb("#9a9a9a")
BLUE = rgb("#2f6fcf")
DARK_BLUE = rgb("#1d3f7a")
GREEN = rgb("#2e9e3e")
RED = rgb("#c8302c")
ORANGE = rgb("#e8912d")
YELLOW = rgb("#f3d34a")
STEEL = rgb("#b9c0c8")
BROWN = rgb("#9a6a3a")
PINK = rgb("#e88aa8")
SCREEN = rgb("#20252b")


# ---- shapes: each is (inside(x, y) -> bool, colour) -----------------------------------------------------

def rect(x0, y0, x1, y1, colour):
    return (lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour)


def round_rect(x0, y0, x1, y1, radius, colour):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return (inside, colour)


def circle(cx, cy, r, colour):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)


def ring(cx, cy, r, width, colour):
    inner, outer = (r - width / 2) ** 2, (r + width / 2) ** 2
    return (lambda x, y: inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer, colour)


def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    px, py = ax + t * dx, ay + t * dy
    return math.hypot(x - px, y - py)


def line(ax, ay, bx, by, width, colour):
    """A stroke with round ends."""
    half = width / 2
    return (lambda x, y: _segment_distance(x, y, ax, ay, bx, by) <= half, colour)


def polyline(points, width, colour):
    half = width / 2
    pairs = list(zip(points, points[1:]))
    return (lambda x, y: any(_segment_distance(x, y, *a, *b) <= half for a, b in pairs), colour)


def polygon(points, colour):
    """Even-odd filling."""
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return (inside, colour)


# ---- reusable pieces -----------------------------------------------------------------------------------

def page(x0, y0, x1, y1, fold=6, lines=True, line_colour=LINE_GREY):
    """A sheet of paper with its top-right corner folded over, and some lines of text."""
    outline = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    inner = [(x0 + 1, y0 + 1), (x1 - fold - 0.4, y0 + 1), (x1 - 1, y0 + fold + 0.4), (x1 - 1, y1 - 1),
             (x0 + 1, y1 - 1)]
    shapes = [polygon(outline, PAPER_EDGE), polygon(inner, PAPER),
              polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], STEEL)]
    if lines:
        y = y0 + fold + 3
        while y <= y1 - 4:
            shapes.append(line(x0 + 4, y, x1 - 4, y, 1.4, line_colour))
            y += 4
    return shapes


def floppy(x0=4, y0=4, x1=28, y1=28):
    return [
        round_rect(x0, y0, x1, y1, 2.5, DARK_BLUE),
        round_rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, 1.5, BLUE),
        rect(x0 + 5, y0 + 1.5, x1 - 5, y0 + 9, STEEL),          # the metal shutter
        rect(x1 - 10, y0 + 3, x1 - 7.5, y0 + 7.5, DARK_BLUE),    # its window
        rect(x0 + 4, y0 + 13, x1 - 4, y1 - 1.5, PAPER),          # the label
        line(x0 + 7, y0 + 17, x1 - 7, y0 + 17, 1.2, LINE_GREY),
        line(x0 + 7, y0 + 20.5, x1 - 7, y0 + 20.5, 1.2, LINE_GREY),
    ]


def letter_a(x0, y0, x1, y1, width, colour):
    """A capital A of three strokes."""
    mid = (x0 + x1) / 2
    bar_y = y0 + (y1 - y0) * 0.62
    t = (bar_y - y0) / (y1 - y0)
    left_bar = x0 + (mid - x0) * (1 - t)
    right_bar = x1 - (x1 - mid) * (1 - t)
    return [line(x0, y1, mid, y0, width, colour), line(mid, y0, x1, y1, width, colour),
            line(left_bar, bar_y, right_bar, bar_y, width * 0.8, colour)]


def arrow_right(x0, y, x1, colour, width=3.0, head=5.0):
    return [line(x0, y, x1 - head + 1, y, width, colour),
            polygon([(x1 - head, y - head), (x1, y), (x1 - head, y + head)], colour)]


def pencil(colour=ORANGE):
    # A pencil lying from the lower left to the upper right of the lower-right quarter.
    return [line(17, 29, 29, 17, 4.6, INK), line(17.6, 28.4, 28.4, 17.6, 3.0, colour),
            polygon([(14.2, 31.2), (15.6, 26.0), (19.4, 29.8)], INK)]


# ---- the icons -----------------------------------------------------------------------------------------

def icon_save():
    return floppy()


def icon_save_as():
    return floppy(2, 2, 24, 24) + pencil()


def icon_print():
    return [
        *page(9, 2, 23, 14, fold=4, lines=False),                 # paper going in
        round_rect(3, 11, 29, 24, 2.5, INK),                      # the printer's body
        round_rect(4.5, 12.5, 27.5, 22.5, 1.5, STEEL),
        circle(24, 16, 1.4, GREEN),                               # power light
        rect(8, 19, 24, 21, INK),                                 # the paper slot
        *page(9, 20, 23, 30, fold=0, lines=False),                # the printed sheet
        line(12, 24, 20, 24, 1.2, LINE_GREY),
        line(12, 27, 18, 27, 1.2, LINE_GREY),
    ]


def icon_load_input_script():
    return [*page(10, 2, 28, 30), *arrow_right(2, 16, 18, GREEN, width=3.4, head=6)]


def icon_compare_output():
    return [*page(2, 4, 16, 28, fold=4, lines=False), *page(16, 4, 30, 28, fold=4, lines=False),
            line(5, 12, 13, 12, 1.6, GREEN), line(5, 16, 13, 16, 1.6, GREEN), line(5, 20, 13, 20, 1.6, GREEN),
            line(19, 12, 27, 12, 1.6, GREEN), line(19, 16, 27, 16, 1.6, RED), line(19, 20, 27, 20, 1.6, GREEN)]


def icon_quit():
    return [circle(16, 16, 13, rgb("#8e1f1c")), circle(16, 16, 11.5, RED),
            line(11, 11, 21, 21, 3.2, PAPER), line(21, 11, 11, 21, 3.2, PAPER)]


def icon_cut():
    return [line(9, 3, 21, 21, 2.6, STEEL), line(23, 3, 11, 21, 2.6, STEEL),
            line(9, 3, 21, 21, 1.0, PAPER_EDGE), line(23, 3, 11, 21, 1.0, PAPER_EDGE),
            circle(16, 12.5, 1.3, INK),                              # the pivot
            ring(9, 24.5, 4.2, 2.4, RED), ring(23, 24.5, 4.2, 2.4, RED)]


def icon_copy():
    return [*page(3, 2, 20, 23, fold=5), *page(12, 9, 29, 30, fold=5)]


def icon_paste():
    return [round_rect(4, 5, 26, 30, 2.5, BROWN), round_rect(5.5, 6.5, 24.5, 28.5, 1.5, rgb("#c28b52")),
            *page(13, 11, 29, 31, fold=5),
            round_rect(10, 2, 20, 8, 1.5, INK), rect(11.5, 3.5, 18.5, 6.5, STEEL)]


def icon_select_all():
    shapes = [rect(4, 4, 28, 28, rgb("#cfe0fa"))]
    # A dashed frame: short strokes along each side.
    for start in range(4, 28, 4):
        end = min(start + 2, 28)
        shapes += [line(start, 4, end, 4, 1.4, BLUE), line(start, 28, end, 28, 1.4, BLUE),
                   line(4, start, 4, end, 1.4, BLUE), line(28, start, 28, end, 1.4, BLUE)]
    shapes += [line(8, 10, 24, 10, 2.0, DARK_BLUE), line(8, 15, 22, 15, 2.0, DARK_BLUE),
               line(8, 20, 24, 20, 2.0, DARK_BLUE), line(8, 25, 18, 25, 2.0, DARK_BLUE)]
    return shapes


def icon_clear_console():
    # A console screen with text, and an eraser wiping across it.
    return [round_rect(2, 3, 28, 25, 2.5, INK), rect(4, 5, 26, 23, SCREEN),
            line(7, 9, 20, 9, 1.6, rgb("#d8d8d8")), line(7, 13, 17, 13, 1.6, rgb("#d8d8d8")),
            polygon([(13, 30), (21, 22), (31, 22), (31, 23), (23, 31), (13, 31)], INK),
            polygon([(14.5, 29.8), (21.5, 22.8), (29.8, 22.8), (22.8, 29.8)], PINK),
            polygon([(14.5, 29.8), (18.0, 26.3), (26.3, 26.3), (22.8, 29.8)], PAPER)]


def icon_font():
    return [*letter_a(3, 5, 19, 27, 3.2, INK), *letter_a(18, 14, 29, 27, 2.4, BLUE)]


def icon_background_color():
    # A framed swatch of colour with a paint brush across it.
    return [rect(3, 3, 25, 25, INK), rect(4.5, 4.5, 23.5, 23.5, YELLOW),
            rect(4.5, 14, 23.5, 23.5, ORANGE),
            line(16, 30, 27, 13, 3.0, BROWN), line(27, 13, 30, 8, 4.4, STEEL),
            polygon([(27.5, 9.5), (31, 4), (31.5, 1), (29, 3), (25.8, 8.2)], BLUE)]


def icon_text_color():
    return [*letter_a(6, 3, 26, 23, 3.4, INK), round_rect(3, 25, 29, 30, 1.5, RED)]


def icon_about():
    return [circle(16, 16, 13.5, DARK_BLUE), circle(16, 16, 12, BLUE),
            circle(16, 9.5, 2.2, PAPER), round_rect(13.8, 13.5, 18.2, 24.5, 1.2, PAPER),
            rect(12, 22.5, 20, 24.5, PAPER), rect(12, 13.5, 16, 15.5, PAPER)]


ICONS = {
    "save": icon_save,
    "save_as": icon_save_as,
    "print": icon_print,
    "load_input_script": icon_load_input_script,
    "compare_output": icon_compare_output,
    "quit": icon_quit,
    "cut": icon_cut,
    "copy": icon_copy,
    "paste": icon_paste,
    "select_all": icon_select_all,
    "clear_console": icon_clear_console,
    "font": icon_font,
    "background_color": icon_background_color,
    "text_color": icon_text_color,
    "about": icon_about,
}


# ---- rendering and PNG output --------------------------------------------------------------------------

def render(shapes):
    """RGBA rows: every sample takes the colour of the last shape covering it, then samples are averaged."""
    rows = []
    step = 1.0 / SAMPLES
    offsets = [(i + 0.5) * step for i in range(SAMPLES)]
    count = SAMPLES * SAMPLES
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            red = green = blue = alpha = 0
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    colour = None
                    for inside, shape_colour in reversed(shapes):
                        if inside(x, y):
                            colour = shape_colour
                            break
                    if colour is not None:
                        weight = colour[3]
                        red += colour[0] * weight
                        green += colour[1] * weight
                        blue += colour[2] * weight
                        alpha += weight
            if alpha == 0:
                row += bytes(4)
            else:
                # Straight (not premultiplied) colour, as PNG wants it.
                row += bytes((round(red / alpha), round(green / alpha), round(blue / alpha),
                              round(alpha / count)))
        rows.append(bytes(row))
    return rows


def png_bytes(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    raw = b"".join(b"\x00" + row for row in rows)                 # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(out_dir, exist_ok=True)
    names = sys.argv[1:] or sorted(ICONS)
    for name in names:
        path = os.path.join(out_dir, name + ".png")
        with open(path, "wb") as out:
            out.write(png_bytes(render(ICONS[name]())))
        print(path)


if __name__ == "__main__":
    main()
