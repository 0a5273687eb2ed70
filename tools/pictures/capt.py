"""Start picture: four white cast-iron radiators on a watercolour splash under the program's heading."""

from kit import render_svg
from logo import flourish

W, H = 736, 616
HEADING_BLUE = "#1f5d9c"
OUTLINE = "#8a857c"
RELIEF = "#a7a298"

DEFS = (
    # Cylindrical shading of a white casting, lit from the upper left.
    '<linearGradient id="sec" x1="0" y1="0" x2="1" y2="0">'
    '<stop offset="0" stop-color="#cfcbc3"/><stop offset="0.3" stop-color="#ffffff"/>'
    '<stop offset="0.62" stop-color="#f1efea"/><stop offset="1" stop-color="#b3aea5"/></linearGradient>'
    '<linearGradient id="hub" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#c9c5bd"/><stop offset="0.5" stop-color="#eeebe5"/>'
    '<stop offset="1" stop-color="#a9a49b"/></linearGradient>'
    '<linearGradient id="panel" x1="0" y1="0" x2="1" y2="0">'
    '<stop offset="0" stop-color="#bfbab1"/><stop offset="0.45" stop-color="#f6f4f0"/>'
    '<stop offset="1" stop-color="#d6d2ca"/></linearGradient>'
    '<filter id="soft" x="-20%" y="-50%" width="140%" height="200%"><feGaussianBlur stdDeviation="6"/></filter>'
    # Watercolour: ragged edges, pigment pooling at the rim, granulated wash.
    '<filter id="wash" x="-10%" y="-10%" width="120%" height="120%">'
    '<feTurbulence type="fractalNoise" baseFrequency="0.011" numOctaves="4" seed="8" result="n"/>'
    '<feDisplacementMap in="SourceGraphic" in2="n" scale="70" xChannelSelector="R" yChannelSelector="G" result="d"/>'
    '<feGaussianBlur in="d" stdDeviation="1.2" result="b"/>'
    '<feTurbulence type="fractalNoise" baseFrequency="0.35" numOctaves="2" seed="2" result="g"/>'
    '<feColorMatrix in="g" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 -0.9 1.25" result="ga"/>'
    '<feComposite in="b" in2="ga" operator="in"/></filter>'
    '<filter id="rim" x="-10%" y="-10%" width="120%" height="120%">'
    '<feTurbulence type="fractalNoise" baseFrequency="0.011" numOctaves="4" seed="8" result="n"/>'
    '<feDisplacementMap in="SourceGraphic" in2="n" scale="70" xChannelSelector="R" yChannelSelector="G" result="d"/>'
    '<feGaussianBlur in="d" stdDeviation="2"/></filter>'
)


def splash():
    blobs = [
        ("#7fb8e0", 0.62, 368, 425, 345, 160),
        ("#a9d2ec", 0.70, 230, 385, 200, 125),
        ("#94c6e8", 0.62, 520, 445, 205, 130),
        ("#6aa9d6", 0.40, 470, 355, 130, 85),
        ("#c3e0f2", 0.75, 380, 330, 230, 95),
        ("#5f9fcf", 0.30, 180, 470, 110, 60),
    ]
    fill = "".join(
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{c}" fill-opacity="{o}"/>'
        for c, o, cx, cy, rx, ry in blobs
    )
    rim = "".join(
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="none" stroke="#5e9fcc" '
        f'stroke-opacity="0.22" stroke-width="4"/>'
        for c, o, cx, cy, rx, ry in blobs[:3]
    )
    drops = "".join(
        f'<circle cx="{x}" cy="{y}" r="{r}" fill="#8ec3e6" fill-opacity="0.5"/>'
        for x, y, r in ((88, 330, 7), (660, 505, 9), (640, 300, 5), (120, 540, 5), (705, 420, 4))
    )
    return f'<g filter="url(#wash)">{fill}{drops}</g><g filter="url(#rim)">{rim}</g>'


