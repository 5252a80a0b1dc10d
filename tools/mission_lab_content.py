#!/usr/bin/env python3
"""Writes Mission Lab's street block and its objective levels, one template each, and puts them into the scene.

    python3 tools/mission_lab_content.py

Templates written to content/templates/: "Mission Lab Streets" (a block of buildings with a traffic loop each
way round it) and one per level: "Mission Lab Steal Car", "Mission Lab Return Car", "Mission Lab Kill Enemies",
"Mission Lab Kill People", "Mission Lab Kill With Bat", "Mission Lab Recover Phone". Each level plays in a strip
of its own, away from the traffic, with the player starting at the south end facing north (+z) and the
objectives ahead, so a player (or a scenario script) only has to walk, shoot and drive straight ahead.

The scene content/scenes/Mission Lab.json is edited in place, not rewritten: the generator points the
instructions manager at the play screen's instruction panel, adds the scene-wide pieces the car levels need
where they are missing (the culler, chase camera, slow motion, driving controls,
the streets and the controller switch), sets its own level objects (by id) after the two reach levels, and
orders the loader's list as the reach levels, these six, then every other level of the scene (the pursuit
levels) at the end, so other levels are left as they are.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from traffic_content import rounded_loop, rotate_to, heading  # noqa: E402

CONTENT = os.path.join(HERE, "..", "content")
SCENE = os.path.join(CONTENT, "scenes", "Mission Lab.json")

BLUE = [0.2, 0.8, 1, 1]
GREEN = [0.25, 0.95, 0.35, 1]
RED = [0.85, 0.12, 0.1, 1]


def look(mesh, scale, color, position=(0, 0, 0)):
    return {"name": "Look", "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "material": {"color": color, "unlit": True}}]}


def marker(name, mid, x, z, color=BLUE, children=()):
    """A destination marker: a trigger tagged "Destination" that the player's collision handler reports."""
    return {"name": name, "id": mid, "tag": "Destination", "layer": "Trigger", "active": False,
            "position": [x, 1, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.5, 2, 1.5]}],
            "children": [look("Cylinder", (1.5, 2, 1.5), color)] + list(children)}


def delivery_point(mid, x, z):
    """Where the car tagged "CarToReturn" is brought: shown as the level's last marker, but not tagged
    "Destination", so walking into it does nothing; the car driving in wins the level."""
    return {"name": "Delivery Point", "id": mid, "layer": "Trigger", "active": False, "position": [x, 1, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 2, 6]},
                           {"type": "ReturnCarDestination"}],
            "children": [look("Cylinder", (6, 0.1, 6), GREEN, (0, -0.95, 0))]}


def start(sid, x, z):
    return {"name": "Start", "id": sid, "position": [x, 0, z], "rotation": [0, 0, 0]}


def enemy(name, x, z):
    return {"template": "Enemy", "name": name, "position": [x, 0, z], "rotation": [0, 180, 0]}


def victim(name, x, z, counted):
    """A character standing still. `counted`: it carries TargetCharacter, so its death is a mission kill."""
    o = {"template": "TestCharacter", "name": name, "position": [x, 0, z], "rotation": [0, 180, 0]}
    if counted:
        o["components"] = [{"type": "TargetCharacter"}]
    return o


def police_post(x, z, patrol):
    """An officer on patrol between two points (offsets from the post). Officers leave a quiet player alone;
    a gun fired within earshot or a death nearby turns them on the player, and they shoot to kill."""
    (ax, az), (bx, bz) = patrol
    return {"name": "Police Post", "position": [x, 0, z],
            "children": [{"template": "Cop", "name": "Officer", "position": [0, 0, 0], "rotation": [0, 90, 0]},
                         {"name": "Patrol Point 1", "position": [ax, 0, az]},
                         {"name": "Patrol Point 2", "position": [bx, 0, bz]}]}


def group(name, gid, members, active=False):
    return {"name": name, "id": gid, "active": active, "children": members}


def mission_car(x, z):
    return {"template": "Car", "name": "Car To Return", "id": "carToReturn", "tag": "CarToReturn",
            "position": [x, 0.05, z], "rotation": [0, 0, 0]}


def level(name, kind, fields, children):
    return {"name": name, "id": "self", "active": False,
            "components": [dict({"type": kind}, **fields)], "children": children}


# Each level's strip: the x of its line and the z where the player starts.
STEAL_X, STEAL_Z = -50, -20
RETURN_X, RETURN_Z = 52.5, -20
ENEMIES_X, ENEMIES_Z = -25, -70
PEOPLE_X, PEOPLE_Z = 25, -70
BAT_X, BAT_Z = 60, -70
PHONE_X, PHONE_Z = -60, -70


