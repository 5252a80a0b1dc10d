#!/usr/bin/env python3
"""Writes the scenario scripts that play the chain's pursuit and gang-fight levels of "Gameplay" by inputs
alone, by playing them:

    python3 tools/city_pursuit_runs.py GRIDLOCK [follow|follow_lost|waves|escape ...]

GRIDLOCK is a built gridlock binary. Each run starts `gridlock sim --interactive` at the level's saved "Level"
and plays it as a player would: a finger on the stick to walk, swipes to turn, the Fire and weapon buttons, the
Get in button, and the W A S D keys to drive. After every short stretch of input the tool reads where the
player, the car and the opponents got to and chooses the next input from that (steering along the road,
keeping the gap to the target, turning to the nearest enemy), so the recorded inputs hold whatever the cars'
and characters' physics do. The script written holds the inputs, frames and the reads that check the outcome,
not the tool's own reads: it is what a player's hands would do. Its .prefs start it at the level, and its
.expected answers come from a fresh run of the written script.

    follow       tests/scenarios/gameplay_follow_win: the chase set off, the saloon tailed, the level won
    follow_lost  tests/scenarios/gameplay_follow_lost: the saloon left to drive away: "Target Escaped"
    waves        tests/scenarios/gameplay_waves_win: both waves shot down in the courtyard
    escape       tests/scenarios/gameplay_escape_win: the ambush, the getaway car, 45 s alive, and what
                 follows the chain's last level; also tests/window/gameplay_escape.jsonl, its picture of a
                 hunter on the getaway's tail

Edit the levels in tools/city_pursuit_levels.py, regenerate the city, then run this to play them again.
"""
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import city_content  # noqa: E402
from city_pursuit_levels import WAVE_1, WAVE_2  # noqa: E402
import sim_hands  # noqa: E402
from sim_hands import (DT, STEP, VERBOSE, Keys, camera_yaw, corner_ahead, drive, drive_step, heading,  # noqa: E402
                       position, turn, walk_to, wrap)

WAVES = (WAVE_1, WAVE_2)
SCENARIOS = os.path.join(city_content.ROOT, "tests", "scenarios")


CONTENT = os.path.join(city_content.ROOT, "content")


def Run(binary, level):
    # The content written beside this tool, whichever content folder the binary was built with.
    return sim_hands.Run(binary, "Gameplay", {"Level": level}, CONTENT)


# ---- the levels ------------------------------------------------------------------------------------------------


def entry_index(kind):
    chain = city_content.levels_of_generated_city()
    n = next(k for k, e in enumerate(chain) if e["kind"] == kind)
    return n, chain[n]


def opening(run, lid, marker_count):
    run.frames(5)
    run.check({"get": "#loader:LevelLoader.currentLevel"})
    run.check({"get": f"#{lid}:GameObject.activeSelf"})
    run.check({"get": f"#{lid}Marker1:GameObject.activeSelf"})
    run.frames(40)
    run.check({"get": "#canvas/Instructions Panel/Text:Text.text"})
    run.check({"trace": "bus"})


