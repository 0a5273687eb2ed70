"""Menu bar icons, currency signs, export targets, window buttons, small arrows and the check mark."""

import math

from kit import render_svg

AMBER = "#fead3e"
CORAL = "#f77272"
BLACK = "#000000"
RED = "#e8231b"  # the current currency on the amber and coral icons
DARK_RED = "#6e1410"  # the current currency on the disabled icon

STATES = (("", AMBER), ("-s", CORAL), ("-d", BLACK))

STROKE = 2


def _stroke(colour, width=STROKE):
    return (
        f'fill="none" stroke="{colour}" stroke-width="{width}" '
        'stroke-linecap="round" stroke-linejoin="round"'
    )


def _path(d, colour, width=STROKE):
    return f'<path d="{d}" {_stroke(colour, width)}/>'


# Menu drawings, each on a 32 x 26 grid; c is the line colour.


def icon_new(c):
    folder = "M4,22 V5 H12 L14.5,8 H28 V22 Z"
    plus = "M16,11.5 V18.5 M12.5,15 H19.5"
    return _path(folder, c) + _path(plus, c)


def _tray(c):
    return _path("M4,14 V22 H28 V14", c) + _path("M9,18 H23", c, 1.5)


def icon_open(c):
    arrow = "M16,3 V14.5 M11,10 L16,15 L21,10"
    return _tray(c) + _path(arrow, c)


def icon_export(c):
    arrow = "M16,15 V3.5 M11,8 L16,3 L21,8"
    return _tray(c) + _path(arrow, c)


def icon_save(c):
    body = "M6,3 H23 L27,7 V23 H6 Z"
    shutter = "M10,3 V9.5 H21 V3"
    slot = "M17.5,5 V7.5"
    label = "M10,23 V15 H23 V23"
    lines = "M13,18 H20 M13,20.5 H20"
    return (
        _path(body, c) + _path(shutter, c) + _path(slot, c) + _path(label, c)
        + _path(lines, c, 1.2)
    )


def icon_print(c):
    top = "M9,9 V3 H23 V9"
    body = "M8,19 H5 Q4,19 4,18 V10 Q4,9 5,9 H27 Q28,9 28,10 V18 Q28,19 27,19 H24"
    sheet = "M9,15 H23 V24 H9 Z"
    lines = "M12,18.5 H20 M12,21 H18"
    lamp = '<circle cx="24.5" cy="12.3" r="1.2" fill="{}"/>'.format(c)
    return (
        _path(top, c) + _path(body, c) + _path(sheet, c) + _path(lines, c, 1.2) + lamp
    )


def gear_path(cx, cy, r_out, r_in, teeth):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for da, r in ((-0.30, r_in), (-0.17, r_out), (0.17, r_out), (0.30, r_in)):
            ang = a + da * step * 1.6
            pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " Z"
    return d


def icon_addons(c, cx=16, cy=13):
    gear = gear_path(cx, cy, 10.5, 7.6, 8)
    return _path(gear, c) + f'<circle cx="{cx}" cy="{cy}" r="3.4" {_stroke(c)}/>'


def icon_help(c):
    mark = "M12.3,10.2 C12.3,6.6 19.7,6.6 19.7,10.2 C19.7,13.2 16,13.2 16,16.3"
    return (
        f'<circle cx="16" cy="13" r="11" {_stroke(c)}/>'
        + _path(mark, c, 2.2)
        + f'<circle cx="16" cy="19.6" r="1.45" fill="{c}"/>'
    )


MENU = {
    "new": icon_new,
    "open": icon_open,
    "save": icon_save,
    "export": icon_export,
    "print": icon_print,
    "addons": icon_addons,
    "help": icon_help,
}


def menu_icons():
    for name, draw in MENU.items():
        for suffix, colour in STATES:
            w, h = 32, 26
            body = draw(colour)
            if name == "print" and suffix == "":
                w, h = 30, 29
                body = f'<g transform="translate(-1,2)">{body}</g>'
            if name == "addons" and suffix in ("-s", "-d"):
                # Square, so that the spinning gear keeps its centre.
                w, h = 25, 25
                body = icon_addons(colour, 12.5, 12.5)
            render_svg(f"/img/menu/{name}{suffix}.png", w, h, body)


# Currency: euro sign, slash, rouble sign on 43 x 21.


def euro(c):
    r = 7.2
    cx, cy = 12, 10.5
    a0, a1 = math.radians(-48), math.radians(48)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    arc = f"M{x0:.2f},{y0:.2f} A{r},{r} 0 1 0 {x1:.2f},{y1:.2f}"
    bars = "M3,8.8 H12.5 M3,12.4 H11.5"
    return _path(arc, c) + _path(bars, c, 1.8)


def slash(c):
    return _path("M24.5,2.5 L18.5,18.5", c)


def rouble(c):
    bowl = "M31,18.5 V3.3 H35.8 A3.9,3.9 0 0 1 35.8,11.1 H28.6"
    bar = "M28.6,14.6 H36.2"
    return _path(bowl, c) + _path(bar, c, 1.8)


