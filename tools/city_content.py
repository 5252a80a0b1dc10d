#!/usr/bin/env python3
"""Writes the city that "Gameplay" is played in, and the play scene itself:

    python3 tools/city_content.py [--seed N]      # writes the files below (seed 7 by default)
    python3 tools/city_content.py --check         # exit 1 when the committed files differ from a fresh run

- content/templates/City.json: the ground and streets, lane markings, crossings, kerbed sidewalks, the blocks of
  buildings with their windows, the park with its trees, street lamps and the wall round the edge.
- content/templates/City Traffic.json: one route round every block in the lane next to it and one round the
  whole city in the perimeter's outer lane, with the car spawn points on them.
- content/templates/City People.json: civilian spawn points on the sidewalks and in the park, police posts;
  content/templates/City Civilian.json: the civilian they make, dressed in one of several outfits.
- content/scenes/Gameplay.json: the managers, the player rig, the play screen, the cars' cameras and controls,
  the city's three templates and the chain of levels (levels() below). The player's character models come from
  tools/main_menu_scene.py, which rewrites only those (the two generators may run in either order).

The same seed always gives the same city. The layout (+x east, +z north, metres): 5x5 blocks on an 80 m grid,
block centres at -160, -80, 0, 80, 160 on both axes, road centre lines half way between them (-200 .. 200).
A road is 8 m wide: one 4 m lane each way, right-hand traffic. A block is a kerbed plate 0.15 m high and 72 m
square with its corners cut back 2 m, so a car turning round it clears the kerb; its outer 4 m are sidewalk and
the buildings stand behind that, round a courtyard reached through alleys. The centre block is the park.

Traffic never crosses: each block's route runs clockwise seen from above in the lane next to the block, so every
turn is a right turn inside its own corner of a junction, and the perimeter route runs the other way in the
outer lane, passing the mouths of the side roads. Cars only ever meet head to tail.

People walk on the navigation mesh, which is baked from what is marked navigation-static: the sidewalk plates,
the crossings (invisible plates at road level across each road next to every junction), the park and the
courtyards. The roads are not, so civilians stay on the pavement and cross at the crossings.
"""
import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import city_pursuit_levels  # noqa: E402  the chain's pursuit and gang-fight levels

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "content", "templates")
SCENES = os.path.join(ROOT, "content", "scenes")

BLOCKS = 5
PITCH = 80.0  # metres between block centres
ROAD = 8.0  # road width, kerb to kerb
LANE = ROAD / 4  # lane centre, metres from the road's centre line
PLATE = PITCH - ROAD  # block plate side: 72
HALF = PLATE / 2  # 36
NOTCH = 2.0  # the plate's corners are cut back this far on both sides
SIDEWALK = 4.0
FRONT = HALF - SIDEWALK  # building fronts, metres from the block centre: 32
KERB_HEIGHT = 0.15
EDGE = BLOCKS * PITCH / 2  # the perimeter road's centre line: 200
WALL = EDGE + ROAD / 2 + 14  # the wall round the city
TURN_RADIUS = 6.0
ARC_STEPS = 4
CROSSING_WIDTH = 3.0
CROSSING_FROM_CORNER = NOTCH + 1.0 + CROSSING_WIDTH / 2  # crossing centre, from the plate's outer corner
PARK = (2, 2)

ASPHALT = [0.34, 0.35, 0.37, 1]
KERB = [0.78, 0.77, 0.74, 1]
PAVING = [0.66, 0.64, 0.6, 1]
MARKING = [0.95, 0.95, 0.92, 1]
GRASS = [0.36, 0.62, 0.3, 1]
GRAVEL = [0.8, 0.74, 0.6, 1]
COURTYARD = [0.58, 0.6, 0.56, 1]
GLASS = [0.24, 0.34, 0.46, 1]
SHOP_GLASS = [0.2, 0.27, 0.33, 1]
ROOF = [0.42, 0.42, 0.44, 1]
WALL_COLOUR = [0.7, 0.66, 0.6, 1]
FACADES = [
    [0.93, 0.87, 0.74, 1],  # cream
    [0.82, 0.5, 0.36, 1],  # terracotta
    [0.68, 0.78, 0.86, 1],  # pale blue
    [0.86, 0.76, 0.56, 1],  # sand
    [0.8, 0.8, 0.78, 1],  # light concrete
    [0.66, 0.33, 0.28, 1],  # brick
    [0.7, 0.84, 0.74, 1],  # mint
    [0.92, 0.8, 0.82, 1],  # rose
]
TRUNK = [0.42, 0.3, 0.2, 1]
LEAVES = [[0.26, 0.55, 0.24, 1], [0.3, 0.6, 0.22, 1], [0.22, 0.48, 0.26, 1]]
LAMP_POLE = [0.25, 0.27, 0.3, 1]
LAMP_LIGHT = [1.0, 0.95, 0.75, 1]

CARS = ["template:Saloon", "template:Van", "template:Sports Car"]

# The city's civilians: the lab's civilian in one of these outfits each (shirt, trousers, sleeves, head, skin,
# build), so a street reads as many people. Each differs from the five playable characters, the officers' navy
# and the enemies' red (tests/menus/menu_content_test.cpp checks).
SKIN = [[0.85, 0.68, 0.55, 1], [0.6, 0.42, 0.3, 1], [0.95, 0.8, 0.68, 1], [0.45, 0.3, 0.22, 1],
        [0.8, 0.6, 0.48, 1]]
