"""The city chain's objective levels, played after the five reach-destination walks of tools/city_content.py:
steal a car, kill two marks with the bat, recover a phone from its thieves, return a car, and kill three
people for their cash. Each level is set in its own part of the city, away from the police posts (an officer
near a gunfight would join it) and from the earlier levels.

Every entry of levels() is the level's table entry for tools/city_content.py (id, name, kind, start, yaw,
instructions) with the parts the kind needs already placed ("parts", "destinations", "fields") and a "play"
list: what a player does to win it, which tools/city_objective_walks.py turns into a scenario script by
playing it. Coordinates are the city's: block centres at -160, -80, 0, 80, 160 on both axes (+x east,
+z north), sidewalk middles 34 m from their block's centre, the lane next to a block 38 m from it.

The builders take the city module (tools/city_content.py, after it has laid out the city) for its
measurements and the alleys it placed: run as a script, that module is not the one an import would load.
"""

KINDS = {"StealCarLevelManager", "KillWithBatLevelManager", "RecoverPhoneLevelManager", "ReturnCarLevelManager",
         "KillPeopleLevelManager"}

KERB = 0.15  # the sidewalks' top
SW = 34.0  # a sidewalk's middle, from its block's centre
LANE_NEXT = 38.0  # the lane beside a block (its own loop's), from the block's centre
GREEN = [0.25, 0.95, 0.35, 0.85]
MISSION_RED = [0.78, 0.1, 0.08, 1]
MISSION_BLUE = [0.12, 0.3, 0.72, 1]


def r3(v):
    return round(v, 3)


def start(lid, x, z, yaw):
    return {"name": "Start", "id": f"{lid}Start", "position": [r3(x), KERB, r3(z)], "rotation": [0, yaw, 0]}


def delivery_point(mid, x, z):
    """Where the car is brought: shown as the level's last marker, but not tagged "Destination", so the
    player walking in does nothing; the car driving in wins the level. Road level, a lane and a half wide."""
    return {"name": "Delivery Point", "id": mid, "layer": "Trigger", "active": False, "position": [r3(x), 1, r3(z)],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 2, 6]},
                           {"type": "ReturnCarDestination"}],
            "children": [{"name": "Look", "position": [0, -0.95, 0], "scale": [6, 0.1, 6],
                          "components": [{"type": "MeshFilter", "mesh": "Cylinder"},
                                         {"type": "MeshRenderer", "material": {"color": GREEN, "unlit": True},
                                          "castShadows": False}]}]}


def mission_car(cid, x, z, yaw, colour):
    """A parked car the player can take, tagged for the delivery point. It stands in a parking bay beside a
    lane (tools/city_content.py's BAYS), facing the lane's way, so the lane's traffic passes it by."""
    return {"template": "Car", "name": "Car To Return", "id": cid, "tag": "CarToReturn",
            "position": [r3(x), 0.05, r3(z)], "rotation": [0, yaw, 0],
            "components": [{"type": "CarRenderer", "bodyColor": colour}]}


def enemy(name, x, z, yaw=180):
    return {"template": "Enemy", "name": name, "position": [r3(x), KERB, r3(z)], "rotation": [0, yaw, 0]}


def mark(name, x, z, yaw, counted):
    """A character standing about. `counted`: its death is a mission kill (OnTargetDied)."""
    o = {"template": "TestCharacter", "name": name, "position": [r3(x), KERB, r3(z)], "rotation": [0, yaw, 0]}
    if counted:
        o["components"] = [{"type": "TargetCharacter"}]
    return o


def group(name, gid, members, active=False):
    return {"name": name, "id": gid, "active": active, "children": members}


def phone_marker(city, mid, x, z):
    phone = {"name": "Phone", "position": [0, -0.8, 0], "scale": [0.3, 0.05, 0.6],
             "components": [{"type": "MeshFilter", "mesh": "Box"},
                            {"type": "MeshRenderer", "material": {"color": [0.08, 0.08, 0.1, 1]}}]}
    o = city.marker("Phone Marker", mid, x, z)
    o["children"].append(phone)
    return o


