"""Accessory pictures: valves, connection kits and decorative pipe sets on a transparent ground.

Each picture fills the accessories panel's picture cell (150 x 120). Items of one family share a
drawing and differ by finish; families differ by body (angle or straight), top (hand wheel,
lockshield cap, cross handle, fluted knob) and, for kits, by showing the valve with its lockshield.
"""

from kit import render_svg

W, H = 150, 120
LINE = 0.9

# Finish: dark, mid, light, outline.
FINISHES = {
    "darkbronze": ("#2e1e10", "#5e4026", "#a88050", "#24170c"),
    "bronze": ("#5a3b1c", "#9c6a35", "#e2b77c", "#4a3016"),
    "white": ("#bcb7ad", "#eeebe4", "#ffffff", "#8f8a80"),
    "anthracite": ("#1c1e21", "#3f4349", "#8c929a", "#141518"),
    "gold": ("#5c4420", "#a5813f", "#ecd08e", "#4a361a"),
    "castiron": ("#1f1f1f", "#474747", "#8e8e8e", "#171717"),
}


def gradients(f):
    dark, mid, light, _ = FINISHES[f]
    stops = (
        f'<stop offset="0" stop-color="{dark}"/><stop offset="0.28" stop-color="{light}"/>'
        f'<stop offset="0.55" stop-color="{mid}"/><stop offset="1" stop-color="{dark}"/>'
    )
    return (
        f'<linearGradient id="{f}V" x1="0" y1="0" x2="1" y2="0">{stops}</linearGradient>'
        f'<linearGradient id="{f}H" x1="0" y1="0" x2="0" y2="1">{stops}</linearGradient>'
        f'<radialGradient id="{f}R" cx="0.38" cy="0.32" r="0.75">'
        f'<stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{mid}"/>'
        f'<stop offset="1" stop-color="{dark}"/></radialGradient>'
        # Mirror images of the side-lit gradients, for parts drawn flipped.
        f'<linearGradient id="{f}Vm" x1="1" y1="0" x2="0" y2="0">{stops}</linearGradient>'
        f'<radialGradient id="{f}Rm" cx="0.62" cy="0.32" r="0.75">'
        f'<stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{mid}"/>'
        f'<stop offset="1" stop-color="{dark}"/></radialGradient>'
    )


