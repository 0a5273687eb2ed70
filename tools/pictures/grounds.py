"""Dialog grounds, the information panel ornament, the RAL swatch mask and the standard-colour swatches."""

from kit import render_svg
from logo import flourish, notched_rect

SLATE_TOP = "#46494f"
SLATE_BOTTOM = "#313338"
CORAL = "#f77272"
CORAL_DEEP = "#e46657"


def ornament(cx, cy, scale, colour, width=1.1):
    """The house flourish, scaled; line width stays `width` pixels."""
    return (
        f'<g transform="translate({cx},{cy}) scale({scale})">'
        + flourish(0, 0, 34, colour).replace('stroke-width="1.1"', f'stroke-width="{width / scale:.3f}"')
        + "</g>"
    )


def _slate_defs(gid, h):
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{SLATE_TOP}"/><stop offset="1" stop-color="{SLATE_BOTTOM}"/>'
        "</linearGradient>"
        f'<radialGradient id="{gid}l" cx="0.5" cy="0" r="0.9">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.10"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
        # A faint grain so that the large slate areas do not look like flat plastic.
        f'<filter id="{gid}n" x="0" y="0" width="1" height="1">'
        '<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="4" result="t"/>'
        '<feColorMatrix in="t" type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 0.06 0"/>'
        '<feComposite in2="SourceGraphic" operator="in"/></filter>'
    )


def _coral_crest(cx, y, span):
    """The coral ornament at the top centre of the dialogs."""
    return (
        ornament(cx, y, 1.6, CORAL, 1.6)
        + f'<path d="M{cx - span},{y + 14} H{cx - 9} M{cx + 9},{y + 14} H{cx + span}" '
        f'stroke="{CORAL}" stroke-width="1" stroke-opacity="0.8"/>'
        + f'<path d="M{cx},{y + 10} L{cx + 4},{y + 14} L{cx},{y + 18} L{cx - 4},{y + 14} Z" fill="{CORAL}"/>'
    )


def new_project_ground():
    w, h = 568, 532
    defs = _slate_defs("s", h)
    body = (
        f'<rect width="{w}" height="{h}" fill="#f6f4ee"/>'
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="#cfc8b8"/>'
        f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="12" fill="url(#s)" '
        'stroke="#26282b" stroke-width="1"/>'
        f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="12" fill="url(#sl)"/>'
        f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="12" fill="#000" filter="url(#sn)"/>'
        f'<rect x="16.5" y="16.5" width="{w - 33}" height="{h - 33}" rx="7" fill="none" '
        'stroke="#ffffff" stroke-opacity="0.16"/>'
        + _coral_crest(w / 2, 36, 130)
        + f'<path d="M{w / 2 - 40},{h - 30} H{w / 2 + 40}" stroke="{CORAL}" stroke-opacity="0.55"/>'
    )
    render_svg("/img/newproject-ground.png", w, h, body, defs)


def input_dialog_ground():
    w, h = 400, 250
    defs = _slate_defs("s", h)
    outer = notched_rect(1.5, 1.5, w - 3, h - 3, 18)
    inner = notched_rect(9.5, 9.5, w - 19, h - 19, 12)
    body = (
        f'<path d="{outer}" fill="url(#s)" stroke="#26282b" stroke-width="1"/>'
        f'<path d="{outer}" fill="url(#sl)"/>'
        f'<path d="{outer}" fill="#000" filter="url(#sn)"/>'
        f'<path d="{inner}" fill="none" stroke="#ffffff" stroke-opacity="0.16"/>'
        + _coral_crest(w / 2, 24, 90)
    )
    render_svg("/img/inputdialog-ground.png", w, h, body, defs)


def info_decor():
    render_svg("/img/info/decor.png", 55, 9, ornament(27.5, 4.5, 0.74, "#ffffff", 1.1))


def ral_mask():
    # Over a rounded swatch inset by 2 with radius 10: rim, gloss, and a soft lower shade.
    defs = (
        '<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.42"/>'
        '<stop offset="0.45" stop-color="#ffffff" stop-opacity="0.08"/>'
        '<stop offset="0.46" stop-color="#ffffff" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.18"/></linearGradient>'
    )
    body = (
        '<rect x="2" y="2" width="81" height="81" rx="10" fill="url(#g)"/>'
        '<rect x="2.5" y="2.5" width="80" height="80" rx="9.5" fill="none" stroke="#000" '
        'stroke-opacity="0.35"/>'
        '<rect x="3.5" y="3.5" width="78" height="78" rx="8.5" fill="none" stroke="#fff" '
        'stroke-opacity="0.45"/>'
        '<rect x="0.75" y="0.75" width="83.5" height="83.5" rx="11.5" fill="none" stroke="#c0c0c0" '
        'stroke-width="1.5"/>'
    )
    render_svg("/img/ral-mask.png", 85, 85, body, defs)


