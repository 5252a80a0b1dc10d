#!/usr/bin/env python3
"""Writes the traffic content: the three car kinds (content/templates/Saloon.json, Van.json, Sports Car.json),
Street Lab's traffic network (content/templates/Street Lab Traffic.json), the touch driving controls
(Driving Canvas.json) and Street Lab's pavements and crossings (Street Lab Streets.json). The mini-map is part
of the play screen (content/templates/PlayCanvas.json).

    python3 tools/traffic_content.py

Street Lab has four blocks of buildings, each spanning 28..62 m from the centre on both axes. Every block has
two loops round it: the lane next to the buildings runs clockwise seen from above (the block on the driver's
right, as in right-hand traffic) and the lane beyond it runs the other way. No loop crosses another, so cars
only ever meet head to tail. Corners are quarter circles of a few waypoints, so the drivers take them
smoothly. Each loop has two spawn points, on opposite sides of the block; since a car starts at its route's
waypoint 0, each spawn point has its own copy of the loop starting where it stands.

The two loops of a block make a road 7 m wide round it (ROAD_NEAR..ROAD_FAR out from the building faces). The
ground is that road's asphalt; everything else people may walk on is paved: the squares and the margin
outside the roads, each block's sidewalk and its alleys. The pavements are also what the navigation mesh is
baked from (the ground is not), so civilians and officers keep to them and reach a block only over its four
zebra crossings, one in the middle of each side, where the alley between its buildings meets the road. A
block's sidewalk stops short of its corners, which the inner loop's cars cut.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "templates")

BLOCK_NEAR, BLOCK_FAR = 28.0, 62.0  # building faces of a block, metres from the centre lines
INNER, OUTER = 4.0, 7.5  # lane centres, metres out from the building faces
INNER_RADIUS, OUTER_RADIUS = 6.0, 9.0  # corner radii
ARC_STEPS = 4
ROAD_NEAR, ROAD_FAR = 2.25, 9.25  # the road round a block, metres out from its building faces
LOT = 80.0  # the walls round the lot, metres from the centre lines
CROSSING = 4.0  # width of a zebra crossing, metres
PAVING = [0.52, 0.5, 0.47, 1]
STRIPE = [0.92, 0.92, 0.88, 1]


def box(center, size, trigger=False, friction=None):
    c = {"type": "BoxCollider", "center": center, "size": size}
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["friction"] = friction
    return c


def car(name, kind):
    length, width, height = kind["length"], kind["width"], kind["height"]
    half = length / 2
    return {
        "name": name,
        "id": "self",
        "layer": "Car",
        "components": [
            {"type": "Rigidbody", "mass": kind["mass"], "drag": 0, "angularDrag": 0.5,
             "interpolation": "Interpolate"},
            box([0, 0.3 + height / 2, 0], [width, height, length], friction=0.4),
            dict({"type": "VehicleController", "controllable": True, "externalController": False},
                 **kind["drive"]),
            dict({"type": "CarRenderer", "length": length, "width": width,
                  "wheelRadius": kind["drive"]["wheelRadius"], "wheelBase": kind["drive"]["wheelBase"]},
                 **kind["look"]),
            dict({"type": "AIDriver"}, **kind["driver"]),
        ],
        "children": [
            # Each volume sits on a layer that meets only what it listens for (content/layers.json): every pair
            # the physics keeps costs a shape test each step, and forty cars' volumes among a crowd add up.
            {"name": "EntryCheckCollider", "tag": "Untagged", "layer": "Car Entry",
             "components": [box([0, 0.8, 0], [width + 1.6, 1.6, length + 1.2], trigger=True),
                            {"type": "CarEntryCheck"}]},
            {"name": "Player Collisions", "tag": "Player", "layer": "Player", "active": False,
             "components": [box([0, 0.9, 0], [width, 1.6, length], trigger=True),
                            {"type": "PlayerCollision"}]},
            {"name": "Navigator", "position": [0, 0, half + 5]},
            # From the front bumper: what the driver may have to brake for, 20 m ahead (a stop from its cruise
            # speed at the slowing it plans, and the gap it keeps) and 1.5 m wider than the car on either side,
            # so that somebody walking towards its lane is seen before they are in it.
            {"name": "Detector", "layer": "Detector", "position": [0, 0, half],
             "components": [box([0, 0.9, 10], [width + 3, 1.4, 20], trigger=True),
                            {"type": "ObstacleDetector"}]},
            # Flush with the sides and a little beyond the bumpers: a run-down is judged by the car's ground speed
            # whichever way it moves.
            {"name": "Hit Volume", "layer": "Hit Volume",
             "components": [box([0, 0.9, 0], [width, 1.4, length + 0.7], trigger=True),
                            {"type": "HitCheck"}]},
        ],
    }


KINDS = {
    "Saloon": {
        "mass": 1250, "length": 4.4, "width": 1.8, "height": 1.05,
        "drive": {"maxMotorForce": 8000, "maxBrakeForce": 16000, "coastBrakeForce": 500, "topSpeed": 150,
                  "reverseSpeed": 35, "maxSteerAngle": 35, "highSpeedSteer": 0.35, "steerSpeed": 160,
                  "wheelRadius": 0.34, "suspensionRestLength": 0.3, "suspensionStiffness": 30,
                  "suspensionDamping": 4, "frictionSlip": 2, "handbrakeFrictionSlip": 0.9, "wheelBase": 2.7,
                  "trackWidth": 1.55},
        "look": {"bodyColor": [0.2, 0.35, 0.7, 1], "bodyHeight": 0.6, "cabinHeight": 0.55},
        "driver": {"cruiseSpeed": 34, "cornerSpeed": 15},
    },
    "Van": {
        "mass": 2100, "length": 5.0, "width": 2.0, "height": 1.7,
        "drive": {"maxMotorForce": 10500, "maxBrakeForce": 24000, "coastBrakeForce": 900, "topSpeed": 115,
                  "reverseSpeed": 25, "maxSteerAngle": 32, "highSpeedSteer": 0.4, "steerSpeed": 120,
                  "wheelRadius": 0.38, "suspensionRestLength": 0.32, "suspensionStiffness": 32,
                  "suspensionDamping": 4.5, "frictionSlip": 1.8, "handbrakeFrictionSlip": 1.0,
                  "wheelBase": 3.2, "trackWidth": 1.7},
        "look": {"bodyColor": [0.92, 0.92, 0.9, 1], "cabinColor": [0.2, 0.22, 0.25, 1], "bodyHeight": 1.0,
                 "cabinHeight": 0.7},
        "driver": {"cruiseSpeed": 30, "cornerSpeed": 13, "deceleration": 3.5, "stopGap": 3},
    },
    "Sports Car": {
        "mass": 1100, "length": 4.3, "width": 1.85, "height": 0.8,
        "drive": {"maxMotorForce": 11500, "maxBrakeForce": 18000, "coastBrakeForce": 450, "topSpeed": 210,
                  "reverseSpeed": 35, "maxSteerAngle": 34, "highSpeedSteer": 0.3, "steerSpeed": 200,
                  "wheelRadius": 0.33, "suspensionRestLength": 0.25, "suspensionStiffness": 38,
                  "suspensionDamping": 4.5, "frictionSlip": 2.4, "handbrakeFrictionSlip": 0.85,
                  "wheelBase": 2.55, "trackWidth": 1.62},
        "look": {"bodyColor": [0.95, 0.75, 0.1, 1], "cabinColor": [0.1, 0.1, 0.12, 1], "bodyHeight": 0.45,
                 "cabinHeight": 0.4},
        "driver": {"cruiseSpeed": 38, "cornerSpeed": 16},
    },
}


def rounded_loop(lo, hi, radius, clockwise):
    """A square loop from lo to hi on both axes with rounded corners, starting at the middle of the north
    side. Clockwise seen from above (+z north, +x east) runs east along the north side."""
    centres = [(hi - radius, hi - radius), (hi - radius, lo + radius), (lo + radius, lo + radius),
               (lo + radius, hi - radius)]
    start_angles = [90, 0, -90, -180]  # where each clockwise arc begins, degrees from +x
    points = [((lo + hi) / 2, hi)]
    for (cx, cz), a0 in zip(centres, start_angles):
        for k in range(ARC_STEPS + 1):
            a = math.radians(a0 - 90 * k / ARC_STEPS)
            points.append((cx + radius * math.cos(a), cz + radius * math.sin(a)))
        if (cx, cz) == centres[0]:
            points.append((hi, (lo + hi) / 2))
        elif (cx, cz) == centres[1]:
            points.append(((lo + hi) / 2, lo))
        elif (cx, cz) == centres[2]:
            points.append((lo, (lo + hi) / 2))
    if not clockwise:
        points = [points[0]] + points[1:][::-1]
    return points


def rotate_to(points, index):
    return points[index:] + points[:index]


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def traffic():
    routes, spawners = [], []
    blocks = [("NE", 1, 1), ("SE", 1, -1), ("SW", -1, -1), ("NW", -1, 1)]
    cars = ["template:Saloon", "template:Van", "template:Sports Car"]
    for name, sx, sz in blocks:
        for lane, offset, radius, clockwise in (("Inner", INNER, INNER_RADIUS, True),
                                                 ("Outer", OUTER, OUTER_RADIUS, False)):
            lo, hi = BLOCK_NEAR - offset, BLOCK_FAR + offset
            loop = rounded_loop(lo, hi, radius, clockwise)
            # Mirrored into the block's quadrant; a mirror flips the sense of travel, so flip it back.
            mirrored = [(x * sx, z * sz) for x, z in loop]
            if sx * sz < 0:
                mirrored = [mirrored[0]] + mirrored[1:][::-1]
            half = len(mirrored) // 2
            for copy, start in (("A", 0), ("B", half)):
                pts = rotate_to(mirrored, start)
                rid = f"route{name}{lane}{copy}"
                routes.append({
                    "name": f"Route {name} {lane} {copy}", "id": rid,
                    "components": [{"type": "WaypointRoute"}],
                    "children": [{"name": f"Waypoint {i}", "position": [round(x, 3), 0, round(z, 3)]}
                                 for i, (x, z) in enumerate(pts)],
                })
                spawners.append({
                    # Only the culling volume matters to a car spawner: on this layer the car standing in it and
                    # the people walking through it are no trigger pairs to test every step.
                    "name": f"Car Spawner {name} {lane} {copy}", "layer": "Spawn Point",
                    "position": [round(pts[0][0], 3), 0.05, round(pts[0][1], 3)],
                    "rotation": [0, round(heading(pts[0], pts[1]), 3), 0],
                    "components": [box([0, 1, 0], [3, 2, 6], trigger=True),
                                   {"type": "CarSpawner", "cars": cars, "waypointsContainer": f"#{rid}:WaypointRoute"}],
                    "children": [{"name": "Placeholder"}],
                })
    return {"name": "Street Lab Traffic",
            "children": [{"name": "Routes", "children": routes}, {"name": "Spawners", "children": spawners}]}


def write(name, data):
    with open(os.path.join(ROOT, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")




def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(text, size=30):
    return {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": text, "fontSize": size, "alignment": "middleCenter", "color": [1, 1, 1, 0.95]}]}


def pedal(name, pid, anchor, pos, size, color, text):
    return {"name": name, "id": pid,
            "components": [rect(anchor, pos, size), {"type": "Image", "color": color}, {"type": "DrivingPedal"}],
            "children": [label(text)]}


def driving_canvas():
    """The touch driving controls: pedals on the right, steering on the left by the input mode; the player
    moves and resizes them in the layout mode, left-handed play mirrors them (the two steering buttons as one
    block, so "<" stays left of ">"), and their labels follow the HUD text size."""
    right, left = (1, 0), (0, 0)
    return {
        "name": "Driving Canvas", "id": "self",
        "components": [
            {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 1},
            {"type": "RectTransform"},
            {"type": "TouchControlsLayout",
             "controls": ["#accelerator", "#brake", "#handbrake", "#steering", "#wheel"], "mirrored": ["#tiltHint"]},
            {"type": "HudTextScale"},
            # All of it is for fingers: hidden while the player drives with a pad.
            {"type": "TouchOnly"},
            {"type": "DrivingControls", "accelerator": "#accelerator:DrivingPedal", "brake": "#brake:DrivingPedal",
             "handbrake": "#handbrake:DrivingPedal", "steerLeft": "#steerLeft:DrivingPedal",
             "steerRight": "#steerRight:DrivingPedal", "wheel": "#wheel:SteeringWheel",
             "buttonsGroup": "#buttons", "tiltGroup": "#tilt", "wheelGroup": "#wheelGroup"},
        ],
        "children": [
            pedal("Accelerator", "accelerator", right, [-170, 200], [200, 260], [0.2, 0.7, 0.3, 0.8], "Gas"),
            pedal("Brake", "brake", right, [-420, 150], [200, 180], [0.85, 0.2, 0.2, 0.8], "Brake"),
            pedal("Handbrake", "handbrake", right, [-420, 310], [180, 100], [0.9, 0.55, 0.15, 0.8], "Hand"),
            {"name": "Buttons", "id": "buttons",
             "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
             "children": [
                 {"name": "Steering", "id": "steering", "components": [rect(left, [60, 60], [480, 220], (0, 0))],
                  "children": [
                      pedal("Left", "steerLeft", left, [110, 110], [220, 220], [1, 1, 1, 0.35], "<"),
                      pedal("Right", "steerRight", left, [370, 110], [220, 220], [1, 1, 1, 0.35], ">"),
                  ]},
             ]},
            {"name": "Tilt", "id": "tilt", "active": False,
             "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
             "children": [
                 {"name": "Hint", "id": "tiltHint", "components": [
                     rect(left, [300, 200], [520, 80]),
                     {"type": "Text", "text": "Tilt to steer", "fontSize": 34, "alignment": "middleCenter",
                      "color": [1, 1, 1, 0.9]}]},
             ]},
            {"name": "Wheel", "id": "wheelGroup", "active": False,
             "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
             "children": [
                 {"name": "Steering Wheel", "id": "wheel",
                  "components": [rect(left, [300, 300], [440, 440]), {"type": "Image", "color": [1, 1, 1, 0.08]},
                                 {"type": "SteeringWheel"}]},
             ]},
        ],
    }


def plate(name, x0, x1, z0, z1, color=PAVING):
    """A paved area from x0..x1, z0..z1, 2 cm proud of the ground. Its box is a trigger on the "Walk Area"
    layer, which meets no other layer: it touches nothing and only shapes the navigation mesh."""
    o = {"name": name, "layer": "Walk Area",
         "position": [round((x0 + x1) / 2, 3), 0.01, round((z0 + z1) / 2, 3)],
         "scale": [round(x1 - x0, 3), 0.02, round(z1 - z0, 3)],
         "components": [{"type": "BoxCollider", "isTrigger": True, "navigationStatic": True}]}
    if color:
        o["components"] += [{"type": "MeshFilter", "mesh": "Box"},
                            {"type": "MeshRenderer", "material": {"color": color}}]
    return o


def stripes(name, x0, x1, z0, z1, across_x):
    """The white bars of a zebra crossing over x0..x1, z0..z1; people walk along x when across_x."""
    bars = []
    length = (x1 - x0) if across_x else (z1 - z0)
    for k in range(int(length)):
        a = (x0 if across_x else z0) + k + 0.25
        if across_x:
            bx, bz = [a, a + 0.5], [z0, z1]
        else:
            bx, bz = [x0, x1], [a, a + 0.5]
        bars.append({"name": f"{name} Bar {k}", "position": [round((bx[0] + bx[1]) / 2, 3), 0.025,
                                                              round((bz[0] + bz[1]) / 2, 3)],
                     "scale": [round(bx[1] - bx[0], 3), 0.01, round(bz[1] - bz[0], 3)],
                     "components": [{"type": "MeshFilter", "mesh": "Box"},
                                    {"type": "MeshRenderer", "material": {"color": STRIPE}}]})
    return bars


def streets():
    near, far = BLOCK_NEAR - ROAD_FAR, BLOCK_FAR + ROAD_FAR  # the outer edges of the roads: 18.75, 71.25
    parts = [
        # The cross of squares between the four blocks' roads, and the margin outside them.
        plate("Square North-South", -near, near, -LOT, LOT),
        plate("Square West", -LOT, -near, -near, near),
        plate("Square East", near, LOT, -near, near),
        plate("Margin North", -LOT, LOT, far, LOT),
        plate("Margin South", -LOT, LOT, -LOT, -far),
        plate("Margin West", -LOT, -far, -LOT, LOT),
        plate("Margin East", far, LOT, -LOT, LOT),
    ]
    mid = (BLOCK_NEAR + BLOCK_FAR) / 2
    for name, sx, sz in (("NE", 1, 1), ("SE", 1, -1), ("SW", -1, -1), ("NW", -1, 1)):
        def rect(a0, a1, b0, b1):
            """x in a0..a1, z in b0..b1 of the NE quadrant, mirrored into this block's."""
            xs, zs = sorted([a0 * sx, a1 * sx]), sorted([b0 * sz, b1 * sz])
            return xs[0], xs[1], zs[0], zs[1]
        lo, hi = BLOCK_NEAR - ROAD_NEAR, BLOCK_FAR + ROAD_NEAR  # the sidewalk's kerb line: 25.75, 64.25
        parts.append(plate(f"Block {name}", *rect(BLOCK_NEAR, BLOCK_FAR, BLOCK_NEAR, BLOCK_FAR)))
        for side, r in (("Near X", rect(lo, BLOCK_NEAR, BLOCK_NEAR, BLOCK_FAR)),
                        ("Far X", rect(BLOCK_FAR, hi, BLOCK_NEAR, BLOCK_FAR)),
                        ("Near Z", rect(BLOCK_NEAR, BLOCK_FAR, lo, BLOCK_NEAR)),
                        ("Far Z", rect(BLOCK_NEAR, BLOCK_FAR, BLOCK_FAR, hi))):
            parts.append(plate(f"Sidewalk {name} {side}", *r))
        c0, c1 = mid - CROSSING / 2, mid + CROSSING / 2
        for side, r, across_x in (("Near X", rect(near, lo, c0, c1), True),
                                  ("Far X", rect(hi, far, c0, c1), True),
                                  ("Near Z", rect(c0, c1, near, lo), False),
                                  ("Far Z", rect(c0, c1, hi, far), False)):
            label = f"Crossing {name} {side}"
            parts.append(plate(label, *r, color=None))
            parts += stripes(label, *r, across_x)
    return {"name": "Street Lab Streets", "children": parts}


if __name__ == "__main__":
    for kind, settings in KINDS.items():
        write(kind, car(kind, settings))
    write("Street Lab Traffic", traffic())
    write("Driving Canvas", driving_canvas())
    write("Street Lab Streets", streets())
