#!/usr/bin/env python3
"""Recolours the tilesets of content/tiles/ into one set per world: content/tiles/<folder>/.

Every world keeps the town's tile layout (same pictures cut the same way, same tile ids and
collider properties), so a map changes world by pointing its tilesets at another folder and
mapdraft's tile choices stay valid. Each pixel is sorted by colour into a class (green, blue,
brown, grey), each tileset says what material a class is in its pictures (the green of a grass
tile is ground, the green of a tree is leaves), and each world says how a material looks
there. Lava's flames stay as they are in every world: they must read as danger everywhere.

It also recolours the sprites of SPRITES with the templates that draw them (Props/Tree_forest ...),
and writes house_roofs.tsj beside each house_walls.tsj: the same pictures without colliders,
for the roofs mapdraft draws over the characters.
Python 3, standard library only: python3 tools/mapdraft/worldtiles.py [--content DIR]
The output is deterministic: the same input gives byte-identical files.
"""
import argparse
import colorsys
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from boulders import read_png, write_png  # noqa: E402

TILE = 50

# The worlds with a look of their own: WorldId name -> folder under content/tiles/ and music
# track. CentralTown uses the tilesets of content/tiles/ and the level manager's own track.
# `water` is the drifting surface laid over open water; frozen water has none.
WORLD_LOOKS = {
    "AncientForest": {"folder": "forest", "music": "music/forest.ogg", "water": "sprites/water_forest.json"},
    "SnowyMountains": {"folder": "snow", "music": "music/snow.ogg", "water": None},
    "Marshlands": {"folder": "marsh", "music": "music/marsh.ogg", "water": "sprites/water_marsh.json"},
    "MagicSpawn": {"folder": "magic", "music": "music/magic.ogg", "water": "sprites/water_magic.json"},
}

# Class centres in degrees: a material keeps a part of a pixel's distance from its class centre,
# so the texture's own hue variation survives the recolour.
CENTRES = {"green": 110.0, "blue": 220.0, "brown": 30.0, "grey": None}

# What each class is in each tileset: {class: material}; "tiles" lists per-tile exceptions.
# Classes not listed stay unchanged.
GRASS_TREES = [36, 37, 38, 39, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63]
GRASS_PLANKS = [6, 7, 14, 15]
TILESETS = {
    "grass": {"classes": {"green": "ground", "brown": "path", "grey": "path", "blue": "path"},
              "tiles": [(GRASS_TREES, {"green": "leaves", "brown": "bark", "grey": "bark", "blue": "leaves"}),
                        (GRASS_PLANKS, {"brown": "wood", "grey": "wood", "green": "wood"})]},
    "grass_paths": {"classes": {"green": "ground", "brown": "path", "grey": "path", "blue": "path"}},
    "cliff": {"classes": {"green": "ground", "brown": "cliff", "grey": "cliff", "blue": "cliff"}},
    "pit": {"classes": {"green": "stone", "brown": "stone", "grey": "stone", "blue": "stone"}},
    "pond": {"classes": {"green": "ground", "brown": "bank", "grey": "bank", "blue": "water"}},
    "rocks": {"classes": {"green": "ground", "brown": "stone", "grey": "stone", "blue": "stone"}},
    "boulders": {"classes": {"green": "stone", "brown": "stone", "grey": "stone", "blue": "stone"}},
    "hedges": {"classes": {"green": "leaves", "brown": "bark", "grey": "bark", "blue": "leaves"}},
    "spikes": {"classes": {"green": "ground", "brown": "bank"}},
    "lava": {"classes": {"green": "ground", "brown": "bank", "grey": "bank"}, "keep_fire": True},
    "house_walls": {"classes": {"brown": "wood", "grey": "roof", "blue": "roof", "green": "roof"}},
    "dungeon_floor": {"classes": {"blue": "stone", "grey": "stone", "green": "stone", "brown": "stone"}},
    "dungeon_floor_dark": {"classes": {"blue": "stone", "grey": "stone", "green": "stone", "brown": "stone"}},
}

# Sprites of things that stand in the levels, recoloured like the tiles, and the templates that
# draw them: each world gets a copy of the template naming its own sprite (Props/Tree_snow), which
# mapdraft places instead of the town's in that world.
SPRITES = {"tree": {"classes": {"green": "leaves", "blue": "leaves", "brown": "bark", "grey": "bark"}}}
TEMPLATE_VARIANTS = {"Props/Tree": "sprites/tree.json"}


# How a material looks in a world: hue (degrees, absolute), spread (the part of the pixel's hue
# distance from its class centre that is kept), sat = s * sm + sa, value = v ** vg * vm + va.
def _m(hue, spread=0.4, sm=1.0, sa=0.0, vm=1.0, va=0.0, vg=1.0):
    return {"hue": hue, "spread": spread, "sm": sm, "sa": sa, "vm": vm, "va": va, "vg": vg}


