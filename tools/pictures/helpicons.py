"""Pictures of the drop-downs: the user guide, the seller's details, about the program, and
saving into another file."""

from kit import render_svg

AMBER = "#fead3e"
WHITE = "#ffffff"


def _line(c, width=2):
    return (f'fill="none" stroke="{c}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"')


def guide_icon():
    # an open book
    pages = "M16,8 C12,5 7,5 3,6.5 V26 C7,24.5 12,24.5 16,27 C20,24.5 25,24.5 29,26 V6.5 C25,5 20,5 16,8 Z"
    spine = "M16,8 V27"
    lines = "M6.5,11 C9,10.3 11,10.3 13,11 M6.5,15 C9,14.3 11,14.3 13,15 M19,11 C21,10.3 23,10.3 25.5,11"
    render_svg("/img/menu/guide.png", 32, 31,
               f'<path d="{pages}" {_line(AMBER)}/><path d="{spine}" {_line(AMBER)}/>'
               f'<path d="{lines}" {_line(WHITE, 1.4)}/>')


def seller_icon():
    # a business card with a person and two text lines
    card = '<rect x="2.5" y="6.5" width="27" height="19" rx="2.5" ' + _line(AMBER) + "/>"
    head = '<circle cx="10" cy="13" r="2.8" ' + _line(WHITE, 1.6) + "/>"
    body = '<path d="M5.5,21.5 C6.5,17.5 13.5,17.5 14.5,21.5" ' + _line(WHITE, 1.6) + "/>"
    text = '<path d="M18,12.5 H26 M18,16.5 H26 M18,20.5 H23" ' + _line(WHITE, 1.6) + "/>"
    render_svg("/img/menu/seller.png", 32, 31, card + head + body + text)


def about_icon():
    ring = '<circle cx="16" cy="15.5" r="12" ' + _line(AMBER) + "/>"
    dot = f'<circle cx="16" cy="9.5" r="1.7" fill="{WHITE}"/>'
    stem = '<path d="M16,14 V22" ' + _line(WHITE, 2.6) + "/>"
    render_svg("/img/menu/about.png", 32, 31, ring + dot + stem)


def save_as_icon():
    # a diskette with a pencil across its corner
    disk = "M4,4.5 H21 L26.5,10 V26.5 H4 Z"
    shutter = "M9,4.5 V11 H19 V4.5"
    label = '<rect x="8.5" y="16.5" width="13" height="7" ' + _line(WHITE, 1.4) + "/>"
    pencil = "M17.5,27 L29.5,15 M27,12.5 L31,16.5 M17.5,27 L16,30 L19,28.5"
    render_svg("/img/menu/save-as.png", 32, 31,
               f'<path d="{disk}" {_line(AMBER)}/><path d="{shutter}" {_line(AMBER, 1.6)}/>'
               + label + f'<path d="{pencil}" {_line(WHITE, 2)}/>')


def pdf_icon():
    # a page with its corner folded and "PDF" across it
    page = "M7,3.5 H20 L26,9.5 V27.5 H7 Z M20,3.5 V9.5 H26"
    render_svg("/img/menu/pdf.png", 32, 31,
               f'<path d="{page}" {_line(AMBER)}/>'
               f'<text x="16.5" y="22" font-family="Roboto" font-weight="bold" font-size="8" '
               f'text-anchor="middle" fill="{WHITE}">PDF</text>')


def email_icon():
    # an envelope with a page looking out of it
    envelope = '<rect x="3" y="11.5" width="26" height="16" rx="1.5" ' + _line(AMBER) + "/>"
    flap = '<path d="M3.5,12.5 L16,21 L28.5,12.5" ' + _line(AMBER) + "/>"
    page = '<path d="M9,11 V4.5 H23 V11 M12,8 H20" ' + _line(WHITE, 1.6) + "/>"
    render_svg("/img/menu/email.png", 32, 31, envelope + flap + page)


def all_help_icons():
    guide_icon()
    seller_icon()
    about_icon()
    save_as_icon()
    pdf_icon()
    email_icon()
