#!/usr/bin/env python3
# Usage: python3 tools/storepng.py <in.png> <out.png>  (used for img/background.png, img/logo-capt.png)
import struct, zlib, sys
# Rewrites a PNG's image data unfiltered and stored (uncompressed deflate blocks): every
# other chunk and every pixel stay as they are, and reading it back costs almost nothing.
def chunks(data):
    pos = 8
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos+4]); t = data[pos+4:pos+8]
        yield t, data[pos+8:pos+8+n]; pos += 12 + n
def chunk(t, body):
    return struct.pack(">I", len(body)) + t + body + struct.pack(">I", zlib.crc32(t + body) & 0xffffffff)
def paeth(a, b, c):
    p = a + b - c; pa = abs(p - a); pb = abs(p - b); pc = abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)
src, dst = sys.argv[1], sys.argv[2]
data = open(src, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
ihdr = None; idat = b""; parts = []
for t, body in chunks(data):
    if t == b"IHDR": ihdr = body
    if t == b"IDAT": idat += body
    parts.append((t, body))
w, h, depth, ctype, comp, filt, inter = struct.unpack(">IIBBBBB", ihdr)
assert inter == 0 and depth == 8
channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
bpp = channels; stride = w * bpp
raw = zlib.decompress(idat); out = bytearray(); prev = bytearray(stride)
for y in range(h):
    f = raw[y * (stride + 1)]; line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    if f == 1:
        for i in range(bpp, stride): line[i] = (line[i] + line[i - bpp]) & 255
    elif f == 2:
        for i in range(stride): line[i] = (line[i] + prev[i]) & 255
    elif f == 3:
        for i in range(stride): line[i] = (line[i] + (((line[i - bpp] if i >= bpp else 0) + prev[i]) >> 1)) & 255
    elif f == 4:
        for i in range(stride): line[i] = (line[i] + paeth(line[i - bpp] if i >= bpp else 0, prev[i], prev[i - bpp] if i >= bpp else 0)) & 255
    else:
        assert f == 0
    out += b"\0" + line; prev = line
res = [data[:8]]; done = False
for t, body in parts:
    if t == b"IDAT":
        if not done: res.append(chunk(b"IDAT", zlib.compress(bytes(out), 0))); done = True
        continue
    res.append(chunk(t, body))
open(dst, "wb").write(b"".join(res))