def steal_car(city):
    """West side of town, the east sidewalk of block 0-1. A crew guards a red car parked in a bay at the
    kerb; past the second marker it comes down the sidewalk. Then the car goes south down the lane to the
    green circle."""
    lid, x, cz = "level6", -160 + SW, -80.0  # the sidewalk: x -126
    lane = -160 + LANE_NEXT  # -122, southbound
    car_x, car_z = city.bay_spot(-160.0, cz, "E", 8.0)  # -125.2, -72
    return {
        "id": lid, "name": "Level 6 Steal The Car", "kind": "StealCarLevelManager", "start": (x, cz - 22),
        "yaw": 0,
        "instructions": [
            "West side. Walk north up this sidewalk to the blue marker: there is a red car to steal.",
            "The car's crew hangs about up the street. Walk on to the next marker, beside the car.",
            "They have seen you! Take the rifle and shoot both of them.",
            "The street is clear: get into the red car in the road and drive it south to the green circle.",
            "The car is yours. Nice work.",
        ],
        "destinations": [f"{lid}Marker1", f"{lid}Marker2", f"{lid}Delivery"],
        "fields": {"enemiesParent": f"#{lid}Crew"},
        "parts": [
            city.marker("Destination 1", f"{lid}Marker1", x, cz - 10),
            city.marker("Destination 2", f"{lid}Marker2", x, cz + 4),
            group("Crew", f"{lid}Crew", [enemy("Enemy 1", x, cz + 26), enemy("Enemy 2", x + 1.4, cz + 30)]),
            mission_car(f"{lid}Car", car_x, car_z, 180, MISSION_RED),
            delivery_point(f"{lid}Delivery", lane, cz - 26),
        ],
        "play": [("walk", [(x, cz - 10), (x, cz + 4)]), ("weapon", "Rifle Button"), ("wait", 120),
                 ("shoot", [f"#{lid}Crew/Enemy 1", f"#{lid}Crew/Enemy 2"]),
                 ("walk", [(car_x - 1.3, car_z - 1)]), ("enter",), ("drive", [(lane, cz - 26)])],
    }


def kill_with_bat(city):
    """South-west, block 1-1: two marks loiter in the courtyard behind its north row of buildings. The bat
    is taken up at the alley's mouth and is the only weapon until both are down."""
    lid, cx, cz = "level7", -80.0, -80.0
    alley = city.ALLEYS[(cx, cz, "N")]
    walk_z = cz + SW  # -46
    yard = cz + 10  # -70: just inside the courtyard
    return {
        "id": lid, "name": "Level 7 The Bat", "kind": "KillWithBatLevelManager", "start": (alley - 12, walk_z),
        "yaw": 90,
        "instructions": [
            "Walk east along this sidewalk to the blue marker at the mouth of the alley.",
            "Bat only now. Go down the alley to the marker in the courtyard behind the buildings.",
            "Two marks wait in the courtyard. Walk up to each one and swing the bat with Fire.",
        ],
        "destinations": [f"{lid}Marker1", f"{lid}Marker2"],
        "fields": {"targetsToKill": 2, "weaponIndex": 2, "weaponsButton": "#canvas/TPS Controls/Weapon Buttons"},
        "parts": [
            city.marker("Destination 1", f"{lid}Marker1", alley, walk_z),
            city.marker("Destination 2", f"{lid}Marker2", alley, yard),
            group("Marks", f"{lid}Marks", [mark("Mark 1", alley + 4, yard - 6, 0, True),
                                           mark("Mark 2", alley + 9, yard - 10, 270, True)], active=True),
        ],
        "play": [("walk", [(alley, walk_z), (alley, yard)]),
                 ("bat", [f"#{lid}Marks/Mark 1", f"#{lid}Marks/Mark 2"])],
    }