def section(x, top, w, bottom, style):
    """One column of a radiator, x..x+w, top..bottom (bottom of the casting, above the feet)."""
    cx = x + w / 2
    if style == "arch":
        crown = f"Q{x},{top} {cx},{top} Q{x + w},{top} {x + w},{top + 10}"
        start = top + 10
    elif style == "gothic":
        crown = f"Q{x + 1},{top + 6} {cx},{top} Q{x + w - 1},{top + 6} {x + w},{top + 14}"
        start = top + 14
    else:  # "flat": square shoulders with a rolled edge
        crown = f"Q{x},{top} {x + 4},{top} H{x + w - 4} Q{x + w},{top} {x + w},{top + 4}"
        start = top + 4
    d = (
        f"M{x},{bottom - 6} V{start} {crown} V{bottom - 6} "
        f"Q{x + w},{bottom} {cx},{bottom} Q{x},{bottom} {x},{bottom - 6} Z"
    )
    out = f'<path d="{d}" fill="url(#sec)" stroke="{OUTLINE}" stroke-width="0.9"/>'
    # Recessed panel with a cast ornament at its head.
    px0, px1 = x + w * 0.24, x + w * 0.76
    ptop, pbot = top + 34, bottom - 22
    pr = (px1 - px0) / 2
    out += (
        f'<path d="M{px0},{pbot - pr} V{ptop + pr} A{pr},{pr} 0 0 1 {px1},{ptop + pr} '
        f'V{pbot - pr} A{pr},{pr} 0 0 1 {px0},{pbot - pr} Z" fill="url(#panel)" '
        f'stroke="{RELIEF}" stroke-width="0.7"/>'
    )
    my = top + 21
    if style == "arch":
        out += (
            f'<circle cx="{cx}" cy="{my}" r="{w * 0.2:.2f}" fill="none" stroke="{RELIEF}" stroke-width="0.8"/>'
            f'<circle cx="{cx}" cy="{my}" r="{w * 0.07:.2f}" fill="{RELIEF}"/>'
        )
    elif style == "gothic":
        lw = w * 0.18
        out += (
            f'<path d="M{cx},{my - 8} Q{cx + lw},{my} {cx},{my + 8} Q{cx - lw},{my} {cx},{my - 8} Z" '
            f'fill="none" stroke="{RELIEF}" stroke-width="0.8"/>'
        )
    else:
        # A small cast shell: a fan of ribs over a base line.
        sr = w * 0.26
        ribs = " ".join(
            f"M{cx},{my + 3} L{cx + sr * c:.2f},{my + 3 - sr * s:.2f}"
            for c, s in ((-0.94, 0.34), (-0.5, 0.87), (0, 1), (0.5, 0.87), (0.94, 0.34))
        )
        out += (
            f'<path d="M{cx - sr},{my + 3} A{sr},{sr} 0 0 1 {cx + sr},{my + 3} Z" fill="none" '
            f'stroke="{RELIEF}" stroke-width="0.8"/>'
            f'<path d="{ribs}" stroke="{RELIEF}" stroke-width="0.6"/>'
        )
    return out


def foot(x, y0, y1, w):
    """A small cabriole foot under a section, from the casting (y0) to the floor (y1)."""
    cx = x + w / 2
    hw = w * 0.32
    d = (
        f"M{cx - hw},{y0} C{cx - hw},{y0 + 6} {cx - hw - 4},{y1 - 4} {cx - hw - 5},{y1} "
        f"H{cx + hw + 5} C{cx + hw + 4},{y1 - 4} {cx + hw},{y0 + 6} {cx + hw},{y0} Z"
    )
    return f'<path d="{d}" fill="url(#sec)" stroke="{OUTLINE}" stroke-width="0.9"/>'


def radiator(x, floor, n, pitch, height, style, feet=14):
    gap = 2.2
    bottom = floor - feet
    top = bottom - height
    width = n * pitch
    out = (
        f'<ellipse cx="{x + width / 2}" cy="{floor + 2}" rx="{width / 2 + 18}" ry="9" '
        'fill="#3b4a5a" fill-opacity="0.28" filter="url(#soft)"/>'
    )
    # Hubs joining the sections near the top and the bottom, with end plugs.
    for hy in (top + 16, bottom - 20):
        out += (
            f'<rect x="{x - 3}" y="{hy - 6}" width="{width + 6}" height="12" rx="3" fill="url(#hub)" '
            f'stroke="{OUTLINE}" stroke-width="0.9"/>'
        )
    for i in range(n):
        out += section(x + i * pitch + gap / 2, top, pitch - gap, bottom, style)
    for i in (1, n - 2):
        out += foot(x + i * pitch, bottom - 1, floor, pitch)
    return f"<g>{out}</g>"


def heading():
    cx = W / 2
    font = 'font-family="Vollkorn" font-weight="800" text-anchor="middle" letter-spacing="2"'
    return (
        f'<text x="{cx}" y="66" {font} font-size="44" fill="{HEADING_BLUE}">ПРОГРАММА ПОДБОРА</text>'
        f'<text x="{cx}" y="122" {font} font-size="44" fill="{HEADING_BLUE}">ЧУГУННЫХ РАДИАТОРОВ</text>'
        f'<g transform="translate({cx},150) scale(2.2) translate({-cx},-150)">'
        + flourish(cx, 150, 34, HEADING_BLUE).replace('stroke-width="1.1"', 'stroke-width="0.7"')
        + "</g>"
    )


def start_picture():
    body = (
        splash()
        + radiator(104, 496, 7, 24, 250, "gothic")
        + radiator(352, 470, 10, 21, 175, "flat")
        + radiator(150, 588, 13, 20, 150, "arch")
        + radiator(500, 592, 6, 25, 290, "arch")
        + heading()
    )
    render_svg("/img/logo-capt.png", W, H, body, DEFS)
