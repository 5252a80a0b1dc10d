#!/usr/bin/env python3
"""Writes the scenario scripts that win each objective level of "Gameplay" by inputs alone, by playing them:

    python3 tools/city_objective_walks.py GRIDLOCK [LEVEL ...]    # GRIDLOCK: a built gridlock binary

LEVEL is a level's number in the chain (6 .. 10; all of tools/city_objective_levels.py's by default). For each
it writes tests/scenarios/gameplay_level<N>.jsonl, its .prefs (the run starts at that level, as saved
progress) and the .expected answers of the finished run. The level's "play" list says what a player does;
this tool does it with the on-screen controls and looks after each step where the game really got to:

- walk: a finger on the stick, pointed along each leg from where the player stands (as tools/city_walks.py);
- weapon: a tap on a weapon button; wait: frames with the hands off;
- shoot: for each character, swipes on the right half of the screen turn the view until the crosshair is on
  its chest, then Fire is held; again while it still stands;
- bat: walks up to each character, turns to it and swings with Fire until it falls;
- enter: a tap on "Get in"; drive: holds the gas pedal and the steering buttons towards each point, braking
  into the last one;
- collect: walks over the cash that each character dropped.

The script itself holds nothing but touches, presses, frames and reads: what a player's thumbs would do.
After the win it waits for the level-complete panel and the move to the next level, and reads the saved
"Level". The first level's walk also gives the window test tests/window/gameplay_steal_car.jsonl its inputs. Edit the levels in tools/city_objective_levels.py, regenerate the city, then run this to play them
again (a change to the walkers, the enemies or the traffic can need the same).
"""
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import city_content  # noqa: E402
import city_walks  # noqa: E402

SCENARIOS = city_walks.SCENARIOS
STICK = city_walks.STICK
LOOK = (1400, 500)  # where a look swipe starts: the right half of the screen
DT = city_walks.DT
# The pedals are pressed on the screen; the steering is held on the keys, since the runner's presses are one
# finger and a second press would lift the first off the gas.
PEDALS = {"gas": "#drivingCanvas/Accelerator", "brake": "#drivingCanvas/Brake"}
STEERING = {"left": "A", "right": "D"}
FIRE = "#canvas/TPS Controls/Fire"


def wrap(angle):
    return (angle + 180) % 360 - 180


