#!/usr/bin/env python3
"""Turns an ASCII level draft into a Tiled JSON map (content/scenes/<Name>.tmj).

Drafting a 60x30 level tile by tile in the editor is slow; sketching it as text is quick and
keeps the layout readable in review. The .tmj this writes is what the game loads and what
authors keep editing in Tiled; re-running the draft overwrites such edits, so once a level is
polished by hand, stop regenerating it.

Usage: mapdraft.py DRAFT.txt [-o OUT.tmj] [--content DIR] [--all] [--tracked] [--world NAME]
Objects whose template does not exist yet (with --tracked: is not committed yet) are left
out and listed unless --all is given, so that the written map always loads.

Draft format (see tools/mapdraft/README.md for the whole legend):
    [grid]        rows of terrain and object marker characters
    [markers]     <char> <template> [name=..] [prop=value ...]   one object per occurrence
    [world]       the WorldId name of the level's world (CentralTown when left out)
    [objects]     <name> <template> <x>,<y> [w,h | line x,y x,y ...] [prop=value ...]
                  (tile coordinates: column, row; rectangles and lines in tile units)
A property value "@name" refers to a named object (a Tiled "object" property).
"""
import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from worldtiles import WORLD_LOOKS  # noqa: E402

TILE = 50

# Tilesets in the order they are listed in every map (first gids follow from tile counts).
TILESETS = [
    ("grass", 64), ("grass_paths", 64), ("cliff", 60), ("pit", 60), ("pond", 60), ("rocks", 96),
    ("spikes", 60), ("lava", 60), ("house_walls", 64), ("dungeon_floor", 24), ("dungeon_floor_dark", 24),
    ("boulders", 4), ("house_roofs", 64), ("hedges", 12),
]
FIRST_GID = {}
_gid = 1
for _name, _count in TILESETS:
    FIRST_GID[_name] = _gid
    _gid += _count

PLAIN_GRASS = [0, 8, 16, 28, 29, 40, 41]
TREES = [36, 37, 38, 39, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63]
PLANKS = [6, 7, 14, 15]
DIRT = [4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 17, 18, 41, 42, 44, 45]  # grass_paths, all dirt
DUNGEON = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]
DUNGEON_DARK = [0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 16, 17]
BOULDERS = [0, 1, 2, 3]  # whole rocks on a clear ground (tools/mapdraft/boulders.py)
ROCK_PEBBLES = [21, 22, 32, 33, 45, 46, 58, 59]

# The worlds a level may belong to (the game's WorldId names).
WORLDS = ["CentralTown", "AncientForest", "SnowyMountains", "Marshlands", "MagicSpawn"]

# Characters that are floor for the purpose of choosing the floor under an object marker or a rock.
FLOOR_CHARS = ".,:;=r"
TERRAIN_CHARS = FLOOR_CHARS + '#TR~P^Lh"'


def pick(options, x, y, salt=0):
    return options[(x * 7349 + y * 1931 + salt * 313 + (x * y) % 17) % len(options)]


def gid(tileset, local_id):
    return FIRST_GID[tileset] + local_id


def region_tile(same, x, y, interior, north, south, west, east, corners=None):
    """Chooses among the edge and interior tiles of a 6x6 'framed square' tileset block.
    `corners` (north-west, north-east, south-west, south-east) where the set has usable ones."""
    n, s, w, e = same(x, y - 1), same(x, y + 1), same(x - 1, y), same(x + 1, y)
    if corners:
        if not n and not w and s and e:
            return corners[0]
        if not n and not e and s and w:
            return corners[1]
        if not s and not w and n and e:
            return corners[2]
        if not s and not e and n and w:
            return corners[3]
    if not n:
        return pick(north, x, y)
    if not s:
        return pick(south, x, y)
    if not w:
        return pick(west, x, y)
    if not e:
        return pick(east, x, y)
    return pick(interior, x, y)


# Grass round a framed square: the set's own ring tiles carry the bank's shading onto the grass.
# Keyed by where the region lies from the cell: sides first, then the diagonals.
RING = {"S": [1, 2, 3, 4], "N": [51, 52, 53, 54], "E": [10, 20, 30, 40], "W": [15, 25, 35, 45],
        "SE": [0], "SW": [5], "NE": [50], "NW": [55]}


def ring_tile(inside, x, y):
    """The ring tile for a floor cell next to a region, or None when no region cell touches it."""
    for key, (dx, dy) in (("S", (0, 1)), ("N", (0, -1)), ("E", (1, 0)), ("W", (-1, 0)),
                          ("SE", (1, 1)), ("SW", (-1, 1)), ("NE", (1, -1)), ("NW", (-1, -1))):
        if inside(x + dx, y + dy):
            return pick(RING[key], x, y)
    return None