def steal_car():
    x, z = STEAL_X, STEAL_Z
    car_x = x + 6
    return level("Level Steal The Car", "StealCarLevelManager", {
        "playerStartPos": "#start",
        "instructions": [
            "Walk up the street to the blue marker.",
            "The owner's crew waits beyond the next marker. Keep going.",
            "They have seen you! Shoot them.",
            "The street is clear: get into the red car on your right and drive it into the green circle.",
            "The car is yours. Nice work.",
        ],
        "destinations": ["#marker1", "#marker2", "#delivery"],
        "enemiesParent": "#enemies",
    }, [
        start("start", x, z),
        marker("Destination 1", "marker1", x, z + 6),
        marker("Destination 2", "marker2", x, z + 14),
        group("Enemies", "enemies", [enemy("Enemy 1", x, z + 32), enemy("Enemy 2", x + 1.5, z + 36)]),
        mission_car(car_x, z + 14),
        delivery_point("delivery", car_x, z + 56),
    ])


def return_car():
    x, z = RETURN_X, RETURN_Z
    car_x = x + 1.5
    return level("Level Return The Car", "ReturnCarLevelManager", {
        "playerStartPos": "#start",
        "instructions": [
            "Your car is parked up the street. Walk to the blue marker beside it, and keep your gun down: an "
            "officer walks this street.",
            "Get in and drive it into the green circle ahead.",
            "Delivered. Nice driving.",
        ],
        "destinations": ["#marker1", "#delivery"],
        "exitCarOnLevelComplete": True,
    }, [
        start("start", x, z),
        marker("Destination 1", "marker1", x, z + 10),
        mission_car(car_x, z + 10),
        delivery_point("delivery", car_x, z + 50),
        # Beside the parked car, clear of the drive up the street; a shot fired near the start reaches him.
        police_post(x + 9.5, z + 8, ((0, -6), (0, 6))),
    ])


def kill_enemies():
    x, z = ENEMIES_X, ENEMIES_Z
    return level("Level Clear The Yard", "KillEnemiesLevelManager", {
        "playerStartPos": "#start",
        "instructions": [
            "Step onto the blue marker to start the fight.",
            "Enemies ahead! Hold Fire to shoot them down.",
            "All clear. The yard is yours.",
        ],
        "destinations": ["#marker1"],
        "enemyWaves": ["#wave1", "#wave2"],
    }, [
        start("start", x, z),
        marker("Destination 1", "marker1", x, z + 4),
        group("Wave 1", "wave1", [enemy("Enemy 1", x, z + 24), enemy("Enemy 2", x + 1.5, z + 28)]),
        group("Wave 2", "wave2", [enemy("Enemy 1", x, z + 26), enemy("Enemy 2", x - 1.5, z + 29),
                                  enemy("Enemy 3", x + 1.5, z + 32)]),
    ])


def kill_people():
    x, z = PEOPLE_X, PEOPLE_Z
    return level("Level Collect The Cash", "KillPeopleLevelManager", {
        "playerStartPos": "#start",
        "instructions": [
            # This kind follows no markers, so only the first text is ever shown: it says it all.
            "Two marks stand up the street. Shoot them, then walk over the green cash they drop. Keep clear of "
            "the officer to the west: he comes for anyone he hears shooting.",
        ],
        "destinations": [],
        "cashToCollect": 2,
    }, [
        start("start", x, z),
        group("Victims", "victims", [victim("Victim 1", x, z + 8, False),
                                     victim("Victim 2", x, z + 12, False)], active=True),
        # Out of earshot of shots fired from the start (25 m) and of the marks' deaths (30 m), so only a
        # player who walks over to him with a gun brings him on.
        police_post(x - 31, z - 6, ((-6, 0), (2, 0))),
    ])


def kill_with_bat():
    x, z = BAT_X, BAT_Z
    return level("Level Bat Them", "KillWithBatLevelManager", {
        "playerStartPos": "#start",
        "instructions": [
            "Walk to the blue marker to pick up the bat.",
            "Bat only: a gunshot would bring the officer from the next street. Walk up to each of the two marks "
            "and swing with Fire.",
        ],
        "destinations": ["#marker1"],
        "targetsToKill": 2,
        "weaponIndex": 2,
    }, [
        start("start", x, z),
        marker("Destination 1", "marker1", x, z + 3),
        group("Targets", "targets", [victim("Target 1", x, z + 7, True),
                                     victim("Target 2", x + 3, z + 11, True)], active=True),
        # Out of earshot of the start (25 m) and of the marks' deaths (30 m): the bat keeps him away.
        police_post(x - 32, z - 6, ((0, -6), (0, 6))),
    ])


