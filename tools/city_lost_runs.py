#!/usr/bin/env python3
"""Writes the scenario scripts that lose the chain's levels of "Gameplay" by inputs alone, by playing them:

    python3 tools/city_lost_runs.py GRIDLOCK [steal_car bat phone return_car cash waves escape ...]

GRIDLOCK is a built gridlock binary. These levels are lost only by the player's death, so each run gets the
player killed as a player would: where the level brings in armed men, by walking into them and standing there
(the crews of the steal-car and phone levels, the courtyard gang, the ambush, where the player gets into the
getaway car and does not drive off); where the level holds nobody who shoots (the bat, the car to return, the
cash), by walking to the nearest police post and provoking the officer there: a gun fired beside him, or for
the bat level the bat swung at him. Then the player stands still until the officer has shot him dead.

Each run goes on through the level-failed panel ("You Died") and the scene's reload, and checks what a player
sees: the panel once, the saved "Level" unchanged, the same level starting again from its beginning (its
first marker, the player at its start, full health, and what the level had changed before the death undone).
Like tools/city_pursuit_runs.py it steers `gridlock sim --interactive` by what it reads and writes only the
inputs, frames and checking reads into tests/scenarios/gameplay_<name>_lost.jsonl, with its .prefs (the
saved level) and .expected (the answers of a fresh run of the written script).
"""
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import city_content  # noqa: E402
import sim_hands  # noqa: E402
from sim_hands import VERBOSE, camera_yaw, heading, position, turn, walk_to, wrap  # noqa: E402

SCENARIOS = os.path.join(city_content.ROOT, "tests", "scenarios")
CONTENT = os.path.join(city_content.ROOT, "content")
FIRE = "#canvas/TPS Controls/Fire"
WEAPONS = "#canvas/TPS Controls/Weapon Buttons"
FAILED = "#canvas/Level Failed"
# The police post each level without gunmen is lost at (its number in the city's list), and the corners
# walked round to get from the level's start to a point on its sidewalk short of the officer's beat.
POLICE_WALKS = {
    "bat": (1, [(-114.0, -46.0), (-114.0, -114.0), (-126.0, -126.0), (-146.0, -126.0)]),
    "return_car": (2, [(114.0, -114.0), (126.0, -126.0), (126.0, -146.0)]),
    "cash": (7, [(114.0, 126.0), (126.0, 126.0), (126.0, 146.0)]),
}


def entry_of(kind):
    chain = city_content.levels_of_generated_city()
    n = next(k for k, e in enumerate(chain) if e["kind"] == kind)
    return n, chain[n]


def start(binary, kind):
    n, entry = entry_of(kind)
    run = sim_hands.Run(binary, "Gameplay", {"Level": n}, CONTENT)
    lid = entry["id"]
    run.frames(5)
    run.check({"get": "#loader:LevelLoader.currentLevel"})
    run.check({"get": f"#{lid}:GameObject.activeSelf"})
    run.check({"get": "#player:Transform.position"})
    run.frames(40)
    run.check({"get": "#canvas/Instructions Panel/Text:Text.text"})
    run.check({"trace": "bus"})
    return run, n, entry


def walk(run, target, within=0.6):
    """Walks the player to `target` (x, z); held up on the way (a lamp post, a tree, somebody standing there),
    a step to one side, then the other, and on again."""
    for attempt in range(6):
        walk_to(run, target, camera_yaw(run), within=within)
        here = position(run, "#player")
        d = math.dist(here, target)
        if d < within + 0.3:
            return
        ux, uz = (target[0] - here[0]) / d, (target[1] - here[1]) / d
        side = 1.5 if attempt % 2 == 0 else -1.5
        walk_to(run, (here[0] + uz * side - ux * 0.5, here[1] - ux * side - uz * 0.5), camera_yaw(run),
                within=0.3, limit=60)
    raise RuntimeError(f"the player does not get to {target}")


def marker_path(entry, k):
    return "#" + (entry["destinations"][k] if "destinations" in entry else entry["markers"][k]["id"])


def walk_markers(run, entry, count):
    for k in range(count):
        walk(run, position(run, marker_path(entry, k)), within=0.5)
    run.frames(5)


def wait_until(run, test, limit, step=10, what="it"):
    used = 0
    while not test():
        if used >= limit:
            raise RuntimeError(f"{what} did not happen in {limit} frames")
        run.frames(step)
        used += step
    return used


def officer_of(run, post):
    """The officer on the beat of police post `post` (spawned as the player comes near)."""
    prefix = f"#City People/Police/Police Post {post}/"
    paths = run.ask({"find": {"tag": "NPC"}}).get("paths", [])
    for path in paths:
        if path.startswith(prefix):
            return prefix + path[len(prefix):].split("/")[0]
    raise RuntimeError(f"no officer at police post {post}")


def face(run, there, per_pixel):
    """A swipe that turns the view to look along the ground at `there` (x, z)."""
    eye = run.peek("#Main Camera:Transform.position")
    look = run.peek("#Main Camera:Transform.forward")
    yaw = wrap(heading((eye[0], eye[2]), there) - math.degrees(math.atan2(look[0], look[2])))
    turn(run, yaw, 0, per_pixel)
    run.frames(3)