OUTFITS = [
    ([0.92, 0.92, 0.9, 1], [0.35, 0.36, 0.4, 1], [0.92, 0.92, 0.9, 1], None, SKIN[0], 1.0),  # office shirt
    ([0.85, 0.3, 0.25, 1], [0.22, 0.3, 0.5, 1], [0.85, 0.3, 0.25, 1], None, SKIN[1], 1.0),  # red jacket, jeans
    ([0.85, 0.7, 0.2, 1], [0.35, 0.25, 0.18, 1], None, None, SKIN[2], 0.95),  # mustard tee
    ([0.15, 0.55, 0.6, 1], [0.65, 0.58, 0.42, 1], [0.15, 0.55, 0.6, 1], None, SKIN[3], 1.05),  # teal hoodie
    ([0.45, 0.3, 0.6, 1], [0.1, 0.1, 0.1, 1], None, None, SKIN[4], 0.9),  # purple top
    ([0.72, 0.62, 0.48, 1], [0.3, 0.22, 0.18, 1], [0.72, 0.62, 0.48, 1], [0.78, 0.78, 0.76, 1], SKIN[0], 1.12),
]


def city_civilian():
    outfits = []
    for shirt, trousers, sleeves, head, skin, bulk in OUTFITS:
        o = {"bodyColor": shirt, "legColor": trousers, "skinColor": skin, "bulk": bulk}
        # Short sleeves and bare heads show the skin.
        o["sleeveColor"] = sleeves or skin
        o["headColor"] = head or skin
        outfits.append(o)
    return {"template": "Civilian", "name": "City Civilian",
            "components": [{"type": "HumanoidWardrobe", "outfits": outfits}]}


def r3(v):
    return round(v, 3)


def block_centre(i):
    return -EDGE + PITCH / 2 + PITCH * i


def box(name, centre, size, colour, layer=None, collider=True, nav=False, unlit=False, shadows=True):
    """A box standing where it is drawn. A render-only box has no collider."""
    o = {"name": name}
    if layer:
        o["layer"] = layer
    o["position"] = [r3(c) for c in centre]
    o["scale"] = [r3(s) for s in size]
    comps = []
    if collider:
        c = {"type": "BoxCollider"}
        if nav:
            c["navigationStatic"] = True
        comps.append(c)
    material = {"color": colour}
    if unlit:
        material["unlit"] = True
    comps.append({"type": "MeshFilter", "mesh": "Box"})
    r = {"type": "MeshRenderer", "material": material}
    if not shadows:
        r["castShadows"] = False
    comps.append(r)
    o["components"] = comps
    return o


