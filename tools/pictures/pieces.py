"""Pixel-exact pieces that the scene assembles: button and tab caps and strips, shadow strips.

Written pixel by pixel so that caps, strips and the flat fill between them meet without a step.
"""

import struct
import zlib

from kit import _prepare, register


def write_png(resource, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(int(round(max(0, min(255, v)))) for v in pixel(x, y))
    path = _prepare(resource)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
    register(resource, w, h)


def hex_rgb(s):
    s = s.lstrip("#")
    return tuple(int(s[i : i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def coverage(inside, x, y, n=4):
    """Share of pixel (x, y) inside a shape, by n x n supersampling."""
    hit = 0
    for i in range(n):
        for j in range(n):
            if inside(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hit += 1
    return hit / (n * n)


def rounded_inside(w, h, r, top=True, bottom=True):
    def inside(px, py):
        cx = min(max(px, r), w - r)
        if top and py < r:
            cy = r
        elif bottom and py > h - r:
            cy = h - r
        else:
            return 0 <= px <= w and 0 <= py <= h
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r

    return inside


# BlueButton: 30 high. Rows 0..4 are the top strip, 25..29 the bottom strip, the
# middle is the flat "#33a1ce" that the button fills in itself.
BODY = hex_rgb("#33a1ce")
BUTTON_TOP = [hex_rgb(c) for c in ("#1f7ea8", "#7fcdec", "#62bfe4", "#4cb2dc", "#3ea8d4")]
BUTTON_BOTTOM = [hex_rgb(c) for c in ("#309ac6", "#2c91bc", "#2786b0", "#1f77a0", "#176688")]
BUTTON_EDGE = hex_rgb("#1b6f96")


def button_column(y):
    if y < 5:
        return BUTTON_TOP[y]
    if y >= 25:
        return BUTTON_BOTTOM[y - 25]
    return BODY


def blue_button():
    w, h, r = 6, 30, 4.5

    def cap(left):
        # A cap is the left (or mirrored right) 6 pixels of a wider rounded body.
        inside = rounded_inside(12, h, r)

        def pixel(x, y):
            bx = x if left else 6 + x
            a = coverage(inside, bx, y)
            base = button_column(y)
            edge_dist = x if left else 5 - x
            if edge_dist == 0 and 0 < y < h - 1:
                base = mix(base, BUTTON_EDGE, 0.55)
            return (*base, 255 * a)

        return pixel

    write_png("/img/bluebutton-left.png", w, h, cap(True))
    write_png("/img/bluebutton-right.png", w, h, cap(False))
    write_png("/img/bluebutton-top.png", 2, 5, lambda x, y: (*BUTTON_TOP[y], 255))
    # Tiled into a 5-pixel strip: the sixth row only shows if the strip is ever taller.
    write_png("/img/bluebutton-bottom.png", 6, 6,
              lambda x, y: (*BUTTON_BOTTOM[min(y, 4)], 255))


# Tabs: 40 high with rounded top corners; the top 5 pixels are the tiled strip.
TAB_STYLES = {
    "bluetab": ("#33a1ce", ("#1f7ea8", "#7fcdec", "#62bfe4", "#4cb2dc", "#3ea8d4"), "#1b6f96"),
    "graytab": ("#4a4747", ("#2e2c2c", "#7a7676", "#676363", "#585555", "#4f4c4c"), "#2e2c2c"),
}


def tabs():
    h, r = 40, 5
    for name, (fill, top, edge) in TAB_STYLES.items():
        fill, edge = hex_rgb(fill), hex_rgb(edge)
        top = [hex_rgb(c) for c in top]
        inside = rounded_inside(12, h + r, r, top=True, bottom=False)

        def colour(y, fill=fill, top=top):
            return top[y] if y < 5 else fill

        def cap(left, inside=inside, colour=colour, edge=edge):
            def pixel(x, y):
                bx = x if left else 6 + x
                a = coverage(inside, bx, y)
                base = colour(y)
                if (x if left else 5 - x) == 0 and y > 0:
                    base = mix(base, edge, 0.6)
                return (*base, 255 * a)

            return pixel

        write_png(f"/img/{name}-left.png", 6, h, cap(True))
        write_png(f"/img/{name}-right.png", 6, h, cap(False))
        write_png(f"/img/{name}-top.png", 2, 5, lambda x, y, top=top: (*top[y], 255))


def shadows():
    # Under the menu bar and the export drop-down: a soft drop shadow.
    alphas = (0.55, 0.32, 0.16, 0.06)
    write_png("/img/menu-groundfooter.png", 8, 4, lambda x, y: (0, 0, 0, 255 * alphas[y]))

    # Model menu: the bottom edge below the last item, coral at rest, blue when selected.
    def footer(edge):
        rows = ((*edge, 235), (60, 20, 15, 80), (60, 20, 15, 30))
        return lambda x, y: rows[y]

    write_png("/img/tmenu/footer.png", 8, 3, footer(hex_rgb("#c9503f")))
    rows_s = ((*hex_rgb("#2f7fb0"), 245), (10, 40, 70, 90), (10, 40, 70, 32))
    write_png("/img/tmenu/footer-s.png", 8, 3, lambda x, y: rows_s[y])

    # Separator between model menu items: an engraved line fading out at both ends.
    def delim(x, y):
        t = abs((x + 0.5) - 37.5) / 37.5
        fade = max(0.0, 1 - t ** 3)
        if y == 0:
            return (120, 30, 22, 110 * fade)
        if y == 1:
            return (255, 255, 255, 150 * fade)
        return (255, 255, 255, 40 * fade)

    write_png("/img/tmenu/delim.png", 75, 3, delim)


def all_pieces():
    blue_button()
    tabs()
    shadows()