def swipe_gain(run):
    """The degrees one pixel of swipe turns the view, measured once (the saved look sensitivity scales it)."""
    before = camera_yaw(run)
    turn(run, 20, 0, (1.0, 1.0))
    run.frames(2)
    return (wrap(camera_yaw(run) - before) / 20 or 1.0, 1.0)


def provoke_with_gun(run, route, post):
    for point in route:
        walk(run, point, within=0.8)
    officer = officer_of(run, post)
    run.do({"press": f"{WEAPONS}/Rifle Button"})
    run.frames(20)
    run.do({"press": FIRE})
    run.frames(30)
    run.do({"release": FIRE})
    run.frames(5)
    return officer


def provoke_with_bat(run, route, post):
    for point in route:
        walk(run, point, within=0.8)
    officer = officer_of(run, post)
    per_pixel = swipe_gain(run)
    for _ in range(10):
        if run.peek(f"{officer}:AlertManager.isAlert"):
            return officer
        there = position(run, officer)
        here = position(run, "#player")
        if math.dist(here, there) > 1.3:
            # A step short of him: he walks his beat, so look again after each approach.
            d = math.dist(here, there)
            walk_to(run, (there[0] + (here[0] - there[0]) / d, there[1] + (here[1] - there[1]) / d),
                    camera_yaw(run), within=0.4, limit=200)
            there = position(run, officer)
        face(run, there, per_pixel)
        run.do({"press": FIRE})
        run.frames(5)
        run.do({"release": FIRE})
        run.frames(40)
    if not run.peek(f"{officer}:AlertManager.isAlert"):
        raise RuntimeError(f"{officer} was never hit")
    return officer


def die_and_restart(run, n, entry, before, after, marker=True):
    """Hands off until the player is dead; then the level-failed panel and the reload of the same level.
    `before` and `after` are reads checked at the death and once the level has started again."""
    lid = entry["id"]
    wait_until(run, lambda: run.peek("#player:PlayerHealth.isDead"), 4000, 25, "the player's death")
    run.check({"get": "#player:PlayerHealth.health"})
    for address in before:
        run.check({"get": address})
    wait_until(run, lambda: run.peek(f"{FAILED}:Transform.localScale")[0] > 0.999, 600, 10, "the failed panel")
    run.check({"get": f"{FAILED}/Message:Text.text"})
    run.check({"get": f"{FAILED}:Transform.localScale"})
    run.check({"trace": "bus"})
    run.check({"prefs": "Level"})
    # The reload puts a live player at the level's start again.
    wait_until(run, lambda: not run.peek("#player:PlayerHealth.isDead"), 600, 10, "the reload")
    run.check({"trace": "bus"})  # the last of the lost run: what the restarted level raises comes after it
    run.frames(10)
    run.check({"activeScene": True})
    run.check({"get": "#loader:LevelLoader.currentLevel"})
    run.check({"get": f"#{lid}:GameObject.activeSelf"})
    run.check({"get": "#player:Transform.position"})
    run.check({"get": "#player:PlayerHealth.health"})
    run.check({"get": "#controllerSwitch:ControllerSwitch.inCar"})
    run.check({"get": f"{FAILED}:Transform.localScale"})
    if marker:
        run.check({"get": f"{marker_path(entry, 0)}:GameObject.activeSelf"})
    for address in after:
        run.check({"get": address})
    run.frames(200)
    run.check({"get": "#canvas/Instructions Panel/Text:Text.text"})
    run.check({"trace": "bus"})
    run.check({"prefs": "Level"})
    return run, n


# ---- the levels ------------------------------------------------------------------------------------------------


def steal_car(binary):
    run, n, entry = start(binary, "StealCarLevelManager")
    lid = entry["id"]
    walk_markers(run, entry, 2)
    run.check({"get": f"#{lid}Crew:GameObject.activeSelf"})
    return die_and_restart(run, n, entry, [f"#{lid}:StealCarLevelManager.enemiesKilled"],
                           [f"#{lid}Crew:GameObject.activeSelf", f"#{lid}:StealCarLevelManager.currentDestination",
                            f"#{lid}Car:Transform.position"])


def phone(binary):
    run, n, entry = start(binary, "RecoverPhoneLevelManager")
    lid = entry["id"]
    walk_markers(run, entry, 2)
    run.check({"get": f"#{lid}Thieves1:GameObject.activeSelf"})
    return die_and_restart(run, n, entry, [f"#{lid}Phone:GameObject.activeSelf"],
                           [f"#{lid}Thieves1:GameObject.activeSelf",
                            f"#{lid}:RecoverPhoneLevelManager.currentDestination"])