def flat(name, x0, z0, x1, z1, top, thickness, colour, **kw):
    return box(name, [(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2], [x1 - x0, thickness, z1 - z0], colour,
               **kw)


def group(name, children, oid=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    o["children"] = children
    return o


# ---- the static city --------------------------------------------------------------------------------------------


# Parking bays: recesses at road level cut into a block's sidewalk at the kerb, where a level's car stands
# clear of the traffic lane beside it (the lane's cars pass it by). Each is (block centre x, z, side, metres
# along the side from the block's centre); the sides are "N", "E", "S", "W".
BAY_DEPTH, BAY_LENGTH = 2.4, 6.4
BAYS = [(-160.0, -80.0, "E", 8.0), (80.0, -80.0, "S", 8.0)]


def bay_rect(cx, cz, side, along):
    """The bay's footprint, (x0, z0, x1, z1)."""
    if side in ("E", "W"):
        edge = cx + HALF if side == "E" else cx - HALF
        x0, x1 = sorted((edge, edge - BAY_DEPTH if side == "E" else edge + BAY_DEPTH))
        return x0, cz + along - BAY_LENGTH / 2, x1, cz + along + BAY_LENGTH / 2
    edge = cz + HALF if side == "N" else cz - HALF
    z0, z1 = sorted((edge, edge - BAY_DEPTH if side == "N" else edge + BAY_DEPTH))
    return cx + along - BAY_LENGTH / 2, z0, cx + along + BAY_LENGTH / 2, z1


def bay_spot(cx, cz, side, along):
    """The middle of a bay: where its car stands, (x, z)."""
    x0, z0, x1, z1 = bay_rect(cx, cz, side, along)
    return (x0 + x1) / 2, (z0 + z1) / 2


def cut(rect, hole):
    """`rect` less `hole` (both (x0, z0, x1, z1)), as up to four rectangles."""
    x0, z0, x1, z1 = rect
    hx0, hz0, hx1, hz1 = max(hole[0], x0), max(hole[1], z0), min(hole[2], x1), min(hole[3], z1)
    if hx0 >= hx1 or hz0 >= hz1:
        return [rect]
    pieces = [(x0, z0, hx0, z1), (hx1, z0, x1, z1), (hx0, z0, hx1, hz0), (hx0, hz1, hx1, z1)]
    return [p for p in pieces if p[2] - p[0] > 1e-6 and p[3] - p[1] > 1e-6]


def plate(cx, cz, name):
    """The kerbed block: two crossed plates make the cut corners; the paving sits on them inside the kerb.
    A parking bay of the block is cut out of both."""
    holes = [bay_rect(*bay) for bay in BAYS if bay[:2] == (cx, cz)]

    def pieces(rect):
        rects = [rect]
        for hole in holes:
            rects = [piece for r in rects for piece in cut(r, hole)]
        return rects

    def names(base, rects):
        return [(base if len(rects) == 1 else f"{base}.{m + 1}", r) for m, r in enumerate(rects)]

    parts = []
    for k, (w, d) in enumerate(((PLATE, PLATE - 2 * NOTCH), (PLATE - 2 * NOTCH, PLATE))):
        for n, (x0, z0, x1, z1) in names(f"Kerb {k + 1}", pieces((cx - w / 2, cz - d / 2, cx + w / 2, cz + d / 2))):
            parts.append(flat(n, x0, z0, x1, z1, KERB_HEIGHT, KERB_HEIGHT + 0.1, KERB, layer="Ground", nav=True))
    inset = 0.3
    for k, (w, d) in enumerate(((PLATE, PLATE - 2 * NOTCH), (PLATE - 2 * NOTCH, PLATE))):
        rect = (cx - w / 2 + inset, cz - d / 2 + inset, cx + w / 2 - inset, cz + d / 2 - inset)
        # The paving stops short of a bay's kerb as it does of the block's.
        rects = [rect]
        for hx0, hz0, hx1, hz1 in holes:
            grown = (hx0 - inset, hz0 - inset, hx1 + inset, hz1 + inset)
            rects = [piece for r in rects for piece in cut(r, grown)]
        for n, (x0, z0, x1, z1) in names(f"Paving {k + 1}", rects):
            parts.append(flat(n, x0, z0, x1, z1, KERB_HEIGHT + 0.01, 0.02, PAVING, collider=False, shadows=False))
    return parts


def building(name, x0, z0, x1, z1, floors, colour, rng):
    """A block of flats or offices: a solid core, a band of glass round every floor, piers between the
    windows and a roof. Only the core collides and counts for navigation (its inside is filled, so nobody is
    routed through it)."""
    base = KERB_HEIGHT
    ground_floor, floor = 4.0, 3.2
    height = ground_floor + floor * (floors - 1) + 0.6
    w, d = x1 - x0, z1 - z0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    parts = [box("Core", [cx, base + height / 2, cz], [w, height, d], colour, layer="Building", nav=True)]
    parts.append(box("Roof", [cx, base + height + 0.1, cz], [w - 0.6, 0.2, d - 0.6], ROOF, collider=False))
    parts.append(box("Shopfront", [cx, base + 1.7, cz], [w + 0.1, 2.6, d + 0.1], SHOP_GLASS, collider=False))
    for f in range(1, floors):
        y = base + ground_floor + floor * (f - 1) + 0.8 + 0.75
        parts.append(box(f"Windows {f}", [cx, y, cz], [w + 0.1, 1.5, d + 0.1], GLASS, collider=False,
                         shadows=False))
    # Some buildings are ribbons of glass; the others have piers between their windows.
    if floors > 1 and rng.random() < 0.6:
        spacing = rng.choice([3.6, 4.5, 5.4])
        top = base + ground_floor
        pier_h = height - ground_floor - 0.3
        y = top + pier_h / 2
        # Each pier runs through the building, so one box shows on both opposite faces.
        n = max(1, int(w / spacing))
        for k in range(1, n):
            parts.append(box(f"Pier X {k}", [x0 + w * k / n, y, cz], [0.5, pier_h, d + 0.2], colour,
                             collider=False, shadows=False))
        n = max(1, int(d / spacing))
        for k in range(1, n):
            parts.append(box(f"Pier Z {k}", [cx, y, z0 + d * k / n], [w + 0.2, pier_h, 0.5], colour,
                             collider=False, shadows=False))
    return group(name, parts)


def split(length, rng, lo, hi, gap):
    """Widths of buildings along a frontage of `length`, with an alley of `gap` after some of them."""
    pieces, at = [], 0.0
    while length - at > lo:
        w = min(rng.uniform(lo, hi), length - at)
        if length - at - w < lo:
            w = length - at
        pieces.append((at, at + w))
        at += w + (gap if rng.random() < 0.5 else 0.0)
    return pieces


ALLEYS = {}  # (block centre x, z, side "N"/"E"/"S"/"W") -> the middle of the side's first alley


def block_buildings(cx, cz, rng):
    """Corner buildings, then the frontages between them, each with its own width, depth, height and colour.
    Every side keeps at least one alley into the courtyard."""
    out = []
    corner = [rng.uniform(14, 20) for _ in range(4)]

    def add(x0, z0, x1, z1):
        floors = rng.choice([2, 3, 3, 4, 4, 5, 6, 7, 8])
        out.append(building(f"Building {len(out) + 1}", x0, z0, x1, z1, floors, rng.choice(FACADES), rng))

    f = FRONT
    # NE, SE, SW, NW corners.
    cs = [(1, 1), (1, -1), (-1, -1), (-1, 1)]
    for (sx, sz), s in zip(cs, corner):
        xa, xb = sorted((cx + sx * f, cx + sx * (f - s)))
        za, zb = sorted((cz + sz * f, cz + sz * (f - s)))
        add(xa, za, xb, zb)
    # Sides between the corners: north, east, south, west.
    sides = [
        ("x", cz + f, -1, corner[3], corner[0]),  # north: from the NW corner to the NE corner
        ("z", cx + f, -1, corner[1], corner[0]),  # east: from SE to NE
        ("x", cz - f, 1, corner[2], corner[1]),  # south: SW to SE
        ("z", cx - f, 1, corner[2], corner[3]),  # west: SW to NW
    ]
    alley = 4.0
    for name, (axis, front, inward, start_gap, end_gap) in zip("NESW", sides):
        lo = (cx if axis == "x" else cz) - f + start_gap + alley
        hi = (cx if axis == "x" else cz) + f - end_gap - alley
        # The alley beside the corner building where this side starts (west or south end), for the levels.
        ALLEYS[(cx, cz, name)] = lo - alley / 2
        for a, b in split(hi - lo, rng, 10, 18, alley):
            depth = rng.uniform(10, 16)
            near, far = front, front + inward * depth
            if axis == "x":
                add(lo + a, min(near, far), lo + b, max(near, far))
            else:
                add(min(near, far), lo + a, max(near, far), lo + b)
    return out


def tree(name, x, z, rng, base=KERB_HEIGHT):
    h = rng.uniform(2.2, 3.2)
    crown = rng.uniform(3.0, 4.4)
    return group(name, [
        box("Trunk", [x, base + h / 2, z], [0.35, h, 0.35], TRUNK, layer="Building", nav=True),
        {"name": "Crown", "position": [r3(x), r3(base + h + crown * 0.35), r3(z)],
         "scale": [r3(crown), r3(crown * 0.85), r3(crown)],
         "components": [{"type": "MeshFilter", "mesh": "Sphere"},
                        {"type": "MeshRenderer", "material": {"color": rng.choice(LEAVES)}}]},
    ])


def park(cx, cz, rng):
    top = KERB_HEIGHT
    parts = [flat("Lawn", cx - FRONT, cz - FRONT, cx + FRONT, cz + FRONT, top + 0.02, 0.03, GRASS,
                  collider=False, shadows=False)]
    for k, (x0, z0, x1, z1) in enumerate(((cx - FRONT, cz - 1.5, cx + FRONT, cz + 1.5),
                                          (cx - 1.5, cz - FRONT, cx + 1.5, cz + FRONT))):
        parts.append(flat(f"Path {k + 1}", x0, z0, x1, z1, top + 0.035, 0.02, GRAVEL, collider=False,
                          shadows=False))
    parts.append({"name": "Fountain", "layer": "Building", "position": [cx, top + 0.4, cz], "scale": [6, 0.4, 6],
                  "components": [{"type": "BoxCollider", "size": [1, 2, 1], "navigationStatic": True},
                                 {"type": "MeshFilter", "mesh": "Cylinder"},
                                 {"type": "MeshRenderer", "material": {"color": [0.75, 0.78, 0.8, 1]}}]})
    parts.append({"name": "Water", "position": [cx, top + 0.82, cz], "scale": [5.2, 0.02, 5.2],
                  "components": [{"type": "MeshFilter", "mesh": "Cylinder"},
                                 {"type": "MeshRenderer", "material": {"color": [0.35, 0.62, 0.85, 1]}}]})
    n = 0
    for qx in (-1, 1):
        for qz in (-1, 1):
            for _ in range(6):
                x = cx + qx * rng.uniform(6, FRONT - 3)
                z = cz + qz * rng.uniform(6, FRONT - 3)
                n += 1
                parts.append(tree(f"Tree {n}", x, z, rng))
    return parts


def courtyard(cx, cz, rng):
    inner = FRONT - 21
    parts = [flat("Courtyard", cx - inner, cz - inner, cx + inner, cz + inner, KERB_HEIGHT + 0.02, 0.02,
                  COURTYARD, collider=False, shadows=False)]
    for k in range(rng.choice([1, 2, 2, 3])):
        parts.append(tree(f"Tree {k + 1}", cx + rng.uniform(-inner + 2, inner - 2),
                          cz + rng.uniform(-inner + 2, inner - 2), rng))
    return parts


def lamp(name, x, z, facing_x, facing_z):
    """A pole at the kerb with its light hanging over the road."""
    top = KERB_HEIGHT + 5.0
    return group(name, [
        box("Pole", [x, KERB_HEIGHT + 2.5, z], [0.16, 5.0, 0.16], LAMP_POLE, layer="Building", nav=True),
        box("Light", [x + facing_x * 0.7, top, z + facing_z * 0.7],
            [0.3 + abs(facing_x) * 1.1, 0.14, 0.3 + abs(facing_z) * 1.1], LAMP_LIGHT, collider=False, unlit=True,
            shadows=False),
    ])


def block_lamps(cx, cz):
    out = []
    d = HALF - 0.5
    for k, (sx, sz) in enumerate(((0, 1), (1, 0), (0, -1), (-1, 0))):
        for along in (-14.0, 14.0):
            if sx == 0:
                x, z = cx + along, cz + sz * d
            else:
                x, z = cx + sx * d, cz + along
            out.append(lamp(f"Lamp {len(out) + 1}", x, z, sx, sz))
    return out


def road_lines():
    """Road centre lines: (axis, fixed coordinate). 'x' lines run east-west at z = fixed."""
    lines = [block_centre(0) - PITCH / 2 + PITCH * k for k in range(BLOCKS + 1)]
    return [("x", c) for c in lines] + [("z", c) for c in lines]


def markings_and_crossings():
    """Per road stretch between two junctions: a dashed centre line, a stop line at each end and a zebra
    crossing (with its invisible navigation plate) just before each junction."""
    marks, crossings = [], []
    ends = [block_centre(0) - PITCH / 2 + PITCH * k for k in range(BLOCKS + 1)]
    y = 0.006
    for axis, c in road_lines():
        for k in range(BLOCKS):
            a, b = ends[k] + ROAD / 2, ends[k + 1] - ROAD / 2  # the stretch, junction mouth to mouth
            first = a + CROSSING_FROM_CORNER + CROSSING_WIDTH / 2 + 1.5
            last = b - CROSSING_FROM_CORNER - CROSSING_WIDTH / 2 - 1.5
            dash, gap = 3.0, 3.0
            t = first
            while t + dash <= last:
                m = t + dash / 2
                centre = [m, y, c] if axis == "x" else [c, y, m]
                size = [dash, 0.012, 0.15] if axis == "x" else [0.15, 0.012, dash]
                marks.append(box(f"Dash {len(marks) + 1}", centre, size, MARKING, collider=False,
                                 shadows=False))
                t += dash + gap
            for end, sign in ((a, 1), (b, -1)):
                mid = end + sign * CROSSING_FROM_CORNER
                n = len(crossings) + 1
                # Stripes run along the traffic, spread across the road.
                stripes = []
                for s in range(5):
                    off = -ROAD / 2 + 0.8 + s * (ROAD - 1.6) / 4
                    centre = [mid, y, c + off] if axis == "x" else [c + off, y, mid]
                    size = [CROSSING_WIDTH, 0.012, 0.6] if axis == "x" else [0.6, 0.012, CROSSING_WIDTH]
                    stripes.append(box(f"Stripe {s + 1}", centre, size, MARKING, collider=False, shadows=False))
                # Stop lines on the lane that arrives at this end of the stretch (right-hand traffic).
                stop_at = mid - sign * (CROSSING_WIDTH / 2 + 0.8)
                lane_side = -1 if sign > 0 else 1  # arriving westbound/southbound keeps to the north/east side
                lane_side = lane_side if axis == "x" else -lane_side
                centre = [stop_at, y, c + lane_side * LANE] if axis == "x" else [c + lane_side * LANE, y, stop_at]
                size = [0.4, 0.012, ROAD / 2 - 0.3] if axis == "x" else [ROAD / 2 - 0.3, 0.012, 0.4]
                stripes.append(box("Stop Line", centre, size, MARKING, collider=False, shadows=False))
                # The plate pedestrians are routed over: road level, reaching under both kerbs.
                span = ROAD + 2.0
                centre = [mid, -0.05, c] if axis == "x" else [c, -0.05, mid]
                size = [CROSSING_WIDTH, 0.1, span] if axis == "x" else [span, 0.1, CROSSING_WIDTH]
                stripes.append({"name": "Walkway", "layer": "Ground", "position": [r3(v) for v in centre],
                                "components": [{"type": "BoxCollider", "size": size, "navigationStatic": True}]})
                crossings.append(group(f"Crossing {n}", stripes))
    return marks, crossings


def city(rng):
    span = 2 * WALL
    ground = box("Streets", [0, -0.5, 0], [span, 1, span], ASPHALT, layer="Ground")
    # The outer pavement round the perimeter road, and the wall that ends the city.
    outer = []
    o0, o1 = EDGE + ROAD / 2, WALL - 0.5
    for k, (x0, z0, x1, z1) in enumerate(((-o1, o0, o1, o1), (-o1, -o1, o1, -o0), (o0, -o0, o1, o0),
                                          (-o1, -o0, -o0, o0))):
        outer.append(flat(f"Outer Sidewalk {k + 1}", x0, z0, x1, z1, KERB_HEIGHT, KERB_HEIGHT + 0.1, KERB,
                          layer="Ground", nav=True))
    for k, (cx, cz, sx, sz) in enumerate(((0, WALL, span, 1), (0, -WALL, span, 1), (WALL, 0, 1, span),
                                          (-WALL, 0, 1, span))):
        outer.append(box(f"Wall {k + 1}", [cx, 3, cz], [sx, 6, sz], WALL_COLOUR, layer="Building", nav=True))
    outer_trees = []
    for k in range(24):
        side = k % 4
        along = -EDGE + (k // 4 + 0.5) * (2 * EDGE / 6)
        d = (o0 + o1) / 2
        x, z = [(along, d), (along, -d), (d, along), (-d, along)][side]
        outer_trees.append(tree(f"Tree {k + 1}", x, z, rng))
    blocks = []
    for i in range(BLOCKS):
        for j in range(BLOCKS):
            cx, cz = block_centre(i), block_centre(j)
            name = f"Block {i}-{j}"
            parts = plate(cx, cz, name) + block_lamps(cx, cz)
            if (i, j) == PARK:
                parts += park(cx, cz, rng)
            else:
                parts += block_buildings(cx, cz, rng) + courtyard(cx, cz, rng)
            blocks.append(group(name, parts))
    marks, crossings = markings_and_crossings()
    return {"name": "City", "children": [
        ground,
        group("Edge", outer + outer_trees),
        group("Blocks", blocks),
        group("Lane Markings", marks),
        group("Crossings", crossings),
    ]}


# ---- traffic ----------------------------------------------------------------------------------------------------


def rounded_square(centre_x, centre_z, half, radius, clockwise):
    """A square loop of side 2*half round (centre_x, centre_z) with rounded corners, starting at the middle of
    the north side. Clockwise seen from above runs east along the north side."""
    lo, hi = -half, half
    centres = [(hi - radius, hi - radius), (hi - radius, lo + radius), (lo + radius, lo + radius),
               (lo + radius, hi - radius)]
    starts = [90, 0, -90, -180]
    mids = [(hi, 0), (0, lo), (lo, 0), None]
    pts = [(0, hi)]
    for (ax, az), a0, mid in zip(centres, starts, mids):
        for k in range(ARC_STEPS + 1):
            a = math.radians(a0 - 90 * k / ARC_STEPS)
            pts.append((ax + radius * math.cos(a), az + radius * math.sin(a)))
        if mid:
            pts.append(mid)
    # Long straights get a point every 15 m or less, so a car that leaves its lane is pulled back soon.
    dense = []
    for p, q in zip(pts, pts[1:] + pts[:1]):
        dense.append(p)
        length = math.dist(p, q)
        steps = int(math.ceil(length / 15))
        for s in range(1, steps):
            t = s / steps
            dense.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    if not clockwise:
        dense = [dense[0]] + dense[1:][::-1]
    return [(centre_x + x, centre_z + z) for x, z in dense]


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def traffic(rng):
    loops = []
    for i in range(BLOCKS):
        for j in range(BLOCKS):
            cx, cz = block_centre(i), block_centre(j)
            central = 1 <= i <= 3 and 1 <= j <= 3
            loops.append((f"Block {i}-{j}", rounded_square(cx, cz, HALF + LANE, TURN_RADIUS, True),
                          2 if central else 1))
    loops.append(("Perimeter", rounded_square(0, 0, EDGE + LANE, TURN_RADIUS, False), 4))
    routes, spawners = [], []
    for name, pts, count in loops:
        for k in range(count):
            # Spawn points spread round the loop, each on a straight (a car placed in a bend starts askew).
            start = (len(pts) * k) // count + rng.randrange(0, 2)
            while abs(heading(pts[start], pts[(start + 1) % len(pts)]) % 90) > 1:
                start = (start + 1) % len(pts)
            ordered = pts[start:] + pts[:start]
            rid = f"route {name} {k + 1}".replace(" ", "_").replace("-", "_")
            routes.append({"name": f"Route {name} {k + 1}", "id": rid, "components": [{"type": "WaypointRoute"}],
                           "children": [{"name": f"Waypoint {n}", "position": [r3(x), 0, r3(z)]}
                                        for n, (x, z) in enumerate(ordered)]})
            spawners.append({
                # Only the culling volume matters to a car spawner: on this layer the car standing in it and
                # the people walking through it are no trigger pairs to test every step.
                "name": f"Car Spawner {name} {k + 1}", "layer": "Spawn Point",
                "position": [r3(ordered[0][0]), 0.05, r3(ordered[0][1])],
                "rotation": [0, r3(heading(ordered[0], ordered[1])), 0],
                "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 6]},
                               {"type": "CarSpawner", "cars": CARS, "waypointsContainer": f"#{rid}:WaypointRoute"}],
                "children": [{"name": "Placeholder"}],
            })
    return {"name": "City Traffic", "children": [group("Routes", routes), group("Spawners", spawners)]}


# ---- people -----------------------------------------------------------------------------------------------------


def sidewalk_point(cx, cz, side, along):
    """A point in the middle of a block's sidewalk: side 0 north, 1 east, 2 south, 3 west."""
    d = HALF - SIDEWALK / 2
    return [(cx + along, cz + d), (cx + d, cz + along), (cx + along, cz - d), (cx - d, cz + along)][side]


def civilian_spawner(n, x, z, yaw):
    return {"template": "CivilianSpawner", "name": f"Civilian Spawner {n}", "position": [r3(x), KERB_HEIGHT, r3(z)],
            "rotation": [0, yaw, 0],
            "components": [{"type": "NPCSpawner", "civilians": ["template:City Civilian"]}]}


def people(rng):
    civilians, police = [], []
    for i in range(BLOCKS):
        for j in range(BLOCKS):
            cx, cz = block_centre(i), block_centre(j)
            sides = rng.sample(range(4), 3)
            for side in sides:
                x, z = sidewalk_point(cx, cz, side, rng.uniform(-24, 24))
                civilians.append(civilian_spawner(len(civilians) + 1, x, z, rng.choice([0, 90, 180, 270])))
    pc = block_centre(PARK[0]), block_centre(PARK[1])
    for x, z in ((pc[0] - 12, pc[1] + 4), (pc[0] + 10, pc[1] - 5), (pc[0] + 4, pc[1] + 14), (pc[0] - 5, pc[1] - 15)):
        civilians.append(civilian_spawner(len(civilians) + 1, x, z, 0))
    # Police posts on the sidewalks of six blocks spread over the city; each officer patrols 8 m either way
    # along its sidewalk (the template's patrol points lie along its local z).
    posts = [(0, 0, 0), (4, 0, 3), (1, 3, 1), (3, 2, 2), (2, 4, 0), (0, 4, 1), (4, 4, 3), (2, 1, 2)]
    for n, (i, j, side) in enumerate(posts):
        cx, cz = block_centre(i), block_centre(j)
        x, z = sidewalk_point(cx, cz, side, 0)
        yaw = 90 if side in (0, 2) else 0
        police.append({"template": "CopSpawner", "name": f"Police Post {n + 1}",
                       "position": [r3(x), KERB_HEIGHT, r3(z)], "rotation": [0, yaw, 0]})
    return {"name": "City People", "children": [group("Civilians", civilians), group("Police", police)]}


# ---- the play scene ---------------------------------------------------------------------------------------------

# The chain of levels, easy to hard. Each is a mission kind with its level's own parts: first five
# reach-destination walks (below), then the objective levels (tools/city_objective_levels.py). A reach level has its id, name, kind, the way the player faces at the start (yaw, degrees), the instructions
# (one shown at the start and one after each marker) and a walk: the points a player follows on the
# sidewalks and crossings, from the start, with a marker at the points flagged True. The walks keep to
# straight legs along the grid, so tests/scenarios play them with the stick alone, and the city test checks
# each marker can be reached on the navigation mesh. Coordinates: block centres at -160, -80, 0, 80, 160; a
# sidewalk's middle is SW from its block's centre, a crossing's middle CROSS along the road from it.
SW = HALF - SIDEWALK / 2  # 34
CROSS = HALF - CROSSING_FROM_CORNER  # 31.5


def levels():
    """The whole chain: the reach walks below, then the objective levels of tools/city_objective_levels.py,
    then the pursuit levels of tools/city_pursuit_levels.py (named by their place in the chain)."""
    import city_objective_levels

    chain = reach_levels() + city_objective_levels.levels(sys.modules[__name__])
    for entry in city_pursuit_levels.levels(sys.modules[__name__]):
        entry["name"] = f"Level {len(chain) + 1} {entry['title']}"
        chain.append(entry)
    return chain


def reach_levels():
    alley = ALLEYS[(80.0, 80.0, "S")]  # block 3-3's first alley on its south side, off its SW corner
    return [
        {"id": "level1", "name": "Level 1 Round The Park", "kind": "ReachDestinationLevelManager", "yaw": 90,
         "instructions": ["Walk along the park's sidewalk to the blue marker ahead.",
                          "Keep going to the corner, then turn left: the next marker is up the park's side.",
                          "That's the way: a blue marker always shows where to go next."],
         "walk": [(-16, -SW), (8, -SW, True), (SW, -SW), (SW, -10, True)]},
        {"id": "level2", "name": "Level 2 Across The Road", "kind": "ReachDestinationLevelManager", "yaw": 0,
         "instructions": ["Walk on up the park's sidewalk to the zebra crossing at the corner.",
                          "Cross the road on your right at the crossing: the marker waits on the far side.",
                          "Now go up to the corner and cross the road ahead to the next block.",
                          "Cars stop for people on the crossings. Elsewhere, mind the traffic."],
         "walk": [(SW, -10), (SW, CROSS, True), (80 - SW, CROSS, True), (80 - SW, SW), (80 - CROSS, SW),
                  (80 - CROSS, 80 - SW, True)]},
        {"id": "level3", "name": "Level 3 The Courtyard", "kind": "ReachDestinationLevelManager", "yaw": 90,
         "instructions": ["Walk along this block's sidewalk to the first alley between the buildings.",
                          "Go up the alley: the marker is in the courtyard behind the buildings.",
                          "Good. Head back out of the alley and along the sidewalk to the last marker.",
                          "Courtyards are quiet places, away from the traffic."],
         "walk": [(80 - CROSS, 80 - SW), (alley, 80 - SW, True), (alley, 72, True), (alley, 80 - SW),
                  (alley + 10, 80 - SW, True)]},
        {"id": "level4", "name": "Level 4 Four Corners", "kind": "ReachDestinationLevelManager", "yaw": 270,
         "instructions": ["Four roads meet at this junction. Go back along the sidewalk and cross west.",
                          "Now cross south, over to the park.",
                          "Along the park to its corner, then cross east again.",
                          "Last one: down the sidewalk of this block, away from the junction.",
                          "All four corners of the junction: well done."],
         "walk": [(alley + 10, 80 - SW), (80 - SW, 80 - SW), (80 - SW, 80 - CROSS), (SW, 80 - CROSS, True),
                  (SW, 80 - SW), (CROSS, 80 - SW), (CROSS, SW, True), (SW, SW), (SW, CROSS),
                  (80 - SW, CROSS, True), (80 - SW, -20, True)]},
        {"id": "level5", "name": "Level 5 Across Town", "kind": "ReachDestinationLevelManager", "yaw": 180,
         "instructions": ["A long walk south. Go down the sidewalk and cross the road at the corner.",
                          "Keep on south, the whole length of this block, to its far corner.",
                          "Cross west over the road to the next block.",
                          "Along its south sidewalk, all the way west to the crossing.",
                          "Cross south, and the walk is done.",
                          "You crossed half the town on foot."],
         "walk": [(80 - SW, -20), (80 - SW, -SW), (80 - CROSS, -SW), (80 - CROSS, -80 + SW, True),
                  (80 - SW, -80 + SW), (80 - SW, -80 - CROSS, True), (SW, -80 - CROSS, True), (SW, -80 - SW),
                  (-CROSS, -80 - SW, True), (-CROSS, -160 + SW, True)]},
    ]


def levels_of_generated_city(seed=7):
    """The chain as the city of `seed` places it (the walks use the city's alleys)."""
    city(random.Random(seed))
    return levels()


def marker(name, mid, x, z):
    return {"name": name, "id": mid, "tag": "Destination", "layer": "Trigger", "active": False,
            "position": [r3(x), r3(KERB_HEIGHT + 1.0), r3(z)],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.8, 2, 1.8]}],
            "children": [{"name": "Look", "scale": [1.5, 2, 1.5],
                          "components": [{"type": "MeshFilter", "mesh": "Cylinder"},
                                         {"type": "MeshRenderer",
                                          "material": {"color": [0.2, 0.8, 1, 0.85], "unlit": True},
                                          "castShadows": False}]}]}