class Player:
    """The script being written and the simulator that tries each step of it."""

    def __init__(self, binary, entry, saved):
        self.runs = city_walks.Runs(binary, saved)
        self.entry = entry
        self.lines = [{"scene": "Gameplay"}, {"frames": 5}]
        self.held = set()  # pedals pressed now
        self.fallen = {}  # character path -> where it died
        self.tries = 0

    def read(self, *paths):
        """The values at `paths` after the script so far."""
        self.tries += 1
        answers = self.runs.run(self.lines + [{"get": p} for p in paths])
        values = [a.get("value") for a in answers[-len(paths):]]
        if os.environ.get("CITY_WALKS_VERBOSE"):
            print("   ", dict(zip(paths, values)))
        return values

    def frames(self, n):
        if n > 0:
            self.lines.append({"frames": int(n)})

    def tap(self, path):
        self.lines += [{"press": path}, {"frames": 2}, {"release": path}, {"frames": 3}]

    # ---- on foot -------------------------------------------------------------------------------------------

    def walk(self, points, near=0.4):
        finger = STICK
        self.lines += [{"touch": {"id": 0, "phase": "began", "x": STICK[0], "y": STICK[1]}}, {"frames": 1}]
        for target in points:
            speed, last = city_walks.SPEED, None
            for _ in range(8):
                here, yaw = self.read("#player:Transform.position", "#player:AimStateManager.xAxis")
                dx, dz = target[0] - here[0], target[1] - here[2]
                dist = math.hypot(dx, dz)
                if last:
                    moved = math.hypot(here[0] - last[0][0], here[2] - last[0][2])
                    speed = max(0.5, moved / (last[1] * DT))
                if dist < near:
                    break
                finger = city_walks.stick_towards(yaw, dx, dz)
                n = max(1, round(dist / speed / DT))
                self.lines += [{"touch": {"id": 0, "phase": "moved", "x": finger[0], "y": finger[1]}},
                               {"frames": n}]
                last = (here, n)
        self.lines += [{"touch": {"id": 0, "phase": "ended", "x": finger[0], "y": finger[1]}}, {"frames": 5}]

    def look_at(self, point, pitch=True):
        """Swipes until the view's centre points at `point` (x, y, z)."""
        gain_yaw, gain_pitch = 1.0, -1.0  # degrees per pixel, corrected by what each swipe did
        for _ in range(5):
            cam, angles = self.read("#Main Camera:Transform.position", "#Main Camera:Transform.eulerAngles")
            dx, dy, dz = point[0] - cam[0], point[1] - cam[1], point[2] - cam[2]
            want_yaw = math.degrees(math.atan2(dx, dz))
            want_pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
            turn = wrap(want_yaw - angles[1])
            tilt = wrap(want_pitch - wrap(angles[0])) if pitch else 0.0
            if abs(turn) < 0.6 and abs(tilt) < 0.6:
                return
            px = round(turn / gain_yaw)
            py = round(tilt / gain_pitch)
            self.lines += [{"touch": {"id": 1, "phase": "began", "x": LOOK[0], "y": LOOK[1]}}, {"frames": 1},
                           {"touch": {"id": 1, "phase": "moved", "x": LOOK[0] + px, "y": LOOK[1] + py}},
                           {"frames": 1},
                           {"touch": {"id": 1, "phase": "ended", "x": LOOK[0] + px, "y": LOOK[1] + py}},
                           {"frames": 2}]
            after = self.read("#Main Camera:Transform.eulerAngles")[0]
            if px and abs(wrap(after[1] - angles[1])) > 0.2:
                gain_yaw = wrap(after[1] - angles[1]) / px
            if py and abs(wrap(after[0] - angles[0])) > 0.2:
                gain_pitch = wrap(after[0] - angles[0]) / py

    def chest(self, path):
        hips = self.read(f"{path}/Hips:Transform.position")[0]
        return (hips[0], hips[1] + 0.25, hips[2])

    def shoot(self, paths):
        for path in paths:
            for _ in range(6):
                if self.read(f"{path}:HealthManager.dead")[0]:
                    break
                self.look_at(self.chest(path))
                self.lines += [{"press": FIRE}, {"frames": 40}, {"release": FIRE}, {"frames": 10}]
            else:
                raise RuntimeError(f"{path} still stands")
            self.lines.append({"get": f"{path}:HealthManager.dead"})
            # Where it fell is where its cash lies: the body is gone a while later.
            self.fallen[path] = self.read(f"{path}:Transform.position")[0]

    def bat(self, paths):
        for path in paths:
            for _ in range(8):
                if self.read(f"{path}:HealthManager.dead")[0]:
                    break
                here, there = self.read("#player:Transform.position", f"{path}:Transform.position")
                dx, dz = there[0] - here[0], there[2] - here[2]
                dist = math.hypot(dx, dz)
                if dist > 1.4:
                    stop = 1.0 / dist
                    self.walk([(there[0] - dx * stop, there[2] - dz * stop)], near=0.3)
                self.look_at((there[0], there[1] + 1.2, there[2]), pitch=False)
                self.lines += [{"press": FIRE}, {"frames": 5}, {"release": FIRE}, {"frames": 60}]
            else:
                raise RuntimeError(f"{path} still stands")
            self.lines.append({"get": f"{path}:HealthManager.dead"})

    def collect(self, paths):
        """Walks over the cash each of `paths` dropped where it fell (it lies within half a metre of the spot),
        looking round the spot until the level has counted it."""
        counter = f"#{self.entry['id']}:{self.entry['kind']}.currentCash"
        for path in paths:
            x, _, z = self.fallen[path]
            before = self.read(counter)[0]
            for dx, dz in ((0, 0), (0.5, 0.5), (-0.5, 0.5), (-0.5, -0.5), (0.5, -0.5)):
                self.walk([(x + dx, z + dz)], near=0.25)
                if self.read(counter)[0] > before:
                    break
            else:
                raise RuntimeError(f"no cash found where {path} fell")
            self.lines.append({"get": counter})

    # ---- driving -------------------------------------------------------------------------------------------

    def hold(self, wanted):
        for pedal in sorted(self.held - wanted):
            if pedal in STEERING:
                self.lines.append({"hold": STEERING[pedal], "down": False})
            else:
                self.lines.append({"release": PEDALS[pedal]})
        for pedal in sorted(wanted - self.held):
            if pedal in STEERING:
                self.lines.append({"hold": STEERING[pedal], "down": True})
            else:
                self.lines.append({"press": PEDALS[pedal]})
        self.held = set(wanted)

    def enter(self):
        # The button goes as the player gets in: there is nothing left to lift the finger from.
        self.lines += [{"press": "#canvas/Enter Car"}, {"frames": 5}]
        self.lines.append({"get": "#controllerSwitch:ControllerSwitch.inCar"})

    def drive(self, points, cruise=32):
        car = f"#{self.entry['id']}Car"
        for k, target in enumerate(points):
            last = k == len(points) - 1
            for step in range(200):
                pos, angles, speed, driving = self.read(
                    f"{car}:Transform.position", f"{car}:Transform.eulerAngles", f"{car}:VehicleController.speed",
                    "#controllerSwitch:ControllerSwitch.inCar")
                if not driving:  # delivered: the level took the player out, and the pedals went with the car
                    self.held = set()
                    return
                if step == 10 and math.hypot(pos[0] - start[0], pos[2] - start[2]) < 1:
                    raise RuntimeError(f"{car} does not move: is the player in it?")
                if step == 0:
                    start = pos
                dx, dz = target[0] - pos[0], target[1] - pos[2]
                dist = math.hypot(dx, dz)
                if dist < (2.0 if last else 6.0) or (last and dist < 8 and speed < 3):
                    break
                error = wrap(math.degrees(math.atan2(dx, dz)) - angles[1])
                wanted = set()
                # Brake so that the car rolls into the last point slowly: v^2 / 2a with a gentle 3 m/s^2.
                v = speed / 3.6
                if last and dist < v * v / 6 + 4:
                    wanted.add("brake" if speed > 8 else "gas" if speed < 4 else None)
                elif speed < cruise:
                    wanted.add("gas")
                if error > 1.5:
                    wanted.add("right")
                elif error < -1.5:
                    wanted.add("left")
                wanted.discard(None)
                self.hold(wanted)
                self.frames(10)
        self.hold(set())
        self.frames(5)


