"""The chain's last and hardest levels in the city, written into "Gameplay" by tools/city_content.py: a tail
job along the north-west streets (follow-target), a gang fight in the courtyard of the west edge's middle block
(kill-enemies, two waves) and, as the finale, an ambush by the east wall (escape).

Each entry of `levels()` carries its kind and its own parts; `level()` turns an entry into the level object.
Everything is placed in world coordinates (the level objects stand at the origin). The cars the player drives
are parked on the outer pavement between the perimeter road and the wall: every lane in the city carries a
traffic loop, and a car parked in a lane would hold its loop up for good (traffic waits behind a standing
car). The target's route is a closed loop on the city's lanes, like the traffic's, so a target that gets
away keeps driving the streets instead of stopping at the end of a line. The hunters have no route: they
steer at the player, on foot or at the wheel, and ram.
"""
import math

BLUE = [0.2, 0.8, 1, 0.85]
GREEN = [0.25, 0.95, 0.35, 0.85]
PARKED_Y = 0.2  # a car's origin on the kerb-high outer pavement (0.05 above its surface, as on the road)

# The north-west quarter the target drives round: blocks 0-1 west to east by 3-4 south to north, their
# outer lanes (clockwise, right-hand traffic, as the block loops round a single block).
TAIL_CENTRE = (-120.0, 120.0)
TAIL_HALF = 78.0  # the lane next to the blocks: 40 m to the road's centre line less a lane's 2 m
WAVES_BLOCK = (-160.0, 0.0)  # the west edge's middle block: its courtyard is the gang's, no police post near


def r3(v):
    return round(v, 3)


def start(sid, x, y, z, yaw):
    return {"name": "Start", "id": sid, "position": [r3(x), y, r3(z)], "rotation": [0, yaw, 0]}


def marker(name, mid, x, y, z, size, colour=BLUE, look=(1.5, 2, 1.5)):
    """A destination marker floating a metre up; `size` is its trigger box, wide across a road for a car."""
    return {"name": name, "id": mid, "tag": "Destination", "layer": "Trigger", "active": False,
            "position": [r3(x), r3(y + 1.0), r3(z)],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}],
            "children": [{"name": "Look", "scale": list(look),
                          "components": [{"type": "MeshFilter", "mesh": "Cylinder"},
                                         {"type": "MeshRenderer", "material": {"color": colour, "unlit": True},
                                          "castShadows": False}]}]}


def chase_trigger(x, y, z, size):
    """Sets the pursuit off when the player (on foot or the car they drive) comes in."""
    return {"name": "Chase Trigger", "layer": "Trigger", "position": [r3(x), r3(y + 1.0), r3(z)],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": list(size)},
                           {"type": "StartChase", "targetTag": "Player"}]}


def player_car(cid, name, x, z, yaw, colour):
    """A car for the player, with the volume that lets it reach markers while the player drives it."""
    return {"template": "Car", "id": cid, "name": name, "position": [r3(x), PARKED_Y, r3(z)],
            "rotation": [0, yaw, 0], "components": [{"type": "CarRenderer", "bodyColor": colour}],
            "children": [{"name": "Player Collisions", "tag": "Player", "layer": "Player", "active": False,
                          "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.9, 0],
                                          "size": [1.8, 1.6, 4.2]},
                                         {"type": "PlayerCollision"}]}]}


def route(rid, name, points):
    return {"name": name, "id": rid, "components": [{"type": "WaypointRoute"}],
            "children": [{"name": f"Waypoint {n}", "position": [r3(x), 0, r3(z)]} for n, (x, z) in
                         enumerate(points)]}


def nearest_ahead(points, x, z, heading_x, heading_z):
    """The index of the first waypoint ahead of (x, z) along the heading: where a car placed there drives to."""
    best, best_d = 0, None
    for n, (px, pz) in enumerate(points):
        ahead = (px - x) * heading_x + (pz - z) * heading_z
        d = math.hypot(px - x, pz - z)
        if ahead > 3 and (best_d is None or d < best_d):
            best, best_d = n, d
    return best


def driven_car(template, cid, name, x, z, yaw, rid, points, speed, colour, children=()):
    hx, hz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    o = {"template": template, "id": cid, "name": name, "position": [r3(x), 0.05, r3(z)], "rotation": [0, yaw, 0],
         "components": [{"type": "AIDriver", "route": f"#{rid}:WaypointRoute",
                         "startWaypoint": nearest_ahead(points, x, z, hx, hz), "cruiseSpeed": speed,
                         "cornerSpeed": 14},
                        {"type": "CarRenderer", "bodyColor": colour}]}
    if children:
        o["children"] = list(children)
    return o