def level(entry):
    import city_objective_levels

    if entry["kind"] in city_objective_levels.KINDS:
        return city_objective_levels.level(entry)
    if entry["kind"] in ("FollowTargetLevelManager", "KillEnemiesLevelManager", "EscapeLevelManager"):
        return city_pursuit_levels.level(entry, entry["name"])
    lid = entry["id"]
    x, z = entry["walk"][0][:2]
    children = [{"name": "Start", "id": f"{lid}Start", "position": [r3(x), KERB_HEIGHT, r3(z)],
                 "rotation": [0, entry["yaw"], 0]}]
    ids = []
    for point in entry["walk"][1:]:
        if len(point) < 3 or not point[2]:
            continue
        n = len(ids) + 1
        ids.append(f"#{lid}Marker{n}")
        children.append(marker(f"Destination {n}", f"{lid}Marker{n}", point[0], point[1]))
    return {"name": entry["name"], "id": lid, "active": False,
            "components": [{"type": entry["kind"], "playerStartPos": f"#{lid}Start",
                            "instructions": entry["instructions"], "destinations": ids}],
            "children": children}


def instructions_text_scale():
    # The play screen's instruction panel follows the HUD text size the player chose, and grows for the
    # extra lines of a larger text.
    return {"name": "Instructions Text Scale", "id": "instructionsTextScale",
            "components": [{"type": "HudTextScale", "roots": ["#canvas/Instructions Panel"],
                            "grown": ["#canvas/Instructions Panel:RectTransform"]}]}