def cliff_tile(wall, x, y, height):
    """A cliff cell's tile, so that each column of wall reads as one face: the grass lip (row 0)
    under floor above, the foot (row 4) over floor below, the rows between in their order."""
    up = 0
    while y - up - 1 >= 0 and wall(x, y - up - 1):
        up += 1
    down = 0
    while y + down + 1 < height and wall(x, y + down + 1):
        down += 1
    floor_above, floor_below = y - up > 0, y + down < height - 1
    if floor_above and up == 0 and (down > 0 or not floor_below):
        return (0, 1, 2, 3, 4, 5, 4, 5, 8, 9)[x % 10]  # row 0 without its two floor tiles
    if floor_below:
        row = 4 - down % 4
    elif floor_above:
        row = 1 + (up - 1) % 4
    else:
        row = 1 + y % 4
    return row * 10 + x % 10


def hedge_tile(hedge, x, y):
    """A hedge cell's tile (tools/mapdraft/hedges.py): its shaded foot over floor below, its
    lit top under floor above, its body between."""
    row = 2 if not hedge(x, y + 1) else 0 if not hedge(x, y - 1) else 1
    return row * 4 + pick((0, 1, 2, 3), x, y)


class Draft:
    def __init__(self, path):
        self.path = path
        self.grid = []
        self.markers = {}
        self.objects = []
        self.world = None
        section = None
        with open(path, encoding="utf-8") as f:
            for lineno, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                if section != "grid" and line.strip().startswith("#"):
                    continue
                if line.strip().startswith("[") and line.strip().endswith("]"):
                    section = line.strip()[1:-1]
                    continue
                if section == "grid":
                    if line.strip() == "":
                        continue
                    self.grid.append(line.rstrip())
                elif section == "markers" and line.strip():
                    parts = line.split()
                    if len(parts[0]) != 1:
                        self._fail(lineno, "a marker is one character")
                    self.markers[parts[0]] = (parts[1], parts[2:])
                elif section == "objects" and line.strip():
                    self.objects.append((lineno, line.split()))
                elif section == "world" and line.strip():
                    if line.strip() not in WORLDS:
                        self._fail(lineno, f"unknown world {line.strip()!r}: one of {', '.join(WORLDS)}")
                    self.world = line.strip()
                elif line.strip():
                    self._fail(lineno, "text outside a section")
        if not self.grid:
            self._fail(0, "no [grid]")
        self.width = max(len(r) for r in self.grid)
        self.height = len(self.grid)
        for y, row in enumerate(self.grid):
            if len(row) != self.width:
                self._fail(0, f"grid row {y} is {len(row)} wide, the widest is {self.width}")
        for y, row in enumerate(self.grid):
            for x, ch in enumerate(row):
                if ch not in TERRAIN_CHARS and ch not in self.markers:
                    self._fail(0, f"unknown character {ch!r} at column {x}, row {y}")

    def _fail(self, lineno, message):
        sys.exit(f"{self.path}:{lineno}: {message}")

    def at(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            return self.grid[y][x]
        return "#"

    def terrain(self, x, y):
        """The terrain character of a cell; markers take the floor most common around them."""
        ch = self.at(x, y)
        return ch if ch in TERRAIN_CHARS else self.floor_around(x, y)

    def floor_around(self, x, y):
        counts = {}
        for r in range(1, 4):
            for dx, dy in ((-r, 0), (r, 0), (0, -r), (0, r)):
                c = self.at(x + dx, y + dy)
                if c in FLOOR_CHARS:
                    counts[c] = counts.get(c, 0) + 1
            if counts:
                break
        return max(sorted(counts), key=lambda c: counts[c]) if counts else "."


def floor_tile(d, ch, x, y):
    t = d.terrain
    if ch == ",":
        return gid("grass_paths", pick(DIRT, x, y))
    if ch == ":":
        return gid("dungeon_floor", pick(DUNGEON, x, y))
    if ch == ";":
        return gid("dungeon_floor_dark", pick(DUNGEON_DARK, x, y))
    if ch == "=":
        return gid("grass", pick(PLANKS, x, y))
    if ch == "T":
        return gid("grass", pick(TREES, x, y))
    if ch == "r":
        return gid("rocks", pick(ROCK_PEBBLES, x, y))
    for region, tileset in (("~", "pond"), ("^", "spikes")):
        ring = ring_tile(lambda a, b: t(a, b) == region, x, y)
        if ring is not None:
            return gid(tileset, ring)
    return gid("grass", pick(PLAIN_GRASS, x, y))


def build_layers(d):
    ground, walls = [], []
    roofs = [0] * (d.width * d.height)
    t = d.terrain
    for y in range(d.height):
        for x in range(d.width):
            ch = t(x, y)
            g, w = gid("grass", pick(PLAIN_GRASS, x, y)), 0
            if ch in FLOOR_CHARS + "T":
                g = floor_tile(d, ch, x, y)
            elif ch == "R":
                # A boulder stands on the floor round it; the floor under it is never walked on.
                g = floor_tile(d, d.floor_around(x, y), x, y)
                w = gid("boulders", pick(BOULDERS, x, y))
            elif ch == "~":
                same = lambda a, b: t(a, b) == "~"
                g = gid("pond", region_tile(same, x, y, [22, 23, 32, 33], [12, 13], [42, 43], [21, 31], [24, 34],
                                            [11, 14, 41, 44]))
            elif ch == "P":
                same = lambda a, b: t(a, b) == "P"
                g = gid("pit", region_tile(same, x, y, [22, 23, 32, 33], [12, 13], [42, 43], [21, 31], [24, 34]))
            elif ch == "^":
                same = lambda a, b: t(a, b) == "^"
                g = gid("spikes", region_tile(same, x, y, [22, 23, 32, 33], [12, 13], [42, 43], [21, 31], [24, 34],
                                              [11, 14, 41, 44]))
            elif ch == "L":
                same = lambda a, b: t(a, b) == "L"
                g = gid("lava", region_tile(same, x, y, [22, 23, 32, 33], [12, 13], [42, 43], [22, 32], [23, 33]))
            elif ch == "#":
                w = gid("cliff", cliff_tile(lambda a, b: t(a, b) == "#", x, y, d.height))
            elif ch == '"':
                g = floor_tile(d, d.floor_around(x, y), x, y)
                w = gid("hedges", hedge_tile(lambda a, b: t(a, b) == '"', x, y))
            elif ch == "h":
                top = y
                while t(x, top - 1) == "h":
                    top -= 1
                row = min(y - top, 3)
                if is_roof(d, x, y):
                    roofs[y * d.width + x] = gid("house_roofs", row * 8 + (x % 8))
                else:
                    w = gid("house_walls", row * 8 + (x % 8))
            ground.append(g)
            walls.append(w)
    return ground, walls, roofs


def is_roof(d, x, y):
    """A house's upper rows are its roof: the ground behind it, drawn over whoever walks there.
    The two bottom rows stay wall, so someone standing in front never has the roof over their head."""
    if d.terrain(x, y) != "h":
        return False
    top, bottom = y, y
    while d.terrain(x, top - 1) == "h":
        top -= 1
    while d.terrain(x, bottom + 1) == "h":
        bottom += 1
    return y - top < (bottom - top + 1) - 2


def roof_areas(d):
    """The roofs, one per joined group of roof cells: (cells, left, top, right, bottom)."""
    seen, areas = set(), []
    for y in range(d.height):
        for x in range(d.width):
            if (x, y) in seen or not is_roof(d, x, y):
                continue
            stack, cells = [(x, y)], []
            seen.add((x, y))
            while stack:
                cx, cy = stack.pop()
                cells.append((cx, cy))
                for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                    if (nx, ny) not in seen and 0 <= nx < d.width and 0 <= ny < d.height and is_roof(d, nx, ny):
                        seen.add((nx, ny))
                        stack.append((nx, ny))
            xs, ys = [c[0] for c in cells], [c[1] for c in cells]
            areas.append((cells, min(xs), min(ys), max(xs), max(ys)))
    return areas


def typed_property(name, value, ids, where):
    if value.startswith("@"):
        if value[1:] not in ids:
            sys.exit(f"{where}: property {name}: no object named {value[1:]!r}")
        return {"name": name, "type": "object", "value": ids[value[1:]]}
    if value in ("true", "false"):
        return {"name": name, "type": "bool", "value": value == "true"}
    try:
        return {"name": name, "type": "int", "value": int(value)}
    except ValueError:
        pass
    try:
        return {"name": name, "type": "float", "value": float(value)}
    except ValueError:
        pass
    return {"name": name, "type": "string", "value": value}


def template_exists(content, template, tracked):
    path = os.path.join(content, "templates", template + ".json")
    if tracked is not None:
        return os.path.realpath(path) in tracked
    return os.path.isfile(path)


def tracked_files(content):
    """Template files committed to git: a template still being written may name a component
    that is not in the build yet."""
    out = subprocess.run(["git", "ls-files", "--full-name", "templates"], cwd=content, capture_output=True,
                         text=True, check=True).stdout
    top = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=content, capture_output=True, text=True,
                         check=True).stdout.strip()
    return {os.path.realpath(os.path.join(top, line)) for line in out.splitlines()}