def follow(binary, lose=False):
    n, entry = entry_index("FollowTargetLevelManager")
    lid = entry["id"]
    run = Run(binary, n)
    opening(run, lid, 3)
    run.check({"get": f"#followTargetCar:GameObject.activeSelf"})
    run.check({"get": "#suspicionMeter/Suspicion Meter:GameObject.activeSelf"})
    run.frames(80)  # the screen has faded in and the player reads what to do
    waiting_at = len(run.script)
    car = "#followTailingCar"
    cx, cz = position(run, car)
    run.check({"get": "#canvas/Enter Car:GameObject.activeSelf"})
    run.do({"press": "#canvas/Enter Car"})
    run.frames(3)
    run.check({"get": "#controllerSwitch:ControllerSwitch.inCar"})
    lane_n = city_content.EDGE - city_content.LANE
    lane_e = -42.0
    path = [(cx, cz), (cx + 10, cz - 3), (cx + 22, lane_n), (lane_e - 8, lane_n), (lane_e - 2.5, lane_n - 1),
            (lane_e, lane_n - 6), (lane_e, 0.0)]
    # Up to the chase trigger at a steady pace, then coast into it: the opening hides the controls.
    drive(run, car, path, 30, lambda here: here[0] > -156)
    run.frames(60)
    run.check({"trace": "bus"})
    for address in ("#followTargetCar:GameObject.activeSelf", "#traffic:GameObject.activeSelf",
                    "#suspicionMeter/Suspicion Meter:GameObject.activeSelf", "#chase:GameObject.activeSelf",
                    "#drivingCanvas:GameObject.activeSelf"):
        run.check({"get": address})
    run.frames(120)
    run.check({"get": "#chase:GameObject.activeSelf"})
    run.check({"get": "#drivingCanvas:GameObject.activeSelf"})
    if lose:
        # Stopped at the side of the road, the player lets the saloon go: 50 m and then 5 s later it is lost.
        keys, last, used = Keys(run), position(run, car), 0
        keys.hold({"S"})
        while used < 200:  # braked to a stop (held longer, the brake key reverses)
            run.frames(STEP)
            used += STEP
            here = position(run, car)
            if math.dist(here, last) / (STEP * DT) < 0.5:
                break
            last = here
        keys.hold(set())
        run.frames(500 - used)
        run.check({"trace": "bus"})
        run.check({"get": f"#{lid}:FollowTargetLevelManager.levelFail"})
        run.check({"get": "#traffic:GameObject.activeSelf"})
        run.check({"get": "#followTargetCar:GameObject.activeSelf"})
        run.frames(400)
        run.check({"trace": "bus"})
        run.check({"get": "#loader:LevelLoader.currentLevel"})
        run.check({"prefs": "Level"})
        run.check({"get": f"#{lid}:FollowTargetLevelManager.levelStart"})
        return run, n, "gameplay_follow_lost"
    # The chase: the same path, the pace set by the gap to the saloon (about 22 m).
    keys, last, used = Keys(run), None, 0
    checked_meter, shot = False, None
    while used < 5000:
        done = run.peek(f"#{lid}:FollowTargetLevelManager.levelComplete")
        if done or run.peek(f"#{lid}:FollowTargetLevelManager.levelFail"):
            break
        here = position(run, car)
        target = position(run, "#followTargetCar")
        gap = math.dist(here, target)
        want = max(0.0, min(70.0, 36 + (gap - 22) * 2.0))
        if corner_ahead(path, here, 18):
            want = min(want, 16)
        last, speed = drive_step(run, keys, car, path, want, last)
        used += STEP
        if VERBOSE and used % 50 == 0:
            print(f"  car at ({here[0]:.1f}, {here[1]:.1f}) {speed:.0f} km/h, {gap:.1f} m behind, keys "
                  f"{sorted(keys.down)}")
        if shot is None and here[0] > -50 and here[1] < 130:  # down the street after the corner
            shot = len(run.script)
        if not checked_meter and used > 400:
            checked_meter = True
            run.check({"get": "#suspicionMeter/Suspicion Meter:Slider.value"})
            run.check({"get": "#suspicionMeter/Suspicion Meter/Handle:Image.color"})
            run.check({"get": f"#{lid}:FollowTargetLevelManager.currentDestination"})
    keys.hold(set())
    run.frames(5)
    run.check({"trace": "bus"})
    run.check({"get": f"#{lid}:FollowTargetLevelManager.levelComplete"})
    run.check({"get": "#controllerSwitch:ControllerSwitch.inCar"})
    run.check({"get": "#followTargetCar:GameObject.activeSelf"})
    run.check({"get": "#suspicionMeter/Suspicion Meter:GameObject.activeSelf"})
    run.check({"prefs": "Level"})
    run.frames(470)
    run.check({"trace": "bus"})
    run.check({"prefs": "Level"})
    run.check({"get": "#loader:LevelLoader.currentLevel"})
    window_script(run.script, waiting_at, shot, n)
    return run, n, "gameplay_follow_win"


