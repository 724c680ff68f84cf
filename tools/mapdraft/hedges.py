#!/usr/bin/env python3
"""Makes the hedge wall tiles, content/tiles/hedges.png + .tsj, out of the grass set's trees.

A garden maze walled with cliffs reads as a canyon. Its hedges are the trees' foliage clipped
square: row 0 is a hedge's top edge (a lit rim where floor lies above), row 1 its body, row 2
its foot (the shade it casts on the floor below), four variants each, cut from different
trees so that a long hedge does not repeat. Every tile blocks like a cliff.
Python 3, standard library only: python3 tools/mapdraft/hedges.py, then worldtiles.py for the
worlds' colours.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from boulders import read_png, write_png  # noqa: E402

TILE = 50
# Dense foliage in grass.png (left, top) of a 50x50 window, away from the trunks.
SOURCES = [(210, 205), (260, 215), (320, 210), (225, 300)]
RIM, FOOT = 7, 12  # pixels of lit top edge and of shade at the foot


def shade(px, factor):
    r, g, b, _ = px
    return (min(255, round(r * factor)), min(255, round(g * factor)), min(255, round(b * factor)), 255)


def foliage(rows, left, top):
    """The window with its gaps (trunks, ground between trees) turned into the deep green of
    shade inside the leaves, so the hedge reads as one clipped mass."""
    cell = [[rows[top + y][left + x] for x in range(TILE)] for y in range(TILE)]
    for y in range(TILE):
        for x in range(TILE):
            r, g, b, _ = cell[y][x]
            if g <= max(r, b) + 4:
                v = (r + g + b) / 3
                cell[y][x] = (round(14 + v * 0.15), round(34 + v * 0.35), round(12 + v * 0.1), 255)
    return cell


def tile(cell, row):
    out = []
    for y in range(TILE):
        line = []
        for x in range(TILE):
            factor = 1.0
            if row == 0 and y < RIM:
                factor = 1.35 - 0.35 * y / RIM  # the sun on the clipped top
            if row == 2 and y >= TILE - FOOT:
                factor = 0.85 - 0.5 * (y - (TILE - FOOT)) / FOOT  # its own shade at the foot
            line.append(shade(cell[y][x], factor))
        out.append(line)
    return out


def main():
    tiles_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "tiles")
    rows = read_png(os.path.join(tiles_dir, "grass.png"))
    cells = [foliage(rows, left, top) for left, top in SOURCES]
    sheet = []
    for row in range(3):
        tiles = [tile(c, row) for c in cells]
        sheet += [sum((t[y] for t in tiles), []) for y in range(TILE)]
    write_png(os.path.join(tiles_dir, "hedges.png"), sheet)
    props = [{"name": "collider", "type": "string", "value": "wall"}, {"name": "tag", "type": "string", "value": "Block"}]
    count = 3 * len(SOURCES)
    tileset = {"type": "tileset", "version": "1.10", "tiledversion": "1.10.2", "name": "hedges",
               "tilewidth": TILE, "tileheight": TILE, "columns": len(SOURCES), "tilecount": count,
               "image": "hedges.png", "imagewidth": TILE * len(SOURCES), "imageheight": TILE * 3, "margin": 0,
               "spacing": 0, "tiles": [{"id": i, "properties": props} for i in range(count)]}
    with open(os.path.join(tiles_dir, "hedges.tsj"), "w", encoding="utf-8") as f:
        json.dump(tileset, f, indent=2)
        f.write("\n")
    print(f"hedges: {count} tiles")


if __name__ == "__main__":
    main()