def recover_phone():
    x, z = PHONE_X, PHONE_Z
    phone = {"name": "Phone", "position": [0, 0.2, 0], "scale": [0.3, 0.05, 0.6],
             "components": [{"type": "MeshFilter", "mesh": "Box"},
                            {"type": "MeshRenderer", "material": {"color": [0.08, 0.08, 0.1, 1]}}]}
    return level("Level Recover The Phone", "RecoverPhoneLevelManager", {
        "playerStartPos": "#start",
        "instructions": [
            "A stolen phone was dropped up this street. Walk to the blue marker.",
            "Careful, the thieves are near. Go on to the next marker.",
            "Here they come! Shoot them, then grab the phone at the last marker.",
            "Got it. The phone is back.",
        ],
        "destinations": ["#marker1", "#marker2", "#phone"],
        "enemiesWave1": "#group1",
        "enemiesWave2": "#group2",
    }, [
        start("start", x, z),
        marker("Destination 1", "marker1", x, z + 5),
        marker("Destination 2", "marker2", x, z + 10),
        marker("Phone Marker", "phone", x, z + 22, children=[phone]),
        group("Thieves 1", "group1", [enemy("Enemy 1", x, z + 34), enemy("Enemy 2", x + 1.5, z + 37)]),
        group("Thieves 2", "group2", [enemy("Enemy 1", x - 4, z + 40)]),
    ])


BLOCK_LO, BLOCK_HI = -10.0, 10.0  # the block's buildings, in x and in z round BLOCK_Z
BLOCK_Z = 50.0
LANES = (("Clockwise", 4.0, 5.0, True), ("Anticlockwise", 7.5, 8.0, False))


def box_building(name, x, z, sx, sz, height, color):
    return {"name": name, "layer": "Building", "position": [x, height / 2, z], "scale": [sx, height, sz],
            "components": [{"type": "BoxCollider", "navigationStatic": True},
                           {"type": "MeshFilter", "mesh": "Box"},
                           {"type": "MeshRenderer", "material": {"color": color}}]}