# The twelve standard colours in list order: base, highlight, finish.
STD_COLOURS = [
    ("#efede6", None, "matte"),     # белый матовый
    ("#f8f8f6", None, "gloss"),     # белый глянцевый
    ("#e2d2b0", None, "matte"),     # бежевый
    ("#2b2b2c", None, "matte"),     # черный матовый
    ("#141415", None, "gloss"),     # черный глянцевый
    ("#3f2b1b", "#b07c45", "antique"),  # античная бронза
    ("#545553", "#cfd0cc", "antique"),  # античное серебро
    ("#cfccc4", "#f7f6f2", "antique"),  # античное белое серебро
    ("#5b4219", "#dcb45a", "antique"),  # античное золото
    ("#4c2516", "#c46f40", "antique"),  # античная медь
    ("#4a2c1e", None, "satin"),     # коричневый шоколадный
    ("#7e8286", "#c4c8cc", "metallic"),  # металлизированный серый
]


def swatch(index, w, h):
    base, light, finish = STD_COLOURS[index]
    k = w / 164
    r = 18 * k
    x0 = y0 = 3 * k
    sw, sh = w - 2 * x0, h - 2 * y0
    rect = f'x="{x0}" y="{y0}" width="{sw}" height="{sh}" rx="{r}"'
    defs = (
        '<linearGradient id="shade" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.10"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.16"/></linearGradient>'
        '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.65"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0.05"/></linearGradient>'
        '<linearGradient id="sheen" x1="0" y1="0" x2="1" y2="1">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>'
        '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.25"/></linearGradient>'
        f'<clipPath id="clip"><rect {rect}/></clipPath>'
    )
    body = f'<rect {rect} fill="{base}"/>'
    if finish == "antique":
        # Raised highlights on a dark ground, like the rubbed relief of a patinated casting.
        freq = 0.045 / k
        defs += (
            '<filter id="patina" x="0" y="0" width="1" height="1">'
            f'<feTurbulence type="fractalNoise" baseFrequency="{freq:.4f}" numOctaves="4" seed="{index * 7}" result="t"/>'
            '<feColorMatrix in="t" type="luminanceToAlpha" result="a"/>'
            '<feComponentTransfer in="a" result="b"><feFuncA type="linear" slope="-2.6" intercept="1.55"/></feComponentTransfer>'
            f'<feFlood flood-color="{light}"/><feComposite in2="b" operator="in"/></filter>'
        )
        body += f'<rect {rect} fill="#000" filter="url(#patina)" clip-path="url(#clip)"/>'
        body += f'<rect {rect} fill="url(#sheen)" opacity="0.6"/>'
    elif finish == "metallic":
        freq = 1.2 / k
        defs += (
            '<filter id="flake" x="0" y="0" width="1" height="1">'
            f'<feTurbulence type="fractalNoise" baseFrequency="{freq:.3f}" numOctaves="1" seed="3" result="t"/>'
            '<feColorMatrix in="t" type="luminanceToAlpha" result="a"/>'
            '<feComponentTransfer in="a" result="b"><feFuncA type="linear" slope="-3" intercept="1.9"/></feComponentTransfer>'
            f'<feFlood flood-color="{light}"/><feComposite in2="b" operator="in"/></filter>'
        )
        body += f'<rect {rect} fill="#000" filter="url(#flake)" clip-path="url(#clip)" opacity="0.55"/>'
        body += f'<rect {rect} fill="url(#sheen)"/>'
    else:
        body += f'<rect {rect} fill="url(#shade)"/>'
        if finish == "gloss":
            gh = sh * 0.46
            body += (
                f'<path d="M{x0 + r * 0.4},{y0 + gh} Q{w / 2},{y0 + gh * 0.78} {w - x0 - r * 0.4},{y0 + gh} '
                f'V{y0 + r} Q{w - x0 - r * 0.4},{y0 + r * 0.4} {w - x0 - r},{y0 + r * 0.4} '
                f'H{x0 + r} Q{x0 + r * 0.4},{y0 + r * 0.4} {x0 + r * 0.4},{y0 + r} Z" '
                'fill="url(#gloss)" clip-path="url(#clip)"/>'
            )
        elif finish == "satin":
            body += f'<rect {rect} fill="url(#sheen)" opacity="0.6"/>'
    body += (
        f'<rect x="{x0 + 0.5}" y="{y0 + 0.5}" width="{sw - 1}" height="{sh - 1}" rx="{r - 0.5}" '
        'fill="none" stroke="#000" stroke-opacity="0.3"/>'
    )
    render_svg(f"/img/colors/{index}.png", w, h, body, defs)


def swatches():
    for i in range(12):
        if i == 11:
            swatch(i, 83, 78)
        else:
            swatch(i, 164, 154)


def all_grounds():
    new_project_ground()
    input_dialog_ground()
    info_decor()
    ral_mask()
    swatches()