def world_variant(content, template, folder):
    variant = f"{template}_{folder}"
    return variant if os.path.isfile(os.path.join(content, "templates", variant + ".json")) else template


def build_objects(d, content, keep_missing, tracked):
    """Returns (objects, skipped templates). Ids: named objects first, so references resolve."""
    pending = []  # (name, template, props, shape dict)
    for lineno, parts in d.objects:
        name, template, pos = parts[0], parts[1], parts[2]
        x, y = (float(v) for v in pos.split(","))
        shape = {"x": x * TILE, "y": y * TILE, "width": 0, "height": 0, "point": True}
        rest = parts[3:]
        if rest and "," in rest[0] and "=" not in rest[0]:
            w, h = (float(v) for v in rest[0].split(","))
            shape = {"x": x * TILE, "y": y * TILE, "width": w * TILE, "height": h * TILE}
            rest = rest[1:]
        elif rest and rest[0] == "line":
            pts = [(0.0, 0.0)]
            i = 1
            while i < len(rest) and "=" not in rest[i]:
                px, py = (float(v) for v in rest[i].split(","))
                pts.append(((px - x) * TILE, (py - y) * TILE))
                i += 1
            shape = {"x": x * TILE, "y": y * TILE, "width": 0, "height": 0,
                     "polyline": [{"x": a, "y": b} for a, b in pts]}
            rest = rest[i:]
        pending.append((name, template, rest, shape, f"{d.path}:{lineno}"))
    for y in range(d.height):
        for x in range(d.width):
            ch = d.grid[y][x]
            if ch in d.markers:
                template, props = d.markers[ch]
                name = template.rsplit("/", 1)[-1]
                extra = []
                for p in props:
                    if p.startswith("name="):
                        name = p[5:]
                    else:
                        extra.append(p)
                shape = {"x": (x + 0.5) * TILE, "y": (y + 0.5) * TILE, "width": 0, "height": 0, "point": True}
                pending.append((name, template, extra, shape, f"{d.path}: marker {ch!r} at {x},{y}"))
    # Open water moves: every pond cell gets a drifting water surface over its tile, showing the
    # world's own water; frozen water lies still.
    look = WORLD_LOOKS.get(d.world)
    water = ["SpriteRenderer.sprite=" + look["water"]] if look and look["water"] else []
    for y in range(d.height):
        for x in range(d.width):
            if d.grid[y][x] == "~" and (look is None or look["water"]):
                shape = {"x": (x + 0.5) * TILE, "y": (y + 0.5) * TILE, "width": 0, "height": 0, "point": True}
                pending.append(("Water", "Scenery/Water", water, shape, f"{d.path}: pond at {x},{y}"))
    # Whoever walks behind a roof sees it turn half see-through.
    for i, (_, left, top, right, bottom) in enumerate(roof_areas(d), 1):
        shape = {"x": left * TILE, "y": top * TILE, "width": (right - left + 1) * TILE,
                 "height": (bottom - top + 1) * TILE}
        pending.append((f"Roof{i}", "Scenery/HouseRoof", [f"PropsPositionHelper.tileLayer=Roof{i}"], shape,
                        f"{d.path}: roof at {left},{top}"))
    # A level plays its world's music unless its draft names a track of its own.
    if look:
        for p in pending:
            if p[1] == "Game/LevelManager" and not any(q.split("=", 1)[0].endswith("levelMusic") for q in p[2]):
                p[2].append("LevelManager.levelMusic=" + look["music"])

    # A template with a world's own variant (Props/Tree_snow: the tree in the snow's colours) is
    # placed in its stead in that world.
    if look:
        pending = [(n, world_variant(content, t, look["folder"]), *rest) for n, t, *rest in pending]
    skipped = set()
    kept = [p for p in pending if keep_missing or template_exists(content, p[1], tracked) or skipped.add(p[1])]
    ids = {}
    for i, p in enumerate(kept, 1):
        ids.setdefault(p[0], i)
    objects = []
    for i, (name, template, props, shape, where) in enumerate(kept, 1):
        o = {"id": i, "name": name, "type": template, "rotation": 0, "visible": True}
        o.update(shape)
        plist = []
        for p in props:
            if "=" not in p:
                sys.exit(f"{where}: expected prop=value, got {p!r}")
            k, v = p.split("=", 1)
            if k == "rotation":  # the object's own turn (degrees clockwise, as Tiled keeps it)
                o["rotation"] = float(v)
                continue
            if v.startswith("@") and v[1:] not in ids and not keep_missing:
                sys.exit(f"{where}: property {k}: {v[1:]!r} is missing (its template does not exist yet)")
            plist.append(typed_property(k, v, ids, where))
        if plist:
            o["properties"] = plist
        objects.append(o)
    return objects, sorted(skipped)


