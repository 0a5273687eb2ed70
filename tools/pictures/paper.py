"""Paper textures. Every layer is blurred with wrap-around edges, so each texture tiles without seams."""

from kit import magick, optimise, out_path, register, tmp, _prepare


def _noise_layer(name, w, h, seed, sigma, lo, hi):
    """Grey layer of blurred noise stretched into lo%..hi% (a multiplier close to 1)."""
    path = tmp(name + ".png")
    magick(
        "-limit", "thread", "1",
        "-size", f"{w}x{h}", "xc:", "-seed", seed, "+noise", "Random",
        "-channel", "G", "-separate", "+channel",
        "-virtual-pixel", "tile", "-blur", f"0x{sigma}", "-auto-level",
        "+level", f"{lo}%,{hi}%", path,
    )
    return path


def _fibre_layer(name, w, h, seed, angle, lo):
    """Sparse short streaks like the fibres of hand-made paper."""
    path = tmp(name + ".png")
    magick(
        "-limit", "thread", "1",
        "-size", f"{w}x{h}", "xc:", "-seed", seed, "+noise", "Random",
        "-channel", "G", "-separate", "+channel",
        "-threshold", "99.6%", "-negate",
        "-virtual-pixel", "tile", "-motion-blur", f"0x9+{angle}",
        "-auto-level", "+level", f"{lo}%,100%", path,
    )
    return path


def paper(resource, w, h, base, seed, mottle=(95, 100), fibres=True):
    layers = [
        _noise_layer("mottle", w, h, seed, 45, *mottle),
        _noise_layer("cloud", w, h, seed + 1, 9, 97.5, 100),
        _noise_layer("grain", w, h, seed + 2, 0.8, 97, 100),
    ]
    if fibres:
        layers.append(_fibre_layer("fibre1", w, h, seed + 3, 25, 96))
        layers.append(_fibre_layer("fibre2", w, h, seed + 4, 115, 97))
    path = _prepare(resource)
    args = ["-size", f"{w}x{h}", f"xc:{base}"]
    for layer in layers:
        args += [layer, "-compose", "Multiply", "-composite"]
    magick(*args, "-alpha", "off", "-depth", "8", path)
    optimise(path)
    register(resource, w, h)
    return path


def background():
    return paper("/img/background.png", 1784, 1225, "#fbf8f1", 101)


def info_ground():
    # Beige, warmer and a little darker than the window's paper.
    return paper("/img/info/ground.png", 302, 703, "#efe3cc", 211, mottle=(93, 100))
