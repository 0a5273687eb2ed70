"""The icons of the message boxes: critical, warning, question, information. Drawn here so that
they stay sharp at every scale (the framework's own are small bitmaps)."""

from kit import render_svg

RED = "#d9473b"
AMBER = "#f3a72c"
BLUE = "#2f8fc0"
WHITE = "#ffffff"
INK = "#3b2a12"


def _disc(colour):
    return (f'<circle cx="16" cy="16" r="14.5" fill="{colour}"/>'
            '<circle cx="16" cy="16" r="14.5" fill="none" stroke="#000" stroke-opacity="0.22"/>'
            '<path d="M5,12 A11.5,11.5 0 0 1 27,12" fill="none" stroke="#fff" '
            'stroke-opacity="0.28" stroke-width="2" stroke-linecap="round"/>')


def critical():
    cross = (f'<path d="M11,11 L21,21 M21,11 L11,21" stroke="{WHITE}" stroke-width="3.4" '
             'stroke-linecap="round"/>')
    render_svg("/img/dialog/critical.png", 32, 32, _disc(RED) + cross)


def warning():
    triangle = (f'<path d="M16,2.5 L30,28.5 H2 Z" fill="{AMBER}" stroke="#000" '
                'stroke-opacity="0.25" stroke-linejoin="round" stroke-width="1.5"/>')
    mark = (f'<path d="M16,10.5 V19.5" stroke="{INK}" stroke-width="3.4" stroke-linecap="round"/>'
            f'<circle cx="16" cy="24.2" r="2" fill="{INK}"/>')
    render_svg("/img/dialog/warning.png", 32, 32, triangle + mark)


def question():
    mark = (f'<path d="M11.6,12.6 C11.6,9.6 13.6,8 16.1,8 C18.8,8 20.6,9.7 20.6,12 '
            'C20.6,14.2 19.2,15.1 17.8,16 C16.6,16.8 16,17.5 16,19.2" fill="none" '
            f'stroke="{WHITE}" stroke-width="3.1" stroke-linecap="round"/>'
            f'<circle cx="16" cy="23.6" r="2" fill="{WHITE}"/>')
    render_svg("/img/dialog/question.png", 32, 32, _disc(BLUE) + mark)


def information():
    mark = (f'<circle cx="16" cy="9.4" r="2.1" fill="{WHITE}"/>'
            f'<path d="M16,14 V23.5" stroke="{WHITE}" stroke-width="3.4" stroke-linecap="round"/>')
    render_svg("/img/dialog/information.png", 32, 32, _disc(BLUE) + mark)


def all_dialog_icons():
    critical()
    warning()
    question()
    information()