def gameplay_scene():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import main_menu_scene  # the player's character models live there, shared with the menu

    chain = levels()
    first = chain[0]
    objects = [
        {"name": "EventManager", "id": "board", "components": [{"type": "EventManager"}]},
        {"name": "LevelInstructionsManager", "id": "instructions",
         "components": [{"type": "LevelInstructionsManager", "instructionTextDelay": 0.03,
                         "instructionsText": "#canvas/Instructions Panel/Text:Text",
                         "instructionsPanel": "#canvas/Instructions Panel"}]},
        {"name": "LevelLoader", "id": "loader",
         "components": [{"type": "LevelLoader", "levels": ["#" + entry["id"] for entry in chain]}]},
        {"template": "GameplayPools", "id": "pools"},
        {"name": "CashManager", "id": "cash", "components": [{"type": "CashManager"}]},
        {"template": "GameplaySounds", "id": "sounds"},
        {"name": "Sun", "rotation": [55, -35, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.05,
                         "color": [1, 0.97, 0.9, 1], "ambient": [0.5, 0.53, 0.6, 1]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -5],
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.56, 0.74, 0.92, 1]}]},
        {"template": "City", "id": "city"},
        {"template": "City Traffic", "id": "traffic"},
        {"template": "City People", "id": "people"},
        {"template": "AimPoint", "id": "aimPoint"},
        {"template": "ObjectCuller", "id": "culler", "components": [{"type": "ObjectCuller", "followTarget": "#player"}]},
        {"name": "Player Skins", "id": "skins",
         "components": [{"type": "PlayerSkinsManager", "skins": ["#player/Model"] + [
             "#player/Model %d" % i for i in range(1, len(main_menu_scene.CHARACTERS))]}]},
        {"template": "Player", "id": "player",
         "position": [r3(first["walk"][0][0]), KERB_HEIGHT, r3(first["walk"][0][1])],
         "rotation": [0, first["yaw"], 0],
         "components": [{"type": "AimStateManager", "aimPos": "#aimPoint"},
                        {"type": "PlayerHealth", "content": "#canvas/TPS Controls/Health Bar",
                         "bar": "#canvas/TPS Controls/Health Bar/bar:Image",
                         "damageIndicator": "#canvas/TPS Controls/Health Bar/damageIndicator:Image"}],
         "children": main_menu_scene.gameplay_models()},
        {"template": "PlayCanvas", "id": "canvas", "children": [
            {"name": "Driving Controls", "id": "drivingControls", "active": False,
             "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
             "children": [{"name": "Hint", "components": [
                 {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                  "anchoredPosition": [0, -170], "sizeDelta": [900, 50]},
                 {"type": "Text", "text": "W / S: drive and brake   A / D: steer   Space: handbrake",
                  "fontSize": 26, "alignment": "middleCenter", "color": [1, 1, 1, 0.9]}]}]}]},
        instructions_text_scale(),
    ] + city_pursuit_levels.scene_objects(sys.modules[__name__]) + [
        {"name": "Chase Camera", "id": "chase",
         "components": [{"type": "ChaseCamera", "distance": 6.5, "height": 2.4, "lookHeight": 1, "followSpeed": 5,
                         "rotationSpeed": 3, "fieldOfView": 60}]},
        {"name": "Slow Motion", "id": "slowmo", "components": [{"type": "SlowmoManager"}]},
        {"template": "Driving Canvas", "id": "drivingCanvas"},
        {"name": "Controller Switch", "id": "controllerSwitch",
         "components": [{"type": "ControllerSwitch", "enterCarBtn": "#canvas/Enter Car", "exitCarBtn": "#canvas/Exit Car",
                         "playerCamera": "#player/Follow Camera", "tpsCanvas": "#canvas/TPS Controls",
                         "vehicleCamera": "#chase:ChaseCamera", "vehicleCanvas": "#drivingCanvas",
                         "dropPosition": [-1.5, 0, 0]}]},
        group("Levels", [level(entry) for entry in chain]),
    ]
    return {"objects": objects}