def waves(binary):
    run, n, entry = start(binary, "KillEnemiesLevelManager")
    lid = entry["id"]
    walk_markers(run, entry, 1)
    run.check({"get": f"#{lid}Wave1:GameObject.activeSelf"})
    return die_and_restart(run, n, entry, [f"#{lid}:KillEnemiesLevelManager.enemiesKilled"],
                           [f"#{lid}Wave1:GameObject.activeSelf", f"#{lid}Wave2:GameObject.activeSelf",
                            f"#{lid}:KillEnemiesLevelManager.currentWave"])


def escape(binary):
    run, n, entry = start(binary, "EscapeLevelManager")
    lid = entry["id"]
    # The marker's cut-away takes the controls as the player comes in: the walk ends there.
    walk_to(run, position(run, marker_path(entry, 0)), camera_yaw(run), within=0.5)
    run.frames(5)
    run.check({"trace": "bus"})
    # The opening's cut-away, waited out; then into the getaway car, and no further: the crews close in.
    run.frames(165)
    car = "#escapeGetawayCar"
    cx, cz = position(run, car)
    walk_to(run, (cx, cz - 1.4), camera_yaw(run), within=0.3)
    run.frames(2)
    run.do({"press": "#canvas/Enter Car"})
    run.frames(3)
    run.check({"get": "#controllerSwitch:ControllerSwitch.inCar"})
    return die_and_restart(run, n, entry,
                           ["#controllerSwitch:ControllerSwitch.inCar", f"#{lid}:EscapeLevelManager.chaseStart"],
                           [f"#escapeHunters{k}:GameObject.activeSelf" for k in (1, 2, 3)]
                           + [f"#{lid}:EscapeLevelManager.timer", f"#{lid}:EscapeLevelManager.chaseStart",
                              f"{car}:Transform.position"])


def bat(binary):
    run, n, entry = start(binary, "KillWithBatLevelManager")
    lid = entry["id"]
    walk_markers(run, entry, 1)  # the bat is forced on the player here, the weapon buttons go
    run.check({"get": f"{WEAPONS}:GameObject.activeSelf"})
    run.check({"get": "#player:WeaponClassManager.currentWeaponIndex"})
    post, route = POLICE_WALKS["bat"]
    officer = provoke_with_bat(run, route, post)
    run.check({"get": f"{officer}:AlertManager.isAlert"})
    return die_and_restart(run, n, entry, [f"#{lid}:KillWithBatLevelManager.targetsToKill"],
                           [f"{WEAPONS}:GameObject.activeSelf", "#player:WeaponClassManager.currentWeaponIndex",
                            f"#{lid}:KillWithBatLevelManager.targetsToKill"])


def return_car(binary):
    run, n, entry = start(binary, "ReturnCarLevelManager")
    lid = entry["id"]
    walk_markers(run, entry, 1)
    post, route = POLICE_WALKS["return_car"]
    officer = provoke_with_gun(run, route, post)
    run.check({"get": f"{officer}:AlertManager.isAlert"})
    return die_and_restart(run, n, entry, [f"#{lid}Delivery:GameObject.activeSelf"],
                           [f"#{lid}Car:Transform.position", f"#{lid}Delivery:GameObject.activeSelf"])


def cash(binary):
    run, n, entry = start(binary, "KillPeopleLevelManager")
    lid = entry["id"]
    post, route = POLICE_WALKS["cash"]
    officer = provoke_with_gun(run, route, post)
    run.check({"get": f"{officer}:AlertManager.isAlert"})
    return die_and_restart(run, n, entry, [f"#{lid}:KillPeopleLevelManager.currentCash"],
                           [f"#{lid}:KillPeopleLevelManager.currentCash",
                            f"#{lid}People/Person 1:Transform.position"], marker=False)


RUNS = {"steal_car": steal_car, "bat": bat, "phone": phone, "return_car": return_car, "cash": cash,
        "waves": waves, "escape": escape}


def write(run, n, name, binary):
    stem = os.path.join(SCENARIOS, f"gameplay_{name}_lost")
    with open(stem + ".jsonl", "w") as f:
        f.write("".join(json.dumps(line) + "\n" for line in run.script))
    with open(stem + ".prefs", "w") as f:
        f.write(json.dumps({"Level": n}) + "\n")
    run.close()
    answers = subprocess.run([binary, "sim", "--seed", "1", "--content", CONTENT, "--preset", stem + ".prefs",
                              "--nav-cache", sim_hands.nav_cache(binary), "--script", stem + ".jsonl"],
                             capture_output=True, text=True, check=True).stdout
    with open(stem + ".expected", "w") as f:
        f.write(answers)
    failed, won = answers.count('"OnLevelFailed"'), answers.count('"OnLevelComplete"')
    ok = failed == 1 and not won
    print(f"gameplay_{name}_lost: {len(run.script)} lines, {run.frames_run} frames; "
          f"{'lost once' if ok else f'{failed} losses, {won} wins'}")
    return ok


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    ok = True
    for name in sys.argv[2:] or list(RUNS):
        if name not in RUNS:
            print(f"unknown run {name} (the runs are {', '.join(RUNS)})")
            return 2
        if VERBOSE:
            print(f"playing {name}")
        ok = write(*RUNS[name](binary), name, binary) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