class Pen:
    """Draws the parts of one item in one finish."""

    def __init__(self, finish):
        self.f = finish
        self.line = FINISHES[finish][3]
        self.light = FINISHES[finish][2]

    def _s(self):
        return f'stroke="{self.line}" stroke-width="{LINE}"'

    def _marks(self, d, opacity, width):
        """Thin lines in the outline colour over a part: threads, nut edges, grooves."""
        return f'<path d="{d}" stroke="{self.line}" stroke-opacity="{opacity}" stroke-width="{width}"/>'

    def _rect(self, x, y, w, h, gradient, rx=None):
        """A part's rectangle, outlined and shaded by one of the finish's gradients."""
        corners = "" if rx is None else f' rx="{rx}"'
        return (
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}"{corners} '
            f'fill="url(#{self.f}{gradient})" {self._s()}/>'
        )

    def hpipe(self, x0, x1, yc, r):
        return self._rect(x0, yc - r, x1 - x0, 2 * r, "H")

    def vpipe(self, xc, y0, y1, r):
        return self._rect(xc - r, y0, 2 * r, y1 - y0, "V")

    def thread_h(self, x0, x1, yc, r, step=2.4):
        lines = " ".join(f"M{x:.1f},{yc - r + 0.8} V{yc + r - 0.8}" for x in frange(x0 + 1.5, x1 - 1, step))
        return self.hpipe(x0, x1, yc, r) + self._marks(lines, 0.45, 0.6)

    def thread_v(self, xc, y0, y1, r, step=2.4):
        lines = " ".join(f"M{xc - r + 0.8},{y:.1f} H{xc + r - 0.8}" for y in frange(y0 + 1.5, y1 - 1, step))
        return self.vpipe(xc, y0, y1, r) + self._marks(lines, 0.45, 0.6)

    def nut_h(self, x0, x1, yc, h):
        """Hexagon nut on a horizontal pipe: three faces seen from the side."""
        y0, y1 = yc - h / 2, yc + h / 2
        q = h / 4
        return (
            self._rect(x0, y0, x1 - x0, h, "H", 1)
            + self._marks(f"M{x0 + 0.5},{y0 + q} H{x1 - 0.5} M{x0 + 0.5},{y1 - q} H{x1 - 0.5}", 0.55, 0.7)
        )

    def nut_v(self, xc, y0, y1, w):
        x0, x1 = xc - w / 2, xc + w / 2
        q = w / 4
        return (
            self._rect(x0, y0, w, y1 - y0, "V", 1)
            + self._marks(f"M{x0 + q},{y0 + 0.5} V{y1 - 0.5} M{x1 - q},{y0 + 0.5} V{y1 - 0.5}", 0.55, 0.7)
        )

    def body(self, cx, cy, w, h, rx):
        return self._rect(cx - w / 2, cy - h / 2, w, h, "R", rx)

    def ball(self, cx, cy, r):
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{self.f}R)" {self._s()}/>'

    def band(self, cx, cy, w, h):
        return self._rect(cx - w / 2, cy - h / 2, w, h, "V", h / 2)

    # Tops of the valves.

    def wheel(self, cx, top):
        """Modern hand wheel: a knurled flat cylinder on a short stem."""
        out = self.vpipe(cx, top + 11, top + 22, 3.2)
        out += self._rect(cx - 22, top, 44, 12, "V", 4)
        grooves = " ".join(f"M{x:.1f},{top + 2.2} V{top + 9.8}" for x in frange(cx - 18, cx + 18.5, 4))
        out += self._marks(grooves, 0.5, 0.8)
        out += f'<path d="M{cx - 19},{top + 0.9} H{cx + 19}" stroke="{self.light}" stroke-opacity="0.8" stroke-width="0.8"/>'
        return out

    def cap(self, cx, top):
        """Lockshield: a plain domed cap, set with a key, no handle."""
        out = (
            f'<path d="M{cx - 9},{top + 20} V{top + 7} Q{cx - 9},{top} {cx},{top} Q{cx + 9},{top} {cx + 9},{top + 7} '
            f'V{top + 20} Z" fill="url(#{self.f}V)" {self._s()}/>'
        )
        out += self._marks(f"M{cx - 9},{top + 14} H{cx + 9}", 0.6, 0.8)
        return out

    def cross(self, cx, top):
        """Retro four-spoke handle with ball ends, seen from the side."""
        y = top + 8
        out = self.vpipe(cx, y, top + 22, 3)
        out += self.hpipe(cx - 24, cx + 24, y, 2.6)
        out += self.ball(cx - 25, y, 5) + self.ball(cx + 25, y, 5)
        out += self.ball(cx, y, 7.5) + self.ball(cx, y - 0.5, 3.2)
        return out

    def knob(self, cx, top):
        """Retro fluted knob with a domed button."""
        out = self.vpipe(cx, top + 18, top + 24, 3.4)
        out += (
            f'<path d="M{cx - 11},{top + 19} V{top + 7} Q{cx - 11},{top + 3} {cx - 7},{top + 3} H{cx + 7} '
            f'Q{cx + 11},{top + 3} {cx + 11},{top + 7} V{top + 19} Z" fill="url(#{self.f}V)" {self._s()}/>'
        )
        flutes = " ".join(f"M{x:.1f},{top + 6} V{top + 17}" for x in frange(cx - 7.5, cx + 8, 3))
        out += self._marks(flutes, 0.5, 0.8)
        out += self.ball(cx, top + 1.5, 3.6)
        return out


