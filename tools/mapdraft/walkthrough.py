#!/usr/bin/env python3
"""Writes an input replay that walks the hero from his start to an object of a level map.

A quick check that a level still plays from door to door, and the source of the recorded
walk-throughs the tests replay. The route is the cheapest one over the cells the game's
navigation grid counts as walkable (floor, and no wall, block or spikes on any layer) and
free of props, chests, spike plates and deadly balls, kept off the edges and away from enemies and hazards, in straight legs; each leg holds the arrows for as many frames as the hero
needs at his walking speed.

Usage: walkthrough.py MAP.tmj TARGET [--via OBJECT ...] [--dash] [--start-frame N] [-o OUT.txt]
TARGET and each --via stop (visited in order on the way) are an object name ("ExitDoor")
or template ("Keys/Key"). The replay format is the
game's --input format: "<frame> <name> <value>" lines.
"""
import argparse
import heapq
import json
import os
import sys

# Hero speed per fixed step (4 units/s at 1/60 s, less the body's linear drag), measured.
STEP = 0.06579
# How far a dash carries the hero in its 0.3 s (18 steps), measured; the leg it is in is
# shorter by the frames walking would have needed for the difference.
DASH_CARRY = 2.65
DASH_STEPS = 18
# The game gives the controls to the hero 2 s after the start (the game manager's start).
FIRST_FRAME = 121