def recover_phone(city):
    """West of the park, the east sidewalk of block 1-2. The phone lies up the sidewalk; two thieves come for
    the player past the second marker, a third once they are down."""
    lid, x = "level8", -80 + SW  # -46
    return {
        "id": lid, "name": "Level 8 The Phone", "kind": "RecoverPhoneLevelManager", "start": (x, -30), "yaw": 0,
        "instructions": [
            "West of the park. A stolen phone was dropped up this sidewalk. Walk north to the blue marker.",
            "The thieves are not far. Go on to the next marker.",
            "Here they come! Take the rifle and shoot them. A third one follows: then grab the phone up ahead.",
            "Got it. The phone is back with its owner.",
        ],
        "destinations": [f"{lid}Marker1", f"{lid}Marker2", f"{lid}Phone"],
        "fields": {"enemiesWave1": f"#{lid}Thieves1", "enemiesWave2": f"#{lid}Thieves2"},
        "parts": [
            city.marker("Destination 1", f"{lid}Marker1", x, -20),
            city.marker("Destination 2", f"{lid}Marker2", x, -10),
            phone_marker(city, f"{lid}Phone", x, 8),
            group("Thieves 1", f"{lid}Thieves1", [enemy("Enemy 1", x, 22), enemy("Enemy 2", x + 1.2, 26)]),
            group("Thieves 2", f"{lid}Thieves2", [enemy("Enemy 1", x - 1.2, 30)]),
        ],
        "play": [("walk", [(x, -20), (x, -10)]), ("weapon", "Rifle Button"), ("wait", 120),
                 ("shoot", [f"#{lid}Thieves1/Enemy 1", f"#{lid}Thieves1/Enemy 2"]), ("wait", 100),
                 ("shoot", [f"#{lid}Thieves2/Enemy 1"]), ("walk", [(x, 8)])],
    }


def return_car(city):
    """South of town, block 3-1's south side: the player's blue car is parked in a bay at the kerb; it goes
    back west along the road, over the junction, to the green circle by the next block."""
    lid, cz = "level9", -80.0
    walk_z, lane = cz - SW, cz - LANE_NEXT  # -114, -118 (westbound)
    car_x, car_z = city.bay_spot(80.0, cz, "S", 8.0)  # 88, -114.8
    beside = car_z + city.BAY_DEPTH / 2 + 0.35  # on the sidewalk's edge beside the bay: -113.25
    return {
        "id": lid, "name": "Level 9 Return The Car", "kind": "ReturnCarLevelManager", "start": (104, walk_z),
        "yaw": 270,
        "instructions": [
            "South side. Your blue car is parked at the kerb ahead. Walk west to the blue marker by it.",
            "Get in and drive it west along the road, over the junction, into the green circle.",
            "Delivered, not a scratch on it. Nice driving.",
        ],
        "destinations": [f"{lid}Marker1", f"{lid}Delivery"],
        "fields": {"exitCarOnLevelComplete": True},
        "parts": [
            city.marker("Destination 1", f"{lid}Marker1", 93, walk_z),
            mission_car(f"{lid}Car", car_x, car_z, 270, MISSION_BLUE),
            delivery_point(f"{lid}Delivery", 16, lane),
        ],
        "play": [("walk", [(93, walk_z), (89, beside)]), ("enter",), ("drive", [(16, lane)])],
    }


def kill_people(city):
    """North-east, block 3-4's south sidewalk: three people stand along it. Each one shot drops cash; the
    level is won by picking up three."""
    lid, cz = "level10", 160.0
    walk_z = cz - SW  # 126
    people = [mark("Person 1", 60, walk_z + 0.8, 270, False), mark("Person 2", 72, walk_z + 1, 270, False),
              mark("Person 3", 80, walk_z - 0.6, 270, False)]
    return {
        "id": lid, "name": "Level 10 Cash In", "kind": "KillPeopleLevelManager", "start": (48, walk_z), "yaw": 90,
        "instructions": [
            "North side. Three people stand along this sidewalk. Shoot them, then walk over the cash each drops.",
        ],
        "destinations": [],
        "fields": {"cashToCollect": 3},
        "parts": [group("People", f"{lid}People", people, active=True)],
        "play": [("walk", [(54, walk_z)]), ("shoot", [f"#{lid}People/Person 1"]), ("walk", [(64, walk_z)]),
                 ("shoot", [f"#{lid}People/Person 2", f"#{lid}People/Person 3"]),
                 ("collect", [f"#{lid}People/Person 1", f"#{lid}People/Person 2", f"#{lid}People/Person 3"])],
    }


def levels(city):
    """The entries, easy to hard, for the city laid out by the module `city`."""
    return [build(city) for build in (steal_car, kill_with_bat, recover_phone, return_car, kill_people)]


def level(entry):
    """The level object of an entry of levels()."""
    lid = entry["id"]
    x, z = entry["start"]
    manager = {"type": entry["kind"], "playerStartPos": f"#{lid}Start", "instructions": entry["instructions"],
               "destinations": ["#" + d for d in entry["destinations"]]}
    manager.update(entry["fields"])
    return {"name": entry["name"], "id": lid, "active": False, "components": [manager],
            "children": [start(lid, x, z, entry["yaw"])] + entry["parts"]}
