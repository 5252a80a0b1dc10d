"""A player's hands on a `gridlock sim --interactive` run, for tools that record scenario scripts by playing:
a finger on the stick, swipes to turn the view, the W A S D keys at the wheel, and the reads that tell the tool
where things got to. Every input goes into the run's `script` (with the reads that belong in the scenario);
the tool's own reads do not, since reading changes nothing in the game.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

STICK = (260, 260)  # the on-screen stick's centre on the 1920x1080 reference screen
REACH = 150  # a full push of the stick, in pixels
LOOK = (1400, 500)  # where a swipe to turn begins, on the right half of the screen
DT = 0.02
STEP = 5  # frames between two decisions while driving
VERBOSE = bool(os.environ.get("CITY_RUNS_VERBOSE"))


def nav_cache(binary):
    """The folder where the scripted runs of this build of `binary` keep their baked navigation meshes (the
    tests' own), so that a recorder's many runs bake the city once."""
    script = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "scenarios",
                          "nav_cache_dir")
    return subprocess.run([script, binary], capture_output=True, text=True, check=True).stdout.strip()


class Run:
    """One interactive run of the simulator; `script` keeps every line that belongs in the scenario."""

    def __init__(self, binary, scene, saved, content):
        """Starts `scene` of the content folder `content` over the saved values `saved` (a dict such as
        {"Level": 5})."""
        self.tmp = tempfile.TemporaryDirectory()
        preset = os.path.join(self.tmp.name, "preset.json")
        with open(preset, "w") as f:
            json.dump(saved, f)
        self.proc = subprocess.Popen([binary, "sim", "--seed", "1", "--content", content, "--preset", preset,
                                      "--nav-cache", nav_cache(binary), "--script", "-", "--interactive"],
                                     stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        self.script = [{"scene": scene}]
        self.frames_run = 0
        self._send({"scene": scene})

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
            # Most answers repeat the question; one about the active scene names it instead.
            if answer.get(key) == line[key] or (key == "activeScene" and key in answer):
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
        return self.ask({"get": address}).get("value")

    def ask(self, line):
        """The tool's own question of any kind (a get, a find): not recorded; the whole answer."""
        self._send(line)
        return self._answer(line)

    def frames(self, n):
        if n > 0:
            self.do({"frames": n})

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()
        self.tmp.cleanup()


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


def drive(run, car, path, kmh, until, limit=4000, unstick=False):
    """Drives `car` along `path` at about `kmh` (slower into bends) until until(here) is true. With `unstick`,
    a car held where it is with the throttle down (rammed against a wall or pinned by another car) backs off
    on the opposite lock, which swings its nose towards where it was steering, and drives on."""
    keys, last, used = Keys(run), None, 0
    held, backing, lock = 0, 0, set()
    while used < limit:
        here = position(run, car)
        if until(here):
            break
        if backing > 0:
            keys.hold({"S"} | lock)
            run.frames(STEP)
            used += STEP
            backing -= STEP
            last = here
            continue
        want = 16 if corner_ahead(path, here, 18) else kmh
        last, speed = drive_step(run, keys, car, path, want, last)
        used += STEP
        held = held + STEP if unstick and "W" in keys.down and speed < 3 else 0
        if held >= 25:
            held, backing = 0, 60
            lock = {"A"} if "D" in keys.down else {"D"}
        if VERBOSE:
            print(f"  car at ({here[0]:.1f}, {here[1]:.1f}) wanting {want} km/h, keys {sorted(keys.down)}")
    keys.hold(set())
    return keys
