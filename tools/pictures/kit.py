"""Small helpers shared by the picture generators: SVG assembly, rendering, checks."""

import os
import struct
import subprocess
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WORK = tempfile.mkdtemp(prefix="kalvor-pictures-")

# Every rendered picture, resource path -> (width, height); checked after rendering.
RENDERED = {}
# The twice-sized twins of pictures drawn from vector sources, file -> (width, height).
TWINS = {}


def out_path(resource):
    """Resource path ("/img/x.png") -> file in the repository."""
    return os.path.join(ROOT, resource.lstrip("/"))


def svg_doc(w, h, body, defs=""):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
        f"<defs>{defs}</defs>{body}</svg>"
    )


def _prepare(resource):
    path = out_path(resource)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def render_svg(resource, w, h, body, defs=""):
    """Renders an SVG body of the given size into the resource's PNG."""
    path = _prepare(resource)
    src = os.path.join(WORK, resource.strip("/").replace("/", "_") + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_doc(w, h, body, defs))
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", path, src], check=True)
    optimise(path)
    RENDERED[resource] = (w, h)
    # A twin at twice the size, which Qt draws on dense screens in place of the plain one.
    if resource.startswith("/img/"):
        twin = path[: -len(".png")] + "@2x.png"
        subprocess.run(
            ["rsvg-convert", "-w", str(2 * w), "-h", str(2 * h), "-o", twin, src], check=True
        )
        optimise(twin)
        TWINS[twin] = (2 * w, 2 * h)
    return path


def render_svg_tmp(name, w, h, body, defs=""):
    """Renders into the work folder (an intermediate layer), returns the PNG path."""
    src = os.path.join(WORK, name + ".svg")
    png = os.path.join(WORK, name + ".png")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_doc(w, h, body, defs))
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png, src], check=True)
    return png


def magick(*args):
    subprocess.run(["convert", *[str(a) for a in args]], check=True)


def tmp(name):
    return os.path.join(WORK, name)


def optimise(path):
    # Strip time stamps so that re-rendering gives byte-identical files.
    subprocess.run(
        ["convert", path, "-define", "png:exclude-chunks=date,time", "-strip", path], check=True
    )


def register(resource, w, h):
    RENDERED[resource] = (w, h)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG file")
    return struct.unpack(">II", head[16:24])


def check_sizes():
    bad = []
    for res, (w, h) in sorted(RENDERED.items()):
        got = png_size(out_path(res))
        if got != (w, h):
            bad.append(f"{res}: {got[0]}x{got[1]}, expected {w}x{h}")
    for path, (w, h) in sorted(TWINS.items()):
        got = png_size(path)
        if got != (w, h):
            bad.append(f"{path}: {got[0]}x{got[1]}, expected {w}x{h}")
    return bad