def waves(binary):
    n, entry = entry_index("KillEnemiesLevelManager")
    lid = entry["id"]
    run = Run(binary, n)
    opening(run, lid, 1)
    run.check({"get": f"#{lid}Wave1:GameObject.activeSelf"})
    marker = position(run, f"#{lid}Marker1")
    walk_to(run, marker, camera_yaw(run), within=0.5)
    run.frames(5)
    run.check({"get": f"#{lid}Marker1:GameObject.activeSelf"})
    run.check({"get": f"#{lid}Wave1:GameObject.activeSelf"})
    run.check({"get": f"#{lid}:KillEnemiesLevelManager.enemiesToKillForNextWave"})
    run.do({"press": "#canvas/TPS Controls/Weapon Buttons/Rifle Button"})
    run.frames(20)
    # How far a swipe turns the view, measured once: the saved look sensitivity scales it.
    before = (camera_yaw(run), run.peek("#player:AimStateManager.yAxis"))
    turn(run, 20, 10, (1.0, 1.0))
    run.frames(2)
    after = (camera_yaw(run), run.peek("#player:AimStateManager.yAxis"))
    per_pixel = (wrap(after[0] - before[0]) / 20 or 1.0, (after[1] - before[1]) / 10 or 1.0)
    members = [f"#{lid}Wave{w + 1}/Enemy {k + 1}" for w, spots in enumerate(WAVES) for k in range(len(spots))]
    firing, used, reported, target = False, 0, 0, None
    while used < 3000 and reported < len(members) and not run.peek("#player:PlayerHealth.isDead"):
        alive = [m for m in members if run.peek(f"{m}:GameObject.activeInHierarchy")
                 and run.peek(f"{m}:HealthManager.dead") is False]
        if not alive:
            run.frames(STEP)
            used += STEP
            continue
        # The shot goes where the screen's centre points: aim the camera's line at the enemy's chest.
        eye = run.peek("#Main Camera:Transform.position")
        me = (eye[0], eye[2])
        if target not in alive:  # one at a time, the nearest first
            target = min(alive, key=lambda m: math.dist(position(run, m), me))
        there = run.peek(f"{target}:Transform.position")
        look = run.peek("#Main Camera:Transform.forward")
        yaw = wrap(heading(me, (there[0], there[2])) - math.degrees(math.atan2(look[0], look[2])))
        down = math.degrees(math.atan2(eye[1] - (there[1] + 1.2), math.dist(me, (there[0], there[2]))))
        pitch = down - run.peek("#player:AimStateManager.yAxis")
        aim = math.hypot(yaw, pitch)
        if aim > 6 and firing:
            run.do({"release": "#canvas/TPS Controls/Fire"})
            firing = False
        elif aim < 3 and not firing:
            run.do({"press": "#canvas/TPS Controls/Fire"})
            firing = True
        if aim > 0.8:
            turn(run, yaw, pitch, per_pixel)
        run.frames(STEP)
        used += STEP
        killed = run.peek(f"#{lid}:KillEnemiesLevelManager.enemiesKilled")
        if killed != reported:
            reported = killed
            run.check({"get": f"#{lid}:KillEnemiesLevelManager.enemiesKilled"})
            run.check({"get": f"#{lid}Wave1:GameObject.activeSelf"})
            run.check({"get": f"#{lid}Wave2:GameObject.activeSelf"})
        if VERBOSE and used % 50 == 0:
            print(f"  {used} frames: {killed} killed, aiming {aim:.1f} degrees off {target}, health "
                  f"{run.peek('#player:PlayerHealth.health')}")
    if firing:
        run.do({"release": "#canvas/TPS Controls/Fire"})
    run.frames(5)
    run.check({"trace": "bus"})
    run.check({"get": "#canvas/Instructions Panel/Text:Text.text"})
    run.check({"prefs": "Level"})
    run.frames(470)
    run.check({"trace": "bus"})
    run.check({"prefs": "Level"})
    run.check({"get": "#loader:LevelLoader.currentLevel"})
    return run, n, "gameplay_waves_win"