def currency_icons():
    for variant in ("", "_r", "_e"):
        for suffix, colour in STATES:
            mark = DARK_RED if suffix == "-d" else RED
            e = mark if variant == "_e" else colour
            r = mark if variant == "_r" else colour
            body = euro(e) + slash(colour) + rouble(r)
            render_svg(f"/img/menu/currency{variant}{suffix}.png", 43, 21, body)


# Export targets: application tiles, drawn alike.


def _tile(x, y, w, h, top, bottom, gid):
    defs = (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        "</linearGradient>"
    )
    rect = (
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="url(#{gid})" '
        'stroke="#ffffff" stroke-opacity="0.9" stroke-width="1.5"/>'
    )
    return defs, rect


def export_icons():
    defs, tile = _tile(2.75, 2.75, 26.5, 25.5, "#2f9a5c", "#1a6b3c", "gx")
    x = "M10,9.5 L22,21.5 M22,9.5 L10,21.5"
    render_svg("/img/menu/excel.png", 32, 31,
               tile + f'<path d="{x}" fill="none" stroke="#ffffff" stroke-width="3.2" '
               'stroke-linecap="round"/>', defs)

    defs, tile = _tile(2.75, 2.25, 26.5, 25.5, "#3d78c9", "#234f91", "gw")
    w = "M8,9 L11.5,21.5 L16,12 L20.5,21.5 L24,9"
    render_svg("/img/menu/word.png", 32, 30,
               tile + f'<path d="{w}" fill="none" stroke="#ffffff" stroke-width="2.6" '
               'stroke-linecap="round" stroke-linejoin="round"/>', defs)

    # A sheet with a folded corner and a green table on it.
    sheet = "M7.75,2.75 H24.5 L31.25,9.5 V35.25 H7.75 Z"
    fold = "M24.5,2.75 V9.5 H31.25"
    grid = []
    gx0, gy0, cw, ch = 11.5, 14.5, 5, 4
    for i in range(5):
        grid.append(f"M{gx0},{gy0 + i * ch} H{gx0 + 3 * cw}")
    for j in range(4):
        grid.append(f"M{gx0 + j * cw},{gy0} V{gy0 + 4 * ch}")
    body = (
        f'<path d="{sheet}" fill="#ffffff" stroke="#cfd3d6" stroke-width="1.5" stroke-linejoin="round"/>'
        f'<path d="{fold}" fill="#e4e7ea" stroke="#cfd3d6" stroke-width="1.5" stroke-linejoin="round"/>'
        f'<rect x="{gx0}" y="{gy0}" width="{3 * cw}" height="{ch}" fill="#27a343"/>'
        f'<path d="{" ".join(grid)}" stroke="#27a343" stroke-width="1.2" fill="none"/>'
    )
    render_svg("/img/menu/oo-calc.png", 38, 38, body)


# Window buttons on the dark menu bar.

WINDOW_LINE = "#d8d8d8"


def window_buttons():
    frame = (
        f'<rect x="1" y="1" width="16" height="16" rx="3" fill="#ffffff" fill-opacity="0.06" '
        f'stroke="{WINDOW_LINE}" stroke-opacity="0.55" stroke-width="1"/>'
    )
    symbols = {
        "min": _path("M5.5,12.5 H12.5", WINDOW_LINE),
        "max": f'<rect x="5" y="5" width="8" height="8" {_stroke(WINDOW_LINE, 1.6)}/>'
        + _path("M5,5.8 H13", WINDOW_LINE, 1.6),
        "norm": _path("M7.5,5 H13 V10.5", WINDOW_LINE, 1.4)
        + f'<rect x="5" y="7.5" width="5.5" height="5.5" {_stroke(WINDOW_LINE, 1.4)}/>',
        "close": _path("M6,6 L12,12 M12,6 L6,12", WINDOW_LINE),
        # a pencil: the project's details
        "properties": _path("M5,13 L5.6,10.6 L11.2,5 L13,6.8 L7.4,12.4 Z M10,6.2 L11.8,8",
                            WINDOW_LINE, 1.3),
    }
    for name, symbol in symbols.items():
        render_svg(f"/img/windowmenu-button-{name}.png", 18, 18, frame + symbol)


def arrows():
    chevron = "M1.5,1.5 L6,5.6 L10.5,1.5"
    render_svg("/img/arrow-down.png", 12, 7, _path(chevron, "#4a4747", 2))
    render_svg("/img/scroll-down.png", 12, 7, _path(chevron, "#ffffff", 2))
    render_svg("/img/scroll-up.png", 12, 7,
               _path("M1.5,5.5 L6,1.4 L10.5,5.5", "#ffffff", 2))
    render_svg("/img/tmenu/arrow.png", 7, 12,
               _path("M1.5,1.5 L5.6,6 L1.5,10.5", "#ffffff", 2))


def check():
    mark = "M4.5,12.5 L10,18.5 L20.5,5"
    render_svg("/img/check.png", 24, 24,
               f'<path d="{mark}" {_stroke("#ffffff", 5.5)} stroke-opacity="0.7"/>'
               + _path(mark, "#3e4045", 3.2))


def all_icons():
    menu_icons()
    currency_icons()
    export_icons()
    window_buttons()
    arrows()
    check()