LOOKS = {
    # Deep greens, mossy stone, dark trees.
    "forest": {
        "ground": _m(128, sm=1.05, sa=0.08, vm=0.66),
        "leaves": _m(150, sm=0.9, sa=0.12, vm=0.5),
        "bark": _m(25, sm=0.8, vm=0.55),
        "path": _m(34, sm=0.9, sa=0.05, vm=0.62),
        "cliff": _m(95, spread=0.2, sm=0.55, sa=0.1, vm=0.7),
        "stone": _m(105, spread=0.2, sm=0.45, sa=0.18, vm=0.8),
        "bank": _m(30, sm=0.9, vm=0.6),
        "water": _m(178, sm=0.85, sa=0.1, vm=0.55),
        "wood": _m(24, sm=0.9, vm=0.72),
        "roof": _m(100, spread=0.1, sm=0.5, sa=0.28, vm=0.62),
    },
    # Snow for grass, ice for water, grey-blue cliffs.
    "snow": {
        "ground": _m(210, spread=0.1, sm=0.12, sa=0.03, vm=0.3, va=0.68),
        "leaves": _m(178, spread=0.3, sm=0.5, sa=0.05, vm=0.75, va=0.1, vg=0.8),
        "bark": _m(215, sm=0.3, vm=0.6),
        "path": _m(215, spread=0.1, sm=0.25, sa=0.06, vm=0.55, va=0.25),
        "cliff": _m(214, spread=0.1, sm=0.3, sa=0.1, vm=0.9),
        "stone": _m(212, spread=0.1, sm=0.3, sa=0.08, vm=0.85, va=0.05),
        "bank": _m(214, spread=0.1, sm=0.3, sa=0.1, vm=0.5),
        "water": _m(192, spread=0.2, sm=0.35, sa=0.22, vm=0.45, va=0.45),
        "wood": _m(28, sm=0.6, vm=0.85),
        "roof": _m(210, spread=0.1, sm=0.1, sa=0.03, vm=0.35, va=0.62),
    },
    # Muddy greens and browns, murky water, planks.
    "marsh": {
        "ground": _m(72, sm=0.75, sa=0.05, vm=0.68),
        "leaves": _m(62, sm=0.7, sa=0.05, vm=0.45),
        "bark": _m(28, sm=0.8, vm=0.55),
        "path": _m(32, sm=0.85, sa=0.08, vm=0.58),
        "cliff": _m(36, sm=0.75, sa=0.05, vm=0.62),
        "stone": _m(62, spread=0.2, sm=0.4, sa=0.12, vm=0.72),
        "bank": _m(30, sm=0.9, vm=0.55),
        "water": _m(92, spread=0.2, sm=0.5, sa=0.15, vm=0.34),
        "wood": _m(30, sm=0.7, vm=0.8),
        "roof": _m(38, spread=0.1, sm=0.5, sa=0.3, vm=0.6),
    },
    # Violet and teal ground, glowing stone.
    "magic": {
        "ground": _m(276, sm=0.9, sa=0.12, vm=0.8),
        "leaves": _m(305, sm=0.8, sa=0.1, vm=0.62),
        "bark": _m(260, sm=0.6, vm=0.5),
        "path": _m(176, sm=0.75, sa=0.15, vm=0.85),
        "cliff": _m(252, spread=0.2, sm=0.7, sa=0.15, vm=0.62),
        "stone": _m(172, spread=0.1, sm=0.6, sa=0.25, vm=1.15, vg=0.8),
        "bank": _m(288, sm=0.8, vm=0.5),
        "water": _m(200, spread=0.2, sm=0.9, sa=0.1, vm=0.95),
        "wood": _m(262, sm=0.5, vm=0.75),
        "roof": _m(268, spread=0.1, sm=0.5, sa=0.2, vm=0.72),
    },
}


def colour_class(h, s, v):
    """h in degrees, s and v in 0..1."""
    if s < 0.12 or v < 0.06:
        return "grey"
    if 55 <= h < 165:
        return "green"
    if 165 <= h < 320:
        return "blue"
    return "brown"


def _warm(h, s):
    return (h < 70 or h >= 345) and s > 0.15