# ---- output -----------------------------------------------------------------------------------------------------


def dumps_lines(data):
    """One object per line below the top: a city of thousands of boxes stays readable and diffs well."""
    def write(o, depth):
        pad = " " * depth
        kids = o.get("children")
        if not kids or all("children" not in c for c in kids) and len(kids) <= 1:
            return pad + json.dumps(o)
        head = {k: v for k, v in o.items() if k != "children"}
        text = json.dumps(head)[:-1]
        inner = ",\n".join(write(c, depth + 1) for c in kids)
        sep = ", " if head else ""
        return pad + text + sep + '"children": [\n' + inner + "\n" + pad + "]}"
    return write(data, 0) + "\n"


def outputs(seed):
    rng = random.Random(seed)
    files = {
        os.path.join(TEMPLATES, "City.json"): dumps_lines(city(rng)),
        os.path.join(TEMPLATES, "City Traffic.json"): dumps_lines(traffic(rng)),
        os.path.join(TEMPLATES, "City People.json"): dumps_lines(people(rng)),
        os.path.join(TEMPLATES, "City Civilian.json"): json.dumps(city_civilian(), indent=1) + "\n",
        os.path.join(SCENES, "Gameplay.json"): json.dumps(gameplay_scene(), indent=1) + "\n",
    }
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = parser.parse_args()
    files = outputs(args.seed)
    if args.check:
        stale = []
        for path, text in files.items():
            try:
                with open(path) as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        again = outputs(args.seed)
        if again != files:
            print("the generator gave two different cities for one seed")
            return 1
        for path in stale:
            print(f"{os.path.relpath(path, ROOT)} differs from what tools/city_content.py writes")
        return 1 if stale else 0
    for path, text in files.items():
        with open(path, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