def load(path):
    with open(path, encoding="utf-8") as f:
        m = json.load(f)
    base = os.path.dirname(path)
    kinds = {}  # gid -> collider kind
    for ts in m["tilesets"]:
        with open(os.path.join(base, ts["source"]), encoding="utf-8") as f:
            t = json.load(f)
        for tile in t.get("tiles", []):
            for p in tile.get("properties", []):
                if p["name"] == "collider":
                    kinds[ts["firstgid"] + tile["id"]] = p["value"]
    w, h = m["width"], m["height"]
    floor = [[False] * w for _ in range(h)]
    blocked = [[False] * w for _ in range(h)]
    objects = []
    for layer in m["layers"]:
        if layer["type"] == "tilelayer":
            for i, g in enumerate(layer["data"]):
                k = kinds.get(g & 0x0FFFFFFF)
                if k == "floor":
                    floor[i // w][i % w] = True
                elif k in ("wall", "block", "spikes"):
                    blocked[i // w][i % w] = True
        elif layer["type"] == "objectgroup":
            objects += layer["objects"]
    walk = [[floor[y][x] and not blocked[y][x] for x in range(w)] for y in range(h)]
    holes = {(x, y) for y in range(h) for x in range(w) if not floor[y][x] and not blocked[y][x]}
    return m, walk, holes, objects


def cell_of(o, tile):
    x, y = o["x"], o["y"]
    if not o.get("point") and (o.get("width", 0) or o.get("height", 0)):
        x += o["width"] / 2
        y += o["height"] / 2
    return int(x // tile), int(y // tile)


def bridges(walk, holes):
    """Holes one tile wide between walkable cells in a row or column: a dash clears them."""
    h, w = len(walk), len(walk[0])

    def ok(x, y):
        return 0 <= x < w and 0 <= y < h and walk[y][x]

    return {(x, y) for x, y in holes if (ok(x - 1, y) and ok(x + 1, y)) or (ok(x, y - 1) and ok(x, y + 1))}


def route(walk, start, goal, dash=frozenset(), danger=None):
    """Cheapest 4-neighbour route; cells next to an edge cost more, so it keeps to the middle.
    Cells in `dash` are holes to dash over, taken only where walking does not get through;
    `danger` adds a cost per cell (near enemies)."""
    h, w = len(walk), len(walk[0])

    def ok(x, y):
        return (0 <= x < w and 0 <= y < h and walk[y][x]) or (x, y) in dash

    def cost(x, y):
        if (x, y) in dash:
            return 200
        near = sum(not ok(x + dx, y + dy) or (x + dx, y + dy) in dash for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        return 1 + 4 * near + (danger.get((x, y), 0) if danger else 0)

    dist = {start: 0}
    prev = {}
    todo = [(0, start)]
    while todo:
        d, c = heapq.heappop(todo)
        if c == goal:
            break
        if d > dist[c]:
            continue
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (c[0] + dx, c[1] + dy)
            if ok(*n) and d + cost(*n) < dist.get(n, 1e18):
                dist[n] = d + cost(*n)
                prev[n] = c
                heapq.heappush(todo, (dist[n], n))
    if goal not in dist:
        return None
    path = [goal]
    while path[-1] != start:
        path.append(prev[path[-1]])
    return path[::-1]


def legs(path):
    """Straight runs: (dx, dy, cells, index of the run's first cell in path), with dy in map
    rows (down is positive)."""
    out = []
    for i, (a, b) in enumerate(zip(path, path[1:])):
        d = (b[0] - a[0], b[1] - a[1])
        if out and out[-1][:2] == d:
            out[-1] = (d[0], d[1], out[-1][2] + 1, out[-1][3])
        else:
            out.append((d[0], d[1], 1, i))
    return out


def replay(path, dash, first_frame):
    """Input lines (frame, text); a dash starts from the middle of the last cell before a hole."""
    lines = []
    frame = first_frame
    for dx, dy, cells, first in legs(path):
        frames = max(1, round(cells / STEP))
        axis, value = ("Horizontal", dx) if dx else ("Vertical", -dy)
        lines.append((frame, f"{axis} {value}"))
        for k in range(cells):
            if path[first + k + 1] in dash and path[first + k] not in dash:
                f = frame + round(k / STEP)
                lines += [(f, "Fire2 1"), (f + 1, "Fire2 0")]
                frames -= round((DASH_CARRY - DASH_STEPS * STEP) / STEP)
        frame += frames
        lines.append((frame, f"{axis} 0"))
    lines.sort(key=lambda fl: fl[0])
    return [f"{f} {text}" for f, text in lines], frame


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("map")
    ap.add_argument("target")
    ap.add_argument("--via", action="append", default=[], help="an object to visit first (repeatable)")
    ap.add_argument("--dash", action="store_true", help="dash over one-tile holes where walking does not get through")
    ap.add_argument("--start-frame", type=int, default=FIRST_FRAME)
    ap.add_argument("-o", "--out")
    a = ap.parse_args()
    m, walk, holes, objects = load(a.map)
    tile = m["tilewidth"]
    heroes = [o for o in objects if o.get("type") == "Characters/Hero"]
    if len(heroes) != 1:
        sys.exit(f"{a.map}: needs one hero")
    start = cell_of(heroes[0], tile)
    # Props and chests have solid bodies: walk round them as round walls.
    for o in objects:
        if o.get("type", "").startswith(("Props/", "Chests/")):
            x, y = cell_of(o, tile)
            walk[y][x] = False
    # Spike plates and deadly balls kill outright, god mode or not: never step on one.
    for o in objects:
        if o.get("type") in ("Hazards/Spikes", "Hazards/DeadlyBlock"):
            x, y = cell_of(o, tile)
            walk[y][x] = False
    dash = frozenset(bridges(walk, holes)) if a.dash else frozenset()
    # Give enemies a wide berth: a recorded walk cannot react, so it cannot fight.
    danger = {}
    for o in objects:
        if o.get("type", "").startswith("Enemies/"):
            ex, ey = cell_of(o, tile)
            for y in range(ey - 5, ey + 6):
                for x in range(ex - 5, ex + 6):
                    d = max(abs(x - ex), abs(y - ey))
                    danger[(x, y)] = danger.get((x, y), 0) + 8 * (6 - d)
    # Other hazards only hurt: keep a step away from them where the way allows.
    for o in objects:
        if o.get("type", "").startswith("Hazards/"):
            hx, hy = cell_of(o, tile)
            for y in range(hy - 2, hy + 3):
                for x in range(hx - 2, hx + 3):
                    d = max(abs(x - hx), abs(y - hy))
                    danger[(x, y)] = danger.get((x, y), 0) + 8 * (3 - d)
    path = [start]
    for stop in a.via + [a.target]:
        found = [o for o in objects if stop in (o.get("name"), o.get("type"))]
        if not found:
            sys.exit(f"{a.map}: no object named {stop!r}")
        leg = route(walk, path[-1], cell_of(found[0], tile), dash, danger)
        if leg is None:
            sys.exit(f"{a.map}: no walking route from {path[-1]} to {stop}")
        path += leg[1:]
    lines, end = replay(path, dash, a.start_frame)
    stops = " by ".join([a.target] + a.via[::-1]) if a.via else a.target
    text = "\n".join([f"# {os.path.basename(a.map)}: the hero walks from {start} to {stops} {path[-1]}",
                      f"# written by tools/mapdraft/walkthrough.py; the walk ends at frame {end}"] + lines) + "\n"
    if a.out:
        with open(a.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