def escape(binary):
    n, entry = entry_index("EscapeLevelManager")
    lid = entry["id"]
    run = Run(binary, n)
    opening(run, lid, 1)
    run.check({"get": "#escapeHunters1:GameObject.activeSelf"})
    walk_to(run, position(run, f"#{lid}Marker1"), camera_yaw(run), within=0.5)
    run.frames(5)
    run.check({"trace": "bus"})
    for crew in range(1, 4):
        run.check({"get": f"#escapeHunters{crew}:GameObject.activeSelf"})
    run.check({"get": "#canvas/TPS Controls:GameObject.activeSelf"})
    # The opening: the hunters' camera for 3.2 s, the controls hidden; the player waits it out.
    run.frames(165)
    run.check({"get": "#escapeHunter1Car/Hunter Camera:GameObject.activeSelf"})
    run.check({"get": "#canvas/TPS Controls:GameObject.activeSelf"})
    car = "#escapeGetawayCar"
    cx, cz = position(run, car)
    # To the car's side, the nearer one, and in as soon as "Get in" shows: the hunters are on their way.
    walk_to(run, (cx, cz - 1.4), camera_yaw(run), within=0.3)
    run.frames(2)
    run.check({"get": "#canvas/Enter Car:GameObject.activeSelf"})
    run.do({"press": "#canvas/Enter Car"})
    run.frames(3)
    run.check({"get": "#controllerSwitch:ControllerSwitch.inCar"})
    lane = city_content.EDGE + city_content.LANE
    edge = city_content.EDGE
    # West down the street in its westbound lane, south down the west edge, east along the south one.
    path = [(cx, cz), (cx - 10, cz), (-edge + 10, cz), (-edge + 3, cz - 2), (-lane, cz - 8), (-lane, -edge + 10),
            (-lane + 2, -edge + 3), (-lane + 8, -lane), (lane - 8, -lane)]
    health, shot = [], []

    def survived(here):
        if not shot and run.peek(f"#{lid}:EscapeLevelManager.timer") > 12:
            # The window test's moment: a hunter on the getaway's tail, down the street, with no hit's red
            # flash over the view.
            near = min(math.dist(here, position(run, f"#escapeHunter{k}Car")) for k in (1, 2, 3))
            if near < 9 and not run.peek("#canvas/Hurt:GameObject.activeSelf"):
                shot.append(len(run.script))
        if len(health) % 20 == 0 and VERBOSE:
            gaps = [math.dist(position(run, car), position(run, f"#escapeHunter{k}Car")) for k in (1, 2, 3)]
            print(f"  timer {run.peek(f'#{lid}:EscapeLevelManager.timer'):.1f} s, health "
                  f"{run.peek('#player:PlayerHealth.health')}, hunters " + " ".join(f"{g:.0f}" for g in gaps) + " m")
        health.append(1)
        return (not run.peek(f"#{lid}:EscapeLevelManager.chaseStart")) or run.peek("#player:PlayerHealth.isDead")

    drive(run, car, path, 60, survived, unstick=True)
    run.frames(5)
    run.check({"trace": "bus"})
    run.check({"get": f"#{lid}:EscapeLevelManager.chaseStart"})
    for crew in range(1, 4):
        run.check({"get": f"#escapeHunters{crew}:GameObject.activeSelf"})
    run.check({"get": "#player:PlayerHealth.isDead"})
    run.check({"prefs": "Level"})
    # The chain's last level: its panel says so, and no level follows it.
    run.frames(160)
    run.check({"get": "#canvas/Level Complete:Transform.localScale"})
    run.check({"get": "#canvas/Level Complete/Subtitle:Text.text"})
    run.frames(310)
    run.check({"trace": "bus"})
    run.check({"prefs": "Level"})
    run.check({"get": "#loader:LevelLoader.currentLevel"})
    run.check({"get": f"#{lid}:GameObject.activeSelf"})
    # Back in the city once the screen has cleared, at the wheel still, free to drive about.
    run.frames(80)
    run.check({"get": "#canvas/Fade:GameObject.activeSelf"})
    run.check({"get": "#canvas/Level Complete:Transform.localScale"})
    run.check({"get": f"#{lid}Marker1:GameObject.activeSelf"})
    run.check({"get": "#controllerSwitch:ControllerSwitch.inCar"})
    run.check({"shown": "#drivingCanvas/Accelerator"})
    run.check({"trace": "bus"})
    # The next start of the game plays the last level again.
    run.do({"load": "Gameplay"})
    run.frames(10)
    run.check({"activeScene": True})
    run.check({"get": "#loader:LevelLoader.currentLevel"})
    run.check({"get": f"#{lid}:GameObject.activeSelf"})
    run.check({"get": f"#{lid}Marker1:GameObject.activeSelf"})
    run.check({"get": "#player:Transform.position"})
    run.check({"get": "#canvas/Level Complete/Subtitle:Text.text"})
    run.check({"prefs": "Level"})
    if not shot:
        raise RuntimeError("no hunter ever caught up with the getaway")
    escape_window_script(run.script, shot[0], n)
    return run, n, "gameplay_escape_win"