def streets():
    buildings = [
        box_building("Block North West", -5, BLOCK_Z + 5, 9, 9, 10, [0.55, 0.5, 0.46, 1]),
        box_building("Block North East", 5, BLOCK_Z + 5, 9, 9, 7, [0.5, 0.52, 0.56, 1]),
        box_building("Block South West", -5, BLOCK_Z - 5, 9, 9, 6, [0.6, 0.55, 0.45, 1]),
        box_building("Block South East", 5, BLOCK_Z - 5, 9, 9, 12, [0.47, 0.47, 0.5, 1]),
    ]
    # The lab's edge: something for the aim to land on wherever the player looks.
    edge, wall = GROUND_SIZE / 2, [0.35, 0.36, 0.4, 1]
    buildings += [
        box_building("Wall North", 0, edge, GROUND_SIZE, 1, 6, wall),
        box_building("Wall South", 0, -edge, GROUND_SIZE, 1, 6, wall),
        box_building("Wall East", edge, 0, 1, GROUND_SIZE, 6, wall),
        box_building("Wall West", -edge, 0, 1, GROUND_SIZE, 6, wall),
    ]
    routes, spawners = [], []
    cars = ["template:Saloon", "template:Van", "template:Sports Car"]
    for lane, offset, radius, clockwise in LANES:
        loop = rounded_loop(BLOCK_LO - offset, BLOCK_HI + offset, radius, clockwise)
        pts = [(px, pz + BLOCK_Z) for px, pz in loop]
        for copy, begin in (("A", 0), ("B", len(pts) // 2)):
            p = rotate_to(pts, begin)
            rid = f"route{lane}{copy}"
            routes.append({"name": f"Route {lane} {copy}", "id": rid, "components": [{"type": "WaypointRoute"}],
                           "children": [{"name": f"Waypoint {i}", "position": [round(a, 3), 0, round(b, 3)]}
                                        for i, (a, b) in enumerate(p)]})
            spawners.append({
                # Only the culling volume matters to a car spawner: on this layer the car standing in it and
                # the people walking through it are no trigger pairs to test every step.
                "name": f"Car Spawner {lane} {copy}", "layer": "Spawn Point",
                "position": [round(p[0][0], 3), 0.05, round(p[0][1], 3)],
                "rotation": [0, round(heading(p[0], p[1]), 3), 0],
                "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 6], "isTrigger": True},
                               {"type": "CarSpawner", "cars": cars, "waypointsContainer": f"#{rid}:WaypointRoute"}],
                "children": [{"name": "Placeholder"}]})
    return {"name": "Mission Lab Streets",
            "children": [{"name": "Buildings", "children": buildings},
                         {"name": "Routes", "children": routes},
                         {"name": "Spawners", "children": spawners}]}


LEVELS = [  # (scene id, template name, builder, overrides of the scene instance)
    ("levelStealCar", "Mission Lab Steal Car", steal_car, None),
    ("levelReturnCar", "Mission Lab Return Car", return_car, None),
    ("levelKillEnemies", "Mission Lab Kill Enemies", kill_enemies, None),
    ("levelKillPeople", "Mission Lab Kill People", kill_people, None),
    ("levelKillWithBat", "Mission Lab Kill With Bat", kill_with_bat,
     [{"type": "KillWithBatLevelManager", "weaponsButton": "#canvas/TPS Controls/Weapon Buttons"}]),
    ("levelRecoverPhone", "Mission Lab Recover Phone", recover_phone, None),
]
REACH_LEVELS = ["#level1", "#level2"]
GROUND_SIZE = 180

# Scene-wide objects the car levels need, placed before the loader's levels.
SCENE_OBJECTS = [
    {"template": "ObjectCuller", "id": "culler", "components": [{"type": "ObjectCuller", "followTarget": "#player"}]},
    {"name": "Chase Camera", "id": "chase",
     "components": [{"type": "ChaseCamera", "distance": 6.5, "height": 2.4, "lookHeight": 1, "followSpeed": 5,
                     "rotationSpeed": 3, "fieldOfView": 60}]},
    {"name": "Slow Motion", "id": "slowmo", "components": [{"type": "SlowmoManager"}]},
    {"template": "Driving Canvas", "id": "drivingCanvas"},
    {"template": "Mission Lab Streets", "id": "streets"},
    {"name": "Controller Switch", "id": "controllerSwitch",
     "components": [{"type": "ControllerSwitch", "enterCarBtn": "#canvas/Enter Car", "exitCarBtn": "#canvas/Exit Car",
                     "playerCamera": "#player/Follow Camera", "tpsCanvas": "#canvas/TPS Controls",
                     "vehicleCamera": "#chase:ChaseCamera", "vehicleCanvas": "#drivingCanvas",
                     "dropPosition": [-1.5, 0, 0]}]},
]


def write_template(name, data):
    with open(os.path.join(CONTENT, "templates", name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def patch_scene():
    with open(SCENE) as f:
        scene = json.load(f)
    objects = scene["objects"]
    # The instruction panel is part of the play screen (PlayCanvas): the scene's manager types into it, and
    # the scene scales its text to the HUD text size, pushing the suspicion meter below it down as it grows.
    where = next((i for i, o in enumerate(objects) if o.get("id") in ("instructionsCanvas", "instructionsTextScale")),
                 None)
    objects[:] = [o for o in objects if o.get("id") not in ("instructionsCanvas", "instructionsTextScale")]
    scale = {"name": "Instructions Text Scale", "id": "instructionsTextScale",
             "components": [{"type": "HudTextScale", "roots": ["#canvas/Instructions Panel"],
                             "grown": ["#canvas/Instructions Panel:RectTransform"],
                             "pushedDown": ["#suspicionMeter/Suspicion Meter:RectTransform"]}]}
    objects.insert(where if where is not None else len(objects), scale)
    manager = next(o for o in objects if o.get("id") == "instructions")["components"][0]
    manager["instructionsText"] = "#canvas/Instructions Panel/Text:Text"
    manager["instructionsPanel"] = "#canvas/Instructions Panel"
    # The scene-wide pieces are shared with the scene's other levels: one that is there already is left as
    # it is; a missing one goes before the first level object.
    present = {o.get("id") for o in objects}
    missing = [o for o in SCENE_OBJECTS if o["id"] not in present]
    first_level = next(i for i, o in enumerate(objects) if o.get("id") == "level1")
    objects[first_level:first_level] = missing
    # This generator's levels go right after the reach levels, replacing any earlier copy.
    owned = {lid for lid, _, _, _ in LEVELS}
    objects[:] = [o for o in objects if o.get("id") not in owned]
    after_reach = next(i for i, o in enumerate(objects) if o.get("id") == "level2") + 1
    instances = []
    for lid, tname, _, overrides in LEVELS:
        o = {"template": tname, "id": lid, "active": False}
        if overrides:
            o["components"] = overrides
        instances.append(o)
    objects[after_reach:after_reach] = instances
    loader = next(o for o in objects if o.get("id") == "loader")["components"][0]
    mine = [f"#{lid}" for lid, _, _, _ in LEVELS]
    others = [lv for lv in loader["levels"] if lv not in REACH_LEVELS and lv not in mine]
    loader["levels"] = REACH_LEVELS + mine + others
    # The strips of the levels reach 75 m out from the centre.
    ground = next(o for o in objects if o.get("id") == "ground")
    ground["scale"] = [GROUND_SIZE, 1, GROUND_SIZE]
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    write_template("Mission Lab Streets", streets())
    for _, tname, build, _ in LEVELS:
        write_template(tname, build())
    patch_scene()


if __name__ == "__main__":
    main()
