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
    escape       tests/scenarios/gameplay_escape_win: the ambush, the getaway car, 30 s alive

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

WAVES = (WAVE_1, WAVE_2)

SCENARIOS = os.path.join(city_content.ROOT, "tests", "scenarios")
STICK = (260, 260)  # the on-screen stick's centre on the 1920x1080 reference screen
REACH = 150  # a full push of the stick, in pixels
LOOK = (1400, 500)  # where a swipe to turn begins, on the right half of the screen
DT = 0.02
STEP = 5  # frames between two decisions while driving
VERBOSE = bool(os.environ.get("CITY_RUNS_VERBOSE"))


class Run:
    """One interactive run of the simulator; `script` keeps every line that belongs in the scenario."""

    def __init__(self, binary, level):
        self.preset = os.path.join(SCENARIOS, ".pursuit_preset.json")
        with open(self.preset, "w") as f:
            json.dump({"Level": level}, f)
        self.proc = subprocess.Popen([binary, "sim", "--seed", "1", "--preset", self.preset, "--script", "-",
                                      "--interactive"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.script = [{"scene": "Gameplay"}]
        self.frames_run = 0
        self._send({"scene": "Gameplay"})

    def _send(self, line):
        self.proc.stdin.write(json.dumps(line) + "\n")
        self.proc.stdin.flush()

    def _answer(self, line):
        """The answer to `line`; an answer to an earlier input (an error, say) is shown and passed over."""
        key = next(iter(line))
        while True:
            text = self.proc.stdout.readline()
            if not text:
                raise RuntimeError(f"the run ended before answering {line}")
            answer = json.loads(text)
            if answer.get(key) == line[key]:
                return answer
            # A read of an object that is gone (a body cleared away) is answered with an error naming it.
            if "error" in answer and isinstance(line[key], str) and line[key].split(":")[0] in answer["error"]:
                return answer
            print(f"  unexpected answer {answer}", file=sys.stderr)

    def do(self, line):
        """An input or frames: recorded, no answer."""
        self.script.append(line)
        self._send(line)
        if "frames" in line:
            self.frames_run += line["frames"]

    def check(self, line):
        """A read that belongs in the scenario (its answer is the test's)."""
        self.script.append(line)
        self._send(line)
        return self._answer(line)

    def peek(self, address):
        """The tool's own read: not recorded (reads change nothing in the game)."""
        self._send({"get": address})
        return self._answer({"get": address}).get("value")

    def frames(self, n):
        if n > 0:
            self.do({"frames": n})

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()
        os.remove(self.preset)


def position(run, address):
    p = run.peek(f"{address}:Transform.position")
    return p[0], p[2]


def yaw_of(run, address):
    """The heading of an object (degrees, 0 = +z, 90 = +x) from its forward axis."""
    f = run.peek(f"{address}:Transform.forward")
    return math.degrees(math.atan2(f[0], f[2]))


def wrap(a):
    return (a + 180) % 360 - 180


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


# ---- on foot ---------------------------------------------------------------------------------------------------


def stick(run, phase, dx=0.0, dz=0.0, yaw=0.0):
    """Touches the stick; with (dx, dz) the finger is pushed to walk that way for a camera looking along yaw."""
    x, y = STICK
    length = math.hypot(dx, dz)
    if length > 0:
        fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        v = (dx * fx + dz * fz) / length
        h = (dx * fz - dz * fx) / length
        x, y = round(STICK[0] + h * REACH), round(STICK[1] + v * REACH)
    run.do({"touch": {"id": 0, "phase": phase, "x": x, "y": y}})


def walk_to(run, target, camera_yaw, within=0.8, limit=1500):
    """Walks the player to `target` with the stick held (and re-aimed every few frames), then lets go."""
    stick(run, "began")
    run.frames(1)
    used, last = 0, None
    while used < limit:
        here = position(run, "#player")
        dx, dz = target[0] - here[0], target[1] - here[1]
        # There, or held still: the controls go when a marker sets off a cut-away.
        if math.hypot(dx, dz) < within or (last and math.dist(here, last) < 0.02):
            break
        last = here
        stick(run, "moved", dx, dz, camera_yaw)
        n = max(2, min(25, round(math.hypot(dx, dz) / 4.5 / DT)))
        run.frames(n)
        used += n
    stick(run, "ended")
    run.frames(1)


def camera_yaw(run):
    return run.peek("#player:AimStateManager.xAxis")


def turn(run, yaw, pitch, per_pixel):
    """A swipe on the right half of the screen that turns the view by about `yaw` degrees right and `pitch`
    down; `per_pixel` holds the degrees a pixel of swipe turns, across and down (signed)."""
    dx = max(-400, min(400, round(yaw / per_pixel[0])))
    dy = max(-300, min(300, round(pitch / per_pixel[1])))
    if dx == 0 and dy == 0:
        return
    run.do({"touch": {"id": 1, "phase": "began", "x": LOOK[0], "y": LOOK[1]}})
    run.frames(1)
    run.do({"touch": {"id": 1, "phase": "moved", "x": LOOK[0] + dx, "y": LOOK[1] + dy}})
    run.frames(1)
    run.do({"touch": {"id": 1, "phase": "ended", "x": LOOK[0] + dx, "y": LOOK[1] + dy}})


# ---- driving ---------------------------------------------------------------------------------------------------


class Keys:
    """The W A S D keys held down, changed only when the wanted set differs."""

    def __init__(self, run):
        self.run, self.down = run, set()

    def hold(self, wanted):
        for key in sorted(self.down - wanted):
            self.run.do({"hold": key, "down": False})
        for key in sorted(wanted - self.down):
            self.run.do({"hold": key, "down": True})
        self.down = set(wanted)


def point_along(path, here, ahead):
    """The point `ahead` metres along the polyline `path` beyond its point nearest to `here`."""
    best, best_d, best_t = 0, None, 0.0
    for k in range(len(path) - 1):
        a, b = path[k], path[k + 1]
        ab = (b[0] - a[0], b[1] - a[1])
        length2 = ab[0] ** 2 + ab[1] ** 2
        t = max(0.0, min(1.0, ((here[0] - a[0]) * ab[0] + (here[1] - a[1]) * ab[1]) / length2))
        p = (a[0] + ab[0] * t, a[1] + ab[1] * t)
        d = math.dist(p, here)
        if best_d is None or d < best_d:
            best, best_d, best_t = k, d, t
    k, t, left = best, best_t, ahead
    while True:
        a, b = path[k], path[k + 1]
        seg = math.dist(a, b)
        rest = seg * (1 - t)
        if left <= rest or k + 2 >= len(path):
            u = min(1.0, t + left / seg if seg else 1.0)
            return (a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u)
        left -= rest
        k, t = k + 1, 0.0


def corner_ahead(path, here, within):
    """True when the path bends by more than 30 degrees in the next `within` metres."""
    a = point_along(path, here, 0.5)
    b = point_along(path, here, within / 2)
    c = point_along(path, here, within)
    return abs(wrap(heading(a, b) - heading(b, c))) > 30 if math.dist(a, b) > 0.1 and math.dist(b, c) > 0.1 \
        else False


def drive_step(run, keys, car, path, want_kmh, last):
    """One decision: steer for a point ahead on the path, throttle or brake towards `want_kmh`."""
    here = position(run, car)
    speed = math.dist(here, last) / (STEP * DT) * 3.6 if last else 0.0
    look = point_along(path, here, max(6.0, speed / 3.6 * 0.9))
    error = wrap(heading(here, look) - yaw_of(run, car))
    wanted = set()
    if error > 4:
        wanted.add("D")
    elif error < -4:
        wanted.add("A")
    if speed < want_kmh - 3:
        wanted.add("W")
    elif speed > want_kmh + 6:
        wanted.add("S")
    keys.hold(wanted)
    run.frames(STEP)
    return here, speed


def drive(run, car, path, kmh, until, limit=4000):
    """Drives `car` along `path` at about `kmh` (slower into bends) until until(here) is true."""
    keys, last, used = Keys(run), None, 0
    while used < limit:
        here = position(run, car)
        if until(here):
            break
        want = 16 if corner_ahead(path, here, 18) else kmh
        last, _ = drive_step(run, keys, car, path, want, last)
        used += STEP
        if VERBOSE:
            print(f"  car at ({here[0]:.1f}, {here[1]:.1f}) wanting {want} km/h, keys {sorted(keys.down)}")
    keys.hold(set())
    return keys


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
    run.check({"get": "#instructionsText:Text.text"})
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
    run.check({"get": "#instructionsText:Text.text"})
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
    run.check({"get": "#escapeHunters1:GameObject.activeSelf"})
    run.check({"get": "#escapeHunters2:GameObject.activeSelf"})
    run.check({"get": "#canvas/TPS Controls:GameObject.activeSelf"})
    # The opening: the hunters' camera for 3.2 s, the controls hidden; the player waits it out.
    run.frames(165)
    run.check({"get": "#escapeHunter1Car/Hunter Camera:GameObject.activeSelf"})
    run.check({"get": "#canvas/TPS Controls:GameObject.activeSelf"})
    car = "#escapeGetawayCar"
    cx, cz = position(run, car)
    walk_to(run, (cx + 1.4, cz), camera_yaw(run), within=0.3)
    run.frames(2)
    run.check({"get": "#canvas/Enter Car:GameObject.activeSelf"})
    run.do({"press": "#canvas/Enter Car"})
    run.frames(3)
    run.check({"get": "#controllerSwitch:ControllerSwitch.inCar"})
    lane = city_content.EDGE + city_content.LANE
    edge = city_content.EDGE
    path = [(cx, cz), (cx, cz + 9), (lane + 1, cz + 17), (lane, cz + 25), (lane, edge - 10), (lane - 2, edge - 3),
            (lane - 8, lane), (-edge + 10, lane)]
    health = []

    def survived(_):
        if len(health) % 20 == 0 and VERBOSE:
            print(f"  timer {run.peek(f'#{lid}:EscapeLevelManager.timer'):.1f} s, health "
                  f"{run.peek('#player:PlayerHealth.health')}")
        health.append(1)
        return (not run.peek(f"#{lid}:EscapeLevelManager.chaseStart")) or run.peek("#player:PlayerHealth.isDead")

    drive(run, car, path, 60, survived)
    run.frames(5)
    run.check({"trace": "bus"})
    run.check({"get": f"#{lid}:EscapeLevelManager.chaseStart"})
    run.check({"get": "#escapeHunters1:GameObject.activeSelf"})
    run.check({"get": "#escapeHunters2:GameObject.activeSelf"})
    run.check({"get": "#player:PlayerHealth.isDead"})
    run.check({"prefs": "Level"})
    run.frames(470)
    run.check({"trace": "bus"})
    run.check({"prefs": "Level"})
    run.check({"get": "#loader:LevelLoader.currentLevel"})
    run.check({"get": f"#{lid}:GameObject.activeSelf"})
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


def write(run, n, stem_name, binary):
    stem = os.path.join(SCENARIOS, stem_name)
    with open(stem + ".jsonl", "w") as f:
        f.write("".join(json.dumps(line) + "\n" for line in run.script))
    with open(stem + ".prefs", "w") as f:
        f.write(json.dumps({"Level": n}) + "\n")
    run.close()
    answers = subprocess.run([binary, "sim", "--seed", "1", "--preset", stem + ".prefs", "--script",
                              stem + ".jsonl"], capture_output=True, text=True, check=True).stdout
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