def hunter_car(template, cid, name, x, z, yaw, colour, children=()):
    """A car that hunts the player: its traffic driver off, the chase driver on, setting off as the opening's
    cut-away ends. On the city's long straight streets it drives faster than a getaway can keep up through
    the traffic, so it catches up and rams."""
    o = {"template": template, "id": cid, "name": name, "position": [r3(x), 0.05, r3(z)], "rotation": [0, yaw, 0],
         "components": [{"type": "AIDriver", "enabled": False},
                        {"type": "ChaseDriver", "cruiseSpeed": 70, "startDelay": 2.4},
                        {"type": "CarRenderer", "bodyColor": colour}]}
    if children:
        o["children"] = list(children)
    return o


def chase_camera(name, cid, target, distance, height):
    return {"name": name, "id": cid,
            "components": [{"type": "ChaseCamera", "target": f"#{target}", "distance": distance, "height": height,
                            "lookHeight": 1.0, "followSpeed": 5, "rotationSpeed": 3, "fieldOfView": 60}]}


def enemy(name, x, y, z, yaw):
    return {"template": "Enemy", "name": name, "position": [r3(x), y, r3(z)], "rotation": [0, yaw, 0]}


def tail_loop(city):
    return city.rounded_square(TAIL_CENTRE[0], TAIL_CENTRE[1], TAIL_HALF, city.TURN_RADIUS, True)


# ---- the three levels --------------------------------------------------------------------------------------------


def follow_target(city):
    lid = "levelFollow"
    kerb = city.KERB_HEIGHT
    lane_n = city.EDGE - city.LANE  # the perimeter's inner lane on the north side, eastbound: z 198
    lane_e = TAIL_CENTRE[0] + TAIL_HALF  # the southbound lane of the street east of the quarter: x -42
    pavement = city.EDGE + city.ROAD / 2 + 2.0  # the car's middle, 2 m onto the outer pavement: z 206
    loop = tail_loop(city)
    car_x, chase_x = -186.0, -150.0
    return {
        "id": lid, "kind": "FollowTargetLevelManager", "title": "Tail The Saloon",
        "start": (car_x, kerb, pavement + 1.4, 90),
        "instructions": [
            "Get in the black car parked beside you. Drive down onto the road and east along the city's north "
            "edge to the blue marker.",
            "There's the blue saloon! Tail it 10 to 50 m back: the bar turns red when you are too close or too "
            "far.",
            "It turned south down the street. Stay on its tail as far as the next marker.",
            "It never saw you. Well driven.",
        ],
        "markers": [
            marker("Destination 1", f"{lid}Marker1", chase_x, 0, lane_n, (3, 3, 8), look=(4, 3, 4)),
            marker("Destination 2", f"{lid}Marker2", lane_e, 0, 150, (8, 3, 3), look=(4, 3, 4)),
            marker("Destination 3", f"{lid}Marker3", lane_e, 0, 60, (8, 3, 3), look=(4, 3, 4)),
        ],
        "parts": [
            chase_trigger(chase_x, 0, lane_n - 1.0, (2, 3, 10)),
            player_car("followTailingCar", "Tailing Car", car_x, pavement, 90, [0.15, 0.15, 0.17, 1]),
            dict(driven_car("Saloon", "followTargetCar", "Target Car", chase_x + 28, lane_n, 90,
                            "followTargetRoute", loop, 36, [0.15, 0.35, 0.85, 1],
                            [chase_camera("Target Camera", "followTargetCam", "followTargetCar", 9, 3.5)]),
                 active=False),
            dict(driven_car("Van", "followEscortVan", "Escort Van", chase_x + 50, lane_n, 90, "followTargetRoute",
                            loop, 36, [0.85, 0.85, 0.85, 1]), active=False),
        ],
        "fields": {"exitCarOnLevelComplete": True, "targetCars": ["#followTargetCar", "#followEscortVan"],
                   "targetCamera": "#followTargetCar/Target Camera", "aiCarsParent": "#traffic",
                   "vehicleCamera": "#chase", "suspicionBarParent": "#suspicionMeter",
                   "suspicionBar": "#suspicionMeter/Suspicion Meter:Slider",
                   "sliderHandle": "#suspicionMeter/Suspicion Meter/Handle:Image"},
    }


# Where the gang stands in the courtyard, from the block's centre: clear of the courtyard's trees (the city
# test checks every one stands on the walkable mesh and in no solid).
WAVE_1 = [(6.0, -8.0), (-2.0, -11.0)]
WAVE_2 = [(9.0, -4.0), (0.0, -13.0), (-8.0, -10.0)]


