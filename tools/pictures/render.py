#!/usr/bin/python3
"""Renders the program's picture set into img/ and addons/.

Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and the fonts Vollkorn
and Roboto (fonts-vollkorn, fonts-roboto-unhinted). Run from anywhere:
    tools/pictures/render.py
"""

import shutil
import sys

import grounds
import icons
import kit
import logo
import paper
import pieces


def main():
    try:
        bg = paper.background()
        paper.info_ground()
        logo.logo()
        logo.splash(bg)
        icons.all_icons()
        pieces.all_pieces()
        grounds.all_grounds()
        bad = kit.check_sizes()
    finally:
        shutil.rmtree(kit.WORK, ignore_errors=True)
    for line in bad:
        print(line, file=sys.stderr)
    print(f"{len(kit.RENDERED)} pictures rendered" + (", size errors" if bad else ""))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
