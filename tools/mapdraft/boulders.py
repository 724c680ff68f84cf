#!/usr/bin/env python3
"""Cuts single boulders out of the rock tileset into content/tiles/boulders.png + .tsj.

The rock tileset's big formations span several tiles, so a lone rock cell (or a line of them)
drawn from their pieces shows cut-off rock. A boulder that sits whole inside its cell, on a
transparent ground with its own soft shadow, reads as one rock over whatever floor lies
under it. Python 3, standard library only: python3 tools/mapdraft/boulders.py
"""
import json
import math
import os
import struct
import zlib

TILE = 50
# Whole boulders in rocks.png: (left, top, right, bottom), inclusive.
SOURCES = [(506, 136, 557, 180), (535, 338, 586, 383)]
FIT = 50  # the widest a boulder may be inside its cell


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace:
                raise SystemExit(f"{path}: expected 8-bit RGBA without interlacing")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        prev = line
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def is_rock(px):
    r, g, b, _ = px
    return g <= max(r, b) + 2 and r + g + b > 60


def cut(rows, box):
    """The boulder's pixels with the grass round it made transparent: rock-coloured pixels,
    cleared of grass speckle by a majority filter, the largest patch of them with its holes
    filled."""
    left, top, right, bottom = box
    w, h = right - left + 3, bottom - top + 3  # a one-pixel margin of grass all round
    img = [[rows[top - 1 + y][left - 1 + x] for x in range(w)] for y in range(h)]
    raw = [[is_rock(img[y][x]) for x in range(w)] for y in range(h)]
    near = lambda m, x, y: sum(m[j][i] for j in range(max(0, y - 1), min(h, y + 2)) for i in range(max(0, x - 1), min(w, x + 2)))
    rock = [[near(raw, x, y) >= 5 for x in range(w)] for y in range(h)]
    patch, best = [[0] * w for _ in range(h)], (0, 0)
    label = 0
    for y in range(h):
        for x in range(w):
            if rock[y][x] and not patch[y][x]:
                label += 1
                stack, size = [(x, y)], 0
                patch[y][x] = label
                while stack:
                    a, b = stack.pop()
                    size += 1
                    for c, d in ((a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)):
                        if 0 <= c < w and 0 <= d < h and rock[d][c] and not patch[d][c]:
                            patch[d][c] = label
                            stack.append((c, d))
                best = max(best, (size, label))
    outside = [[False] * w for _ in range(h)]
    stack = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
    while stack:
        x, y = stack.pop()
        if 0 <= x < w and 0 <= y < h and not outside[y][x] and patch[y][x] != best[1]:
            outside[y][x] = True
            stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return [[(0, 0, 0, 0) if outside[y][x] else img[y][x][:3] + (255,) for x in range(w)] for y in range(h)]


def scaled(img, factor):
    """Box-filtered resize by `factor` <= 1, alpha-weighted so edges stay clean."""
    h, w = len(img), len(img[0])
    nw, nh = max(1, round(w * factor)), max(1, round(h * factor))
    out = []
    for y in range(nh):
        row = []
        for x in range(nw):
            x0, x1, y0, y1 = x * w / nw, (x + 1) * w / nw, y * h / nh, (y + 1) * h / nh
            acc, weight = [0.0, 0.0, 0.0], 0.0
            area = 0.0
            for sy in range(int(y0), min(h, math.ceil(y1))):
                for sx in range(int(x0), min(w, math.ceil(x1))):
                    cover = (min(x1, sx + 1) - max(x0, sx)) * (min(y1, sy + 1) - max(y0, sy))
                    r, g, b, a = img[sy][sx]
                    area += cover
                    weight += cover * a
                    for i, v in enumerate((r, g, b)):
                        acc[i] += cover * a * v
            row.append(tuple(round(v / weight) for v in acc) + (round(weight / area),) if weight else (0, 0, 0, 0))
        out.append(row)
    return out


def tile(boulder, mirrored):
    """A cell with the boulder standing on its lower part and a soft shadow falling right."""
    if mirrored:
        boulder = [list(reversed(r)) for r in boulder]
    bh, bw = len(boulder), len(boulder[0])
    ox, oy = (TILE - bw) // 2, TILE - bh - 2
    cells = [[(0, 0, 0, 0)] * TILE for _ in range(TILE)]
    cx, cy, rx, ry = TILE / 2 + 3, oy + bh - 5, bw / 2 + 2, 7
    for y in range(TILE):
        for x in range(TILE):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if d < 1:
                cells[y][x] = (0, 0, 0, round(110 * (1 - d) ** 0.7))
    for y in range(bh):
        for x in range(bw):
            r, g, b, a = boulder[y][x]
            if a == 0:
                continue
            sr, sg, sb, sa = cells[oy + y][ox + x]
            t = a / 255
            out_a = a + sa * (1 - t)
            mix = lambda c, s: round((c * a + s * sa * (1 - t)) / out_a)
            cells[oy + y][ox + x] = (mix(r, sr), mix(g, sg), mix(b, sb), round(out_a))
    return cells


def main():
    tiles_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "tiles")
    rows = read_png(os.path.join(tiles_dir, "rocks.png"))
    tiles = []
    for box in SOURCES:
        boulder = cut(rows, box)
        boulder = scaled(boulder, min(1.0, FIT / len(boulder[0])))
        tiles += [tile(boulder, False), tile(boulder, True)]
    sheet = [sum((t[y] for t in tiles), []) for y in range(TILE)]
    write_png(os.path.join(tiles_dir, "boulders.png"), sheet)
    props = [{"name": "collider", "type": "string", "value": "block"}, {"name": "tag", "type": "string", "value": "Block"}]
    tileset = {"type": "tileset", "version": "1.10", "tiledversion": "1.10.2", "name": "boulders",
               "tilewidth": TILE, "tileheight": TILE, "columns": len(tiles), "tilecount": len(tiles),
               "image": "boulders.png", "imagewidth": TILE * len(tiles), "imageheight": TILE, "margin": 0,
               "spacing": 0, "tiles": [{"id": i, "properties": props} for i in range(len(tiles))]}
    with open(os.path.join(tiles_dir, "boulders.tsj"), "w", encoding="utf-8") as f:
        json.dump(tileset, f, indent=2)
        f.write("\n")
    print(f"boulders: {len(tiles)} tiles")


if __name__ == "__main__":
    main()
