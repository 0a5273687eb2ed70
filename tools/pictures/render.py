#!/usr/bin/python3
"""Renders the program's picture set into img/ and addons/.

Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and the Vollkorn font
(fonts-vollkorn) for the lettering. Run from anywhere:
    tools/pictures/render.py
"""

import os
import shutil
import sys

import addons
import capt
import dialogicons
import grounds
import helpicons
import icons
import kit
import logo
import paper
import pieces


# The expected set, kept by hand from the design; the renderer must produce exactly this.
SIZE_TABLE = os.path.join(kit.ROOT, "tests", "pictures", "picture_sizes.tsv")


def check_against_table():
    expected = {}
    with open(SIZE_TABLE, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                res, w, h = line.rstrip("\n").split("\t")
                expected[res] = (int(w), int(h))
    bad = [f"{r}: not rendered" for r in sorted(expected.keys() - kit.RENDERED.keys())]
    bad += [f"{r}: not in the size table" for r in sorted(kit.RENDERED.keys() - expected.keys())]
    bad += [
        f"{r}: drawn {kit.RENDERED[r]}, table {expected[r]}"
        for r in sorted(expected.keys() & kit.RENDERED.keys())
        if expected[r] != kit.RENDERED[r]
    ]
    return bad


def main():
    try:
        bg = paper.background()
        paper.info_ground()
        logo.logo()
        logo.splash(bg)
        icons.all_icons()
        helpicons.all_help_icons()
        dialogicons.all_dialog_icons()
        pieces.all_pieces()
        grounds.all_grounds()
        capt.start_picture()
        addons.all_addons()
        bad = kit.check_sizes() + check_against_table()
    finally:
        shutil.rmtree(kit.WORK, ignore_errors=True)
    for line in bad:
        print(line, file=sys.stderr)
    print(f"{len(kit.RENDERED)} pictures rendered" + (", size errors" if bad else ""))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