def frange(a, b, step):
    x = a
    while x <= b + 1e-9:
        yield x
        x += step


def valve(pen, angle, top, retro):
    """One valve in the 150 x 120 frame; top is one of "wheel", "cap", "cross", "knob"."""
    bx, by = (60, 64) if angle else (72, 66)
    out = ""
    # Outlet to the radiator: pipe, union nut, threaded tail.
    out += pen.hpipe(bx + 10, bx + 44, by, 7)
    out += pen.nut_h(bx + 38, bx + 56, by, 24)
    out += pen.thread_h(bx + 56, bx + 76, by, 6.2)
    if angle:
        # Inlet from below.
        out += pen.vpipe(bx, by + 10, by + 34, 7)
        out += pen.nut_v(bx, by + 30, by + 44, 22)
        out += pen.thread_v(bx, by + 44, by + 54, 6)
    else:
        out += pen.hpipe(bx - 44, bx - 10, by, 7)
        out += pen.nut_h(bx - 58, bx - 40, by, 22)
        out += pen.thread_h(bx - 68, bx - 58, by, 6)
    if retro:
        out += pen.body(bx, by, 36, 32, 15)
        out += pen.band(bx, by - 15, 26, 5)
        out += pen.vpipe(bx, by - 30, by - 17, 6.5)
        out += pen.band(bx, by - 29, 18, 4)
    else:
        out += pen.body(bx, by, 34, 28, 9)
        out += pen.nut_v(bx, by - 26, by - 13, 22)
    join = by - 30 if retro else by - 26
    top_y = join - {"wheel": 22, "cap": 20, "cross": 22, "knob": 24}[top]
    out += {"wheel": pen.wheel, "cap": pen.cap, "cross": pen.cross, "knob": pen.knob}[top](bx, top_y)
    return out


def mirrored(pen, svg):
    """Flips a drawing of the 150-wide frame left to right, keeping the light from the left."""
    return svg.replace(f"url(#{pen.f}V)", f"url(#{pen.f}Vm)").replace(
        f"url(#{pen.f}R)", f"url(#{pen.f}Rm)"
    )


def place(svg, tx, ty, s, flip=False):
    if flip:
        return f'<g transform="translate({tx + 150 * s:.2f},{ty}) scale({-s},{s})">{svg}</g>'
    return f'<g transform="translate({tx},{ty}) scale({s})">{svg}</g>'


def kit(pen, angle, valve_top, retro):
    """A connection kit: the valve with its lockshield."""
    v = valve(pen, angle, valve_top, retro)
    ls = valve(pen, angle, "cap", retro)
    if angle:
        # Side by side, tails pointing outwards as on the two ends of a radiator.
        return place(mirrored(pen, v), -9.5, 14, 0.75, flip=True) + place(ls, 47, 14, 0.75)
    # Straight ones are long: one above the other, staggered.
    return place(v, -1, 2, 0.66) + place(ls, 51, 56, 0.66)


def pipe_set(pen, ornate):
    """Two decorative tubes with floor rosettes and union nuts."""
    out = ""
    for cx in (52, 98):
        out += pen.vpipe(cx, 16, 100, 6)
        out += pen.nut_v(cx, 6, 18, 20)
        out += pen.thread_v(cx, 1, 6, 5)
        if ornate:
            for cy in (40, 72):
                out += pen.band(cx, cy, 18, 6) + pen.band(cx, cy, 13, 3)
            out += (
                f'<path d="M{cx - 20},{112} Q{cx - 19},{103} {cx - 8},{101} H{cx + 8} '
                f'Q{cx + 19},{103} {cx + 20},{112} Z" fill="url(#{pen.f}V)" stroke="{pen.line}" stroke-width="{LINE}"/>'
            )
            out += (
                f'<path d="M{cx - 12},{101} Q{cx - 11},{95} {cx - 6},{94} H{cx + 6} Q{cx + 11},{95} {cx + 12},{101} Z" '
                f'fill="url(#{pen.f}V)" stroke="{pen.line}" stroke-width="{LINE}"/>'
            )
            flutes = " ".join(f"M{cx + d * 0.5},{102} L{cx + d},{111}" for d in (-15, -9, -3, 3, 9, 15))
            out += f'<path d="{flutes}" stroke="{pen.line}" stroke-opacity="0.45" stroke-width="0.7"/>'
        else:
            out += (
                f'<path d="M{cx - 18},{112} Q{cx - 17},{100} {cx},{99} Q{cx + 17},{100} {cx + 18},{112} Z" '
                f'fill="url(#{pen.f}V)" stroke="{pen.line}" stroke-width="{LINE}"/>'
            )
        out += f'<path d="M{cx - 21},{112.5} H{cx + 21}" stroke="{pen.line}" stroke-width="{LINE}"/>'
    return out