def tile_folder(world):
    """Where a world's tilesets lie under content/tiles/, with its slash ("" for the town's)."""
    look = WORLD_LOOKS.get(world)
    return look["folder"] + "/" if look else ""


def build_map(d, content, keep_missing, tracked):
    ground, walls, roof_cells = build_layers(d)
    objects, skipped = build_objects(d, content, keep_missing, tracked)
    layer = lambda lid, name, data, order: {
        "id": lid, "name": name, "type": "tilelayer", "width": d.width, "height": d.height, "x": 0, "y": 0,
        "opacity": 1, "visible": True, "data": data,
        "properties": [{"name": "sortingLayer", "type": "string", "value": "Ground"},
                       {"name": "sortingOrder", "type": "int", "value": order}]}
    # One layer per roof, over the characters, so each turns see-through on its own.
    roof_layers = []
    for i, (cells, *_) in enumerate(roof_areas(d), 1):
        data = [0] * (d.width * d.height)
        for x, y in cells:
            data[y * d.width + x] = roof_cells[y * d.width + x]
        roof_layers.append(dict(layer(3 + i, f"Roof{i}", data, 0), properties=[
            {"name": "sortingLayer", "type": "string", "value": "Foreground"},
            {"name": "sortingOrder", "type": "int", "value": 0}]))
    m = {
        "compressionlevel": -1, "width": d.width, "height": d.height, "infinite": False,
        "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.10.2",
        "tilewidth": TILE, "tileheight": TILE, "type": "map", "version": "1.10",
        "nextlayerid": 4 + len(roof_layers), "nextobjectid": len(objects) + 1,
        "tilesets": [{"firstgid": FIRST_GID[n], "source": f"../tiles/{tile_folder(d.world)}{n}.tsj"} for n, _ in TILESETS],
        "layers": [
            layer(1, "Ground", ground, 0),
            layer(2, "Walls", walls, 1),
            {"id": 3, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
             "opacity": 1, "visible": True, "objects": objects},
        ] + roof_layers,
    }
    if d.world:
        m["properties"] = [{"name": "world", "type": "string", "value": d.world}]
    return m, skipped


