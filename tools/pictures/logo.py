"""Brand logo (blue ornamental plaque), the splash screen and the start picture."""

from kit import magick, optimise, register, render_svg, render_svg_tmp, tmp, _prepare

LOGO_W, LOGO_H = 191, 127

SERIF = "Vollkorn"
PLAQUE_TOP = "#3188c6"
PLAQUE_BOTTOM = "#1a5590"
PLAQUE_EDGE = "#123f6c"


def notched_rect(x, y, w, h, r):
    """Rectangle whose corners are cut by inward quarter circles (a classic plaque)."""
    return (
        f"M{x + r},{y} H{x + w - r} A{r},{r} 0 0 0 {x + w},{y + r} "
        f"V{y + h - r} A{r},{r} 0 0 0 {x + w - r},{y + h} "
        f"H{x + r} A{r},{r} 0 0 0 {x},{y + h - r} "
        f"V{y + r} A{r},{r} 0 0 0 {x + r},{y} Z"
    )


def flourish(cx, cy, s, colour, flip=False):
    """Symmetric scroll ornament around (cx, cy); s = half width (drawn for s = 34)."""
    k = s / 34.0
    v = -1 if flip else 1
    parts = []
    for side in (1, -1):
        def p(x, y):
            return f"{cx + side * x * k:.2f},{cy + v * y * k:.2f}"

        parts.append(
            f"M{p(5, 0)} C{p(11, 0)} {p(13, -6)} {p(19.5, -6)} "
            f"C{p(25.5, -6)} {p(27.5, -1.5)} {p(24.8, 0.8)} "
            f"C{p(22.8, 2.4)} {p(20, 0.8)} {p(21.2, -1.2)} "
            f"M{p(8, 1.2)} C{p(13, 2)} {p(15.5, 5.2)} {p(21, 5.2)} "
            f"C{p(26.5, 5.2)} {p(30, 3.2)} {p(32.6, 0.4)}"
        )
        parts.append(f"M{p(33.6, -0.3)} L{p(33.6, -0.3)}")
    diamond = f"M{cx},{cy - 3.2 * k} L{cx + 3.2 * k},{cy} L{cx},{cy + 3.2 * k} L{cx - 3.2 * k},{cy} Z"
    return (
        f'<path d="{" ".join(parts)}" fill="none" stroke="{colour}" stroke-width="1.1" '
        f'stroke-linecap="round"/>'
        f'<path d="{diamond}" fill="{colour}"/>'
    )


def logo_defs(pid="p"):
    return (
        f'<linearGradient id="{pid}g" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{PLAQUE_TOP}"/><stop offset="1" stop-color="{PLAQUE_BOTTOM}"/>'
        "</linearGradient>"
        f'<radialGradient id="{pid}h" cx="0.5" cy="0.3" r="0.6">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.18"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
    )


def logo_body(pid="p"):
    w, h = LOGO_W, LOGO_H
    cx = w / 2
    outer = notched_rect(2.5, 2.5, w - 5, h - 5, 12)
    inner = notched_rect(8.5, 8.5, w - 17, h - 17, 8)
    return (
        f'<path d="{outer}" fill="url(#{pid}g)" stroke="{PLAQUE_EDGE}" stroke-width="1.5"/>'
        f'<path d="{outer}" fill="url(#{pid}h)"/>'
        f'<path d="{inner}" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="1"/>'
        + flourish(cx, 23, 34, "#ffffff")
        + f'<text x="{cx}" y="73" text-anchor="middle" font-family="{SERIF}" font-weight="900" '
        f'font-size="37" letter-spacing="1.5" fill="#ffffff">KALVOR</text>'
        + f'<path d="M{cx - 58},84.5 H{cx - 7} M{cx + 7},84.5 H{cx + 58}" stroke="#ffffff" '
        'stroke-opacity="0.85" stroke-width="0.9"/>'
        + f'<path d="M{cx},81.5 L{cx + 3},84.5 L{cx},87.5 L{cx - 3},84.5 Z" fill="#ffffff"/>'
        + f'<text x="{cx}" y="102" text-anchor="middle" font-family="{SERIF}" font-weight="600" '
        f'font-size="11.5" letter-spacing="1.6" fill="#ffffff">ЧУГУННЫЕ РАДИАТОРЫ</text>'
    )


def logo():
    render_svg("/img/logo.png", LOGO_W, LOGO_H, logo_body(), logo_defs())


def splash(background_png):
    w, h = 250, 200
    # The paper of the main window under a softly shadowed plaque; the lowest
    # 30 pixels stay calm for the start-up messages written there.
    lx, ly = (w - LOGO_W) / 2, 26
    body = (
        f'<g transform="translate({lx},{ly})">{logo_body()}</g>'
    )
    layer = render_svg_tmp("splash-logo", w, h, body, logo_defs())
    shadow = tmp("splash-shadow.png")
    magick(layer, "-alpha", "extract", "-background", "black", "-alpha", "shape",
           "-channel", "A", "-evaluate", "multiply", "0.35", "+channel",
           "-blur", "0x3", "-page", "+0+2", "-background", "none", "-flatten", shadow)
    path = _prepare("/img/splash.png")
    magick(background_png, "-crop", f"{w}x{h}+0+0", "+repage", shadow, "-compose", "over",
           "-composite", layer, "-compose", "over", "-composite",
           "-fill", "none", "-stroke", "#b9b1a2", "-draw", f"rectangle 0,0 {w - 1},{h - 1}",
           "-alpha", "off", path)
    optimise(path)
    register("/img/splash.png", w, h)