def fire_mask(rows):
    """The flames of a lava picture: bright warm pixels, grown over the darker warm pixels of
    their outlines (which share their colours with the scorched bank, so need the seeds)."""
    hsv = [[colorsys.rgb_to_hsv(r / 255, g / 255, b / 255) for r, g, b, _ in row] for row in rows]
    mask = [[_warm(h * 360, s) and ((s > 0.45 and v > 0.72) or v > 0.85) for h, s, v in row] for row in hsv]
    for _ in range(FIRE_GROWTH):
        grown = [row[:] for row in mask]
        for y, row in enumerate(hsv):
            for x, (h, s, v) in enumerate(row):
                if mask[y][x] or not (_warm(h * 360, s) and s > 0.3):
                    continue
                if any(0 <= y + dy < len(mask) and 0 <= x + dx < len(row) and mask[y + dy][x + dx]
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    grown[y][x] = True
        mask = grown
    return mask


FIRE_GROWTH = 3


def recolour_pixel(px, classes, look):
    r, g, b, a = px
    if a == 0:
        return px
    h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
    h *= 360
    cls = colour_class(h, s, v)
    material = classes.get(cls)
    m = look.get(material) if material else None
    if m is None:
        return px
    centre = CENTRES[cls]
    offset = 0.0 if centre is None else ((h - centre + 180) % 360 - 180) * m["spread"]
    nh = ((m["hue"] + offset) % 360) / 360
    ns = min(1.0, max(0.0, s * m["sm"] + m["sa"]))
    nv = min(1.0, max(0.0, (v ** m["vg"]) * m["vm"] + m["va"]))
    nr, ng, nb = colorsys.hsv_to_rgb(nh, ns, nv)
    return (round(nr * 255), round(ng * 255), round(nb * 255), a)


def recolour(rows, kind, look):
    columns = len(rows[0]) // TILE
    by_tile = {}
    for ids, classes in kind.get("tiles", []):
        for i in ids:
            by_tile[i] = classes
    fire = fire_mask(rows) if kind.get("keep_fire") else None
    cache = {}
    out = []
    for y, row in enumerate(rows):
        new_row = []
        for x, px in enumerate(row):
            tile = (y // TILE) * columns + x // TILE
            if fire and fire[y][x]:
                new_row.append(px)
                continue
            classes = by_tile.get(tile, kind["classes"])
            key = (px, id(classes))
            if key not in cache:
                cache[key] = recolour_pixel(px, classes, look)
            new_row.append(cache[key])
        out.append(new_row)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    a = ap.parse_args()
    tiles_dir = os.path.join(a.content, "tiles")
    for name, kind in TILESETS.items():
        with open(os.path.join(tiles_dir, name + ".tsj"), encoding="utf-8") as f:
            tileset = json.load(f)
        rows = read_png(os.path.join(tiles_dir, tileset["image"]))
        for world, info in WORLD_LOOKS.items():
            folder = info["folder"]
            out_dir = os.path.join(tiles_dir, folder)
            os.makedirs(out_dir, exist_ok=True)
            write_png(os.path.join(out_dir, tileset["image"]), recolour(rows, kind, LOOKS[folder]))
            with open(os.path.join(out_dir, name + ".tsj"), "w", encoding="utf-8") as f:
                json.dump(dict(tileset, name=f"{name}_{folder}"), f, indent=2)
                f.write("\n")
        print(f"{name}: {', '.join(i['folder'] for i in WORLD_LOOKS.values())}")
    # Roofs are the house pictures without their walls' colliders: the ground behind a house,
    # drawn over whoever walks there.
    with open(os.path.join(tiles_dir, "house_walls.tsj"), encoding="utf-8") as f:
        roofs = dict(json.load(f), name="house_roofs", tiles=[])
    for folder in [""] + [i["folder"] for i in WORLD_LOOKS.values()]:
        with open(os.path.join(tiles_dir, folder, "house_roofs.tsj"), "w", encoding="utf-8") as f:
            json.dump(dict(roofs, name="house_roofs" + (f"_{folder}" if folder else "")), f, indent=2)
            f.write("\n")
    for name, kind in SPRITES.items():
        with open(os.path.join(a.content, "sprites", name + ".json"), encoding="utf-8") as f:
            sheet = json.load(f)
        rows = read_png(os.path.join(a.content, "sprites", sheet["image"]))
        for info in WORLD_LOOKS.values():
            folder = info["folder"]
            write_png(os.path.join(a.content, "sprites", f"{name}_{folder}.png"), recolour(rows, kind, LOOKS[folder]))
            with open(os.path.join(a.content, "sprites", f"{name}_{folder}.json"), "w", encoding="utf-8") as f:
                json.dump(dict(sheet, image=f"{name}_{folder}.png"), f, indent=2)
                f.write("\n")
    for template, sprite in TEMPLATE_VARIANTS.items():
        with open(os.path.join(a.content, "templates", template + ".json"), encoding="utf-8") as f:
            text = f.read()
        for info in WORLD_LOOKS.values():
            folder = info["folder"]
            own = sprite.replace(".json", f"_{folder}.json")
            with open(os.path.join(a.content, "templates", f"{template}_{folder}.json"), "w", encoding="utf-8") as f:
                f.write(text.replace(sprite, own))
    # The water surface sprite shows the pond's water cell: each world's shows its own pond.
    with open(os.path.join(a.content, "sprites", "water.json"), encoding="utf-8") as f:
        water = json.load(f)
    for info in WORLD_LOOKS.values():
        if info["water"]:
            with open(os.path.join(a.content, info["water"]), "w", encoding="utf-8") as f:
                json.dump(dict(water, image=f"../tiles/{info['folder']}/pond.png"), f, indent=2)
                f.write("\n")


if __name__ == "__main__":
    main()