FINISH_BY_COLOUR = {
    "темная бронза": "darkbronze",
    "бронза": "bronze",
    "белый RAL9010": "white",
    "белый": "white",
    "антрацит": "anthracite",
    "RAL 1036": "gold",
    "золотой RAL1036": "gold",
    "чугун": "castiron",
}

# Article, colour, drawing.
CATALOGUE = [
    ("0320-1057S000", "темная бронза", ("kit", False, "cross", True)),
    ("0320-1057Z000", "темная бронза", ("kit", True, "cross", True)),
    ("0320-1056S000", "темная бронза", ("kit", False, "knob", True)),
    ("0320-1056Z000", "темная бронза", ("kit", True, "knob", True)),
    ("0320-2000V00A", "белый RAL9010", ("kit", True, "wheel", False)),
    ("0320-2000V00P", "антрацит", ("kit", True, "wheel", False)),
    ("0320-2000Z000", "бронза", ("kit", True, "wheel", False)),
    ("0323-2000V00A", "белый RAL9010", ("valve", True, "cap", False)),
    ("0323-2000V00P", "антрацит", ("valve", True, "cap", False)),
    ("0323-2000V00R", "RAL 1036", ("valve", True, "cap", False)),
    ("0323-2000Z000", "бронза", ("valve", True, "cap", False)),
    ("0325-2000V00A", "белый RAL9010", ("valve", True, "wheel", False)),
    ("0325-2000V00P", "чугун", ("valve", True, "wheel", False)),
    ("0325-2000V00R", "золотой RAL1036", ("valve", True, "wheel", False)),
    ("0325-2000Z000", "бронза", ("valve", True, "wheel", False)),
    ("0337-1500VC0A", "белый", ("valve", True, "cross", True)),
    ("0337-1500Z000", "бронза", ("valve", True, "cross", True)),
    ("0338-1500VC0A", "белый", ("valve", False, "cross", True)),
    ("0338-1500Z000", "бронза", ("valve", False, "cross", True)),
    ("0341-1500VC0A", "белый", ("valve", True, "knob", True)),
    ("0341-1500Z000", "бронза", ("valve", True, "knob", True)),
    ("0342-1500VC0A", "белый", ("valve", False, "knob", True)),
    ("0342-1500Z000", "бронза", ("valve", False, "knob", True)),
    ("0491-1500V16A", "белый", ("pipes", False)),
    ("0491-1500Z160", "бронза", ("pipes", False)),
    ("0497-1500V16A", "белый", ("pipes", True)),
    ("0497-1500Z160", "бронза", ("pipes", True)),
]


def drawing(finish, spec):
    pen = Pen(finish)
    kind = spec[0]
    if kind == "kit":
        return kit(pen, *spec[1:])
    if kind == "valve":
        return valve(pen, *spec[1:])
    return pipe_set(pen, spec[1])


def all_addons():
    for art, colour, spec in CATALOGUE:
        finish = FINISH_BY_COLOUR[colour]
        render_svg(f"/addons/{art}.png", W, H, drawing(finish, spec), gradients(finish))