ACTIONS = {
    "walk": Player.walk, "weapon": lambda p, button: p.tap(f"#canvas/TPS Controls/Weapon Buttons/{button}"),
    "wait": Player.frames, "shoot": Player.shoot, "bat": Player.bat, "enter": Player.enter, "drive": Player.drive,
    "collect": Player.collect,
}


def play(binary, n, entry):
    saved = {"Level": n - 1}
    p = Player(binary, entry, saved)
    lid = entry["id"]
    p.lines += city_walks.level_opening(entry)[:3] + [{"frames": 40}, {"get": "#canvas/Instructions Panel/Text:Text.text"},
                                                       {"trace": "bus"}]
    try:
        for kind, *args in entry["play"]:
            ACTIONS[kind](p, *args)
            # What the panel says after each step: the instructions follow the level's progress.
            p.lines.append({"get": "#canvas/Instructions Panel/Text:Text.text"})
            if os.environ.get("CITY_WALKS_VERBOSE"):
                print(f"  {kind} done, {len(p.lines)} lines, {p.tries} tries")
    except RuntimeError:
        # What was played so far, for a look at where it went wrong.
        city_walks.write(os.path.join(tempfile.gettempdir(), f"gameplay_level{n}_partial"), p.lines)
        raise
    p.lines += [{"frames": 10}, {"get": "#player:Transform.position"}, {"get": "#player:PlayerHealth.health"},
                {"trace": "bus"}, {"frames": city_walks.PANEL_SHOWN},
                {"get": "#canvas/Level Complete:Transform.localScale"},
                {"frames": city_walks.WIN_WAIT - city_walks.PANEL_SHOWN}, {"prefs": "Level"},
                {"get": "#loader:LevelLoader.currentLevel"}, {"get": f"#{lid}:GameObject.activeSelf"},
                {"trace": "bus"}]
    stem = os.path.join(SCENARIOS, f"gameplay_level{n}")
    city_walks.write(stem, p.lines)
    with open(stem + ".prefs", "w") as f:
        f.write(json.dumps(saved) + "\n")
    answers = subprocess.run([binary, "sim", "--seed", "1", "--content", city_walks.CONTENT,
                              "--nav-cache", city_walks.nav_cache(binary), "--script", stem + ".jsonl",
                              "--preset", stem + ".prefs"], capture_output=True, text=True, check=True).stdout
    with open(stem + ".expected", "w") as f:
        f.write(answers)
    wins = answers.count('"OnLevelComplete"')
    print(f"level {n}: {'won' if wins == 1 else 'NOT WON' if not wins else 'won %d times' % wins} "
          f"({len(p.lines)} lines, {p.tries} tries)")
    return wins == 1


def window_script():
    """tests/window/gameplay_steal_car.jsonl: the steal-car level's recorded walk up to the crew, with a picture
    near the start and one as the crew comes down the sidewalk."""
    stem = os.path.join(SCENARIOS, "gameplay_level6")
    with open(stem + ".jsonl") as f:
        played = [json.loads(line) for line in f]
    # The start's picture is taken a little way up the first leg, once the screen has faded in: a picture
    # runs a frame of its own, which the leg's frames make up for, so the play stays the recorded one.
    lines, walking, shot = [played[0]], False, False
    for line in played[1:]:
        if line.get("press", "").endswith("Rifle Button"):
            break
        if "get" in line or "trace" in line:
            continue
        walking = walking or line.get("touch", {}).get("phase") == "moved"
        if walking and not shot and line.get("frames", 0) > 80:
            lines += [{"frames": 60}, {"screenshot": "start"}, {"frames": line["frames"] - 61}]
            shot = True
            continue
        lines.append(line)
    lines += [{"frames": 60}, {"screenshot": "crew"}]
    window = os.path.join(city_walks.ROOT, "tests", "window", "gameplay_steal_car")
    city_walks.write(window, lines)
    with open(stem + ".prefs") as src, open(window + ".prefs", "w") as dst:
        dst.write(src.read())


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    chain = city_content.levels_of_generated_city()
    objective = [n for n, entry in enumerate(chain, 1) if "play" in entry]
    wanted = [int(a) for a in sys.argv[2:]] or objective
    ok = True
    for n in wanted:
        if n not in objective:
            print(f"level {n} is not an objective level (those are {objective})")
            return 2
        ok = play(binary, n, chain[n - 1]) and ok
        if n == objective[0]:
            window_script()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