def dump(m):
    """Tiled-like layout: one tile row per line, one object per line, so diffs stay readable."""
    out = ["{"]
    keys = [k for k in m if k != "layers"]
    for k in keys:
        out.append(f' "{k}": {json.dumps(m[k])},')
    out.append(' "layers": [')
    for li, layer in enumerate(m["layers"]):
        out.append("  {")
        body = [k for k in layer if k not in ("data", "objects")]
        lines = [f'   "{k}": {json.dumps(layer[k])}' for k in body]
        if "data" in layer:
            w = layer["width"]
            rows = [",".join(str(v) for v in layer["data"][i:i + w]) for i in range(0, len(layer["data"]), w)]
            lines.append('   "data": [\n    ' + ",\n    ".join(rows) + "\n   ]")
        if "objects" in layer:
            objs = [json.dumps(o) for o in layer["objects"]]
            lines.append('   "objects": [' + ("\n    " + ",\n    ".join(objs) + "\n   " if objs else "") + "]")
        out.append(",\n".join(lines))
        out.append("  }" + ("," if li + 1 < len(m["layers"]) else ""))
    out.append(" ]")
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("draft")
    ap.add_argument("-o", "--out")
    ap.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    ap.add_argument("--all", action="store_true", help="keep objects whose template is missing")
    ap.add_argument("--tracked", action="store_true", help="count only templates committed to git")
    ap.add_argument("--world", choices=WORLDS, help="draw the level in this world instead of its own")
    a = ap.parse_args()
    d = Draft(a.draft)
    if a.world:
        d.world = a.world
    m, skipped = build_map(d, a.content, a.all, tracked_files(a.content) if a.tracked else None)
    out = a.out or os.path.join(a.content, "scenes", os.path.splitext(os.path.basename(a.draft))[0] + ".tmj")
    with open(out, "w", encoding="utf-8") as f:
        f.write(dump(m))
    print(f"{out}: {d.width}x{d.height}, {len(m['layers'][2]['objects'])} objects")
    for s in skipped:
        print(f"  left out (no template yet): {s}")


if __name__ == "__main__":
    main()