def kill_enemies(city):
    lid = "levelWaves"
    kerb = city.KERB_HEIGHT
    cx, cz = WAVES_BLOCK
    alley = city.ALLEYS[(cx, cz, "N")]  # the first alley off the block's north sidewalk, at its west end
    sidewalk = cz + city.HALF - city.SIDEWALK / 2
    waves = []
    for n, spots in enumerate((WAVE_1, WAVE_2)):
        waves.append({"name": f"Wave {n + 1}", "id": f"{lid}Wave{n + 1}", "active": False,
                      "children": [enemy(f"Enemy {k + 1}", cx + dx, kerb, cz + dz, 0)
                                   for k, (dx, dz) in enumerate(spots)]})
    return {
        "id": lid, "kind": "KillEnemiesLevelManager", "title": "The Courtyard Gang",
        "start": (alley, kerb, sidewalk, 180),
        "instructions": [
            "A gang holds the courtyard of this block on the west edge. Go down the alley in front of you to the "
            "blue marker in the courtyard.",
            "Here they come! Pick the rifle and hold Fire. They come in two waves: clear them both.",
            "The courtyard is clear. Nobody holds this block now.",
        ],
        "markers": [marker("Destination 1", f"{lid}Marker1", alley, kerb, cz + 10, (1.8, 2, 1.8))],
        "parts": waves,
        "fields": {"enemyWaves": [f"#{lid}Wave1", f"#{lid}Wave2"]},
    }


def escape(city):
    lid = "levelEscape"
    kerb = city.KERB_HEIGHT
    edge = city.EDGE
    pavement = edge + city.ROAD / 2 + 2.0  # the getaway car's middle, 2 m onto the east pavement: x 206
    walk_x = pavement + 4.0
    street = -city.PITCH / 2  # the street west off the east edge between the block rows: z -40
    north = edge + city.ROAD / 2 + 5.0  # the north pavement, between the road and the trees
    crews = []
    # The crews' cars wear the mission enemies' red, so a player tells a hunter from the traffic at a glance.
    # Two crews close in along the east edge, one from each way, far enough off that a player who gets into
    # the car at once is away down the street to the west before their cars are on him; the third comes from
    # the north-east corner. Their cars steer at the player (on foot, then the car the player drives) once
    # the opening's cut-away is over.
    for n, (template, x, z, yaw, gunman, colour) in enumerate((
            ("Saloon", edge + city.LANE, street - 60.0, 0, (walk_x, street - 50.0, 0), [0.5, 0.05, 0.05, 1]),
            ("Van", edge - city.LANE, street + 70.0, 180, (walk_x, street + 40.0, 180), [0.55, 0.07, 0.06, 1]),
            ("Sports Car", 130.0, edge - city.LANE, 90, (150.0, north, 90), [0.42, 0.04, 0.04, 1]))):
        cid = f"escapeHunter{n + 1}Car"
        cam = [chase_camera("Hunter Camera", "escapeHunterCam", cid, 10, 4)] if n == 0 else []
        crews.append({"name": f"Hunters {n + 1}", "id": f"escapeHunters{n + 1}", "active": False, "children": [
            hunter_car(template, cid, f"Hunter Car {n + 1}", x, z, yaw, colour, cam),
            enemy(f"Gunman {n + 1}", gunman[0], kerb, gunman[1], gunman[2])]})
    return {
        "id": lid, "kind": "EscapeLevelManager", "title": "The Ambush",
        "start": (walk_x, kerb, street - 14.0, 0),
        "instructions": [
            "One last job: meet your contact at the blue marker up the pavement, by the east wall.",
            "It's a trap! Get into the green car parked on your left and drive away down the street to the "
            "west: stay alive for 45 seconds.",
        ],
        "markers": [marker("Destination 1", f"{lid}Marker1", walk_x, kerb, street - 4.0, (3, 2, 3))],
        "parts": [
            chase_trigger(walk_x, kerb, street - 4.0, (3, 2, 3)),
            # At the mouth of the street, facing down it.
            player_car("escapeGetawayCar", "Getaway Car", pavement, street + city.LANE, 270, [0.2, 0.7, 0.3, 1]),
        ] + crews,
        "fields": {"timeToSurvive": 45, "enemyCars": ["#escapeHunters1", "#escapeHunters2", "#escapeHunters3"],
                   "enemyCamera": "#escapeHunter1Car/Hunter Camera"},
    }


def levels(city):
    """The entries, in the chain's order, for a city whose buildings have been placed (its alleys known)."""
    return [follow_target(city), kill_enemies(city), escape(city)]


def scene_objects(city):
    """What the levels need in the scene besides themselves: the suspicion meter, and the route the target
    drives (kept outside the levels, with the city's own: a route reads its waypoints when it wakes, and the
    city test reads every route of the scene before any level is played)."""
    return [{"template": "Suspicion Meter Canvas", "id": "suspicionMeter"},
            {"name": "Level Routes", "children": [route("followTargetRoute", "Target Route", tail_loop(city))]}]


def level(entry, name):
    lid = entry["id"]
    x, y, z, yaw = entry["start"]
    fields = {"type": entry["kind"], "playerStartPos": f"#{lid}Start", "instructions": entry["instructions"],
              "destinations": ["#" + m["id"] for m in entry["markers"]]}
    fields.update(entry["fields"])
    return {"name": name, "id": lid, "active": False, "components": [fields],
            "children": [start(f"{lid}Start", x, y, z, yaw)] + entry["markers"] + entry["parts"]}
