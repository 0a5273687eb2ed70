#!/usr/bin/python3
"""Renders the program's picture set into img/ and addons/.

Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and the fonts Vollkorn
and Roboto (fonts-vollkorn, fonts-roboto-unhinted). Run from anywhere:
    tools/pictures/render.py
"""

import os
import shutil
import sys

import addons
import capt
import grounds
import icons
import kit
import logo
import paper
import pieces


SIZE_TABLE = os.path.join(kit.ROOT, "tests", "pictures", "picture_sizes.tsv")


def write_size_table():
    """Resource path, width and height of every picture, for the resource test."""
    os.makedirs(os.path.dirname(SIZE_TABLE), exist_ok=True)
    with open(SIZE_TABLE, "w", encoding="utf-8") as f:
        for res, (w, h) in sorted(kit.RENDERED.items()):
            f.write(f"{res}\t{w}\t{h}\n")


def main():
    try:
        bg = paper.background()
        paper.info_ground()
        logo.logo()
        logo.splash(bg)
        icons.all_icons()
        pieces.all_pieces()
        grounds.all_grounds()
        capt.start_picture()
        addons.all_addons()
        write_size_table()
        bad = kit.check_sizes()
    finally:
        shutil.rmtree(kit.WORK, ignore_errors=True)
    for line in bad:
        print(line, file=sys.stderr)
    print(f"{len(kit.RENDERED)} pictures rendered" + (", size errors" if bad else ""))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