def window_script(lines, waiting_at, chase_at, level):
    """tests/window/gameplay_follow.jsonl: the won chase's inputs with a picture at the start (the panel, the
    first marker) and one down the street behind the saloon (the meter, the target, the next marker)."""
    # A picture runs one frame of its own: the frames before it are one fewer, so the inputs meet the same
    # moments of play as in the scenario.
    lines = [dict(line) for line in lines]
    for at in (waiting_at, chase_at):
        frames = next(line for line in reversed(lines[:at]) if line.get("frames", 0) > 1)
        frames["frames"] -= 1
    shots = (lines[:waiting_at] + [{"screenshot": "waiting"}] + lines[waiting_at:chase_at]
             + [{"screenshot": "chase"}, {"get": "#suspicionMeter/Suspicion Meter:Slider.value"}])
    stem = os.path.join(city_content.ROOT, "tests", "window", "gameplay_follow")
    with open(stem + ".jsonl", "w") as f:
        f.write("".join(json.dumps(line) + "\n" for line in shots if "trace" not in line))
    with open(stem + ".prefs", "w") as f:
        f.write(json.dumps({"Level": level}) + "\n")


def escape_window_script(lines, at, level):
    """tests/window/gameplay_escape.jsonl: the won ambush's inputs up to a hunter on the getaway's tail, and a
    picture there."""
    lines = [dict(line) for line in lines[:at] if "frames" in line or not any(k in line for k in READS)]
    frames = next(line for line in reversed(lines) if line.get("frames", 0) > 1)
    frames["frames"] -= 1  # the picture runs a frame of its own
    stem = os.path.join(city_content.ROOT, "tests", "window", "gameplay_escape")
    with open(stem + ".jsonl", "w") as f:
        f.write("".join(json.dumps(line) + "\n" for line in lines + [{"screenshot": "ambush"}]))
    with open(stem + ".prefs", "w") as f:
        f.write(json.dumps({"Level": level}) + "\n")


READS = ("get", "trace", "prefs", "shown", "activeScene")


def write(run, n, stem_name, binary):
    stem = os.path.join(SCENARIOS, stem_name)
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
    print(f"{stem_name}: {len(run.script)} lines, {run.frames_run} frames;",
          "won" if '"OnLevelComplete"' in answers else "not won",
          "/ lost" if '"OnLevelFailed"' in answers else "")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    wanted = sys.argv[2:] or ["follow", "follow_lost", "waves", "escape"]
    for name in wanted:
        if name == "follow":
            write(*follow(binary), binary)
        elif name == "follow_lost":
            write(*follow(binary, lose=True), binary)
        elif name == "waves":
            write(*waves(binary), binary)
        elif name == "escape":
            write(*escape(binary), binary)
        else:
            print(f"unknown run {name}")
            return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
