#!/usr/bin/env python3
"""Writes the scenario scripts that win each level of "Gameplay" by touches alone, by playing them:

    python3 tools/city_walks.py GRIDLOCK [LEVEL ...]     # GRIDLOCK: a built gridlock binary
    python3 tools/city_walks.py GRIDLOCK chain           # the whole chain over two starts of the game

For each level of tools/city_content.py's chain it writes tests/scenarios/gameplay_level<N>.jsonl (with a
.prefs file starting the run at that level, and the .expected answers of the finished run). A finger holds the
on-screen stick and is moved to point the player along each leg of the level's walk; the tool runs the
simulation after each leg, reads where the player got to and aims the next leg from there, so the script keeps
to the sidewalks whatever the player's acceleration. The script itself holds nothing but touches and frames
(and reads to check the outcome): it is what a player's thumb would do. The chain script
(tests/scenarios/gameplay_chain.jsonl and its .then) starts at the splash with a fresh data folder, accepts the
privacy dialog, plays from the menu, wins the first two levels, and in a second start of the program continues
at the saved level to the end of the chain. Write the expected answers of the chain with tests/scenarios/
check_scenario's two runs (see tools/city_walks.py chain's message).

Edit the walks in tools/city_content.py, regenerate the city, then run this to play them again.
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import city_content  # noqa: E402

ROOT = city_content.ROOT
SCENARIOS = os.path.join(ROOT, "tests", "scenarios")
CONTENT = os.path.join(ROOT, "content")
STICK = (260, 260)  # the stick's centre on the 1920x1080 reference screen
REACH = 150  # pixels from the centre: a full push, running
SPEED = 3.4  # m/s, a first guess corrected by each run
DT = 0.02
WIN_WAIT = 470  # frames after the win: 2.5 s, the panel for 4 s, the 2 s fade, then the next level
PANEL_SHOWN = 160  # frames after the win when the level-complete panel is up


def nav_cache(binary):
    """The folder where the scenario tests of this build keep the baked city, so each try of a leg does not
    bake it again."""
    return subprocess.run([os.path.join(SCENARIOS, "nav_cache_dir"), binary], capture_output=True, text=True,
                          check=True).stdout.strip()


class Runs:
    """Runs a script prefix in the simulator: from a fresh start (optionally at a saved level), or as a second
    start of the program over the preferences an earlier run left (copied for every try)."""

    def __init__(self, binary, saved=None, prefs=None):
        self.binary, self.saved, self.prefs = binary, saved, prefs

    def args(self, tmp, prefs_copy=None):
        # The content beside this tool, which is what its generators wrote (a binary's own default may be
        # another tree's).
        a = [self.binary, "sim", "--seed", "1", "--content", CONTENT, "--nav-cache", nav_cache(self.binary),
             "--script", "-"]
        if self.saved:
            preset = os.path.join(tmp, "preset.json")
            with open(preset, "w") as f:
                json.dump(self.saved, f)
            a += ["--preset", preset]
        if prefs_copy:
            a += ["--prefs", prefs_copy]
        return a

    def run(self, lines, keep_prefs=None):
        with tempfile.TemporaryDirectory() as tmp:
            copy = keep_prefs or (os.path.join(tmp, "prefs.db") if self.prefs else None)
            if self.prefs and copy != self.prefs:
                for suffix in ("", "-wal", "-shm"):
                    if os.path.exists(self.prefs + suffix):
                        shutil.copy(self.prefs + suffix, copy + suffix)
            out = subprocess.run(self.args(tmp, copy), input="".join(json.dumps(l) + "\n" for l in lines),
                                 capture_output=True, text=True, check=True).stdout
        return [json.loads(l) for l in out.splitlines() if l.strip()]


def player_position(answers):
    for a in reversed(answers):
        if a.get("get") == "#player:Transform.position":
            return a["value"]
    raise RuntimeError("no position read")


def stick_towards(yaw, dx, dz):
    """The finger's offset that walks the player along (dx, dz) when the camera looks along `yaw`."""
    length = math.hypot(dx, dz)
    if length == 0:
        return STICK
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    rx, rz = fz, -fx
    v = (dx * fx + dz * fz) / length
    h = (dx * rx + dz * rz) / length
    return round(STICK[0] + h * REACH), round(STICK[1] + v * REACH)


def level_opening(entry):
    lid = entry["id"]
    return [{"get": "#loader:LevelLoader.currentLevel"}, {"get": f"#{lid}:GameObject.activeSelf"},
            {"get": "#player:Transform.position"}, {"get": f"#{lid}Marker1:GameObject.activeSelf"},
            {"frames": 40}, {"get": "#canvas/Instructions Panel/Text:Text.text"}, {"trace": "bus"}]


def walk(runs, lines, entry, advance=True):
    """Appends to `lines` the touches that walk the level `entry` from its start, marker by marker, and the
    reads after the win up to the level-complete panel, and with `advance` on to the next level."""
    lid = entry["id"]
    markers = [f"#{lid}Marker{n + 1}" for n in range(sum(1 for p in entry["walk"] if len(p) > 2 and p[2]))]
    finger = STICK
    lines += [{"touch": {"id": 0, "phase": "began", "x": finger[0], "y": finger[1]}}, {"frames": 1}]
    shown = 0
    for point in entry["walk"][1:]:
        target = point[:2]
        speed, last = SPEED, None
        for _ in range(6):  # aim, walk, look where the walk ended; short corrections while it falls short
            here = player_position(runs.run(lines + [{"get": "#player:Transform.position"}]))
            dx, dz = target[0] - here[0], target[1] - here[2]
            dist = math.hypot(dx, dz)
            if last:  # how fast this way of walking really went (a sideways walk is slower than a run)
                moved = math.hypot(here[0] - last[0][0], here[2] - last[0][2])
                speed = max(0.5, moved / (last[1] * DT))
            if os.environ.get("CITY_WALKS_VERBOSE"):
                print(f"  at ({here[0]:.2f}, {here[2]:.2f}), {dist:.2f} m to ({target[0]:.2f}, {target[1]:.2f})")
            if dist < 0.4:
                break
            finger = stick_towards(entry["yaw"], dx, dz)
            frames = max(1, round(dist / speed / DT))
            lines.append({"touch": {"id": 0, "phase": "moved", "x": finger[0], "y": finger[1]}})
            lines.append({"frames": frames})
            last = (here, frames)
        if len(point) > 2 and point[2]:
            lines.append({"get": f"{markers[shown]}:GameObject.activeSelf"})
            shown += 1
            if shown < len(markers):
                lines.append({"get": f"{markers[shown]}:GameObject.activeSelf"})
    lines += [{"touch": {"id": 0, "phase": "ended", "x": finger[0], "y": finger[1]}}, {"frames": 10},
              {"get": "#player:Transform.position"}, {"trace": "bus"}, {"frames": PANEL_SHOWN},
              {"get": "#canvas/Level Complete:Transform.localScale"}]
    if advance:
        lines += [{"frames": WIN_WAIT - PANEL_SHOWN}, {"prefs": "Level"}, {"get": "#loader:LevelLoader.currentLevel"},
                  {"get": f"#{lid}:GameObject.activeSelf"}, {"trace": "bus"}]
    return lines


# From the splash to "Gameplay" as a player does it: on a first start the privacy dialog's Accept, then the
# menu's PLAY and story mode; on a later start the splash goes straight on.
def start_of_game(first_start):
    lines = [{"scene": "Tarnix_SplashScreen"}, {"frames": 8}]
    if first_start:
        lines += [{"frames": 100}, {"activeScene": True}, {"touch": {"id": 0, "phase": "began", "x": 960, "y": 278}},
                  {"frames": 1}, {"touch": {"id": 0, "phase": "ended", "x": 960, "y": 278}}]
    lines += [{"frames": 160}, {"activeScene": True},
              {"touch": {"id": 0, "phase": "began", "x": 384, "y": 654}}, {"frames": 2},
              {"touch": {"id": 0, "phase": "ended", "x": 384, "y": 654}}, {"frames": 2},
              {"touch": {"id": 0, "phase": "began", "x": 960, "y": 360}}, {"frames": 2},
              {"touch": {"id": 0, "phase": "ended", "x": 960, "y": 360}}, {"frames": 200}, {"activeScene": True},
              {"prefs": "Level"}]
    return lines


def write(stem, lines):
    with open(stem + ".jsonl", "w") as f:
        f.write("".join(json.dumps(l) + "\n" for l in lines))


def chain(binary, levels, split):
    """The whole chain from a fresh data folder over two starts of the program: levels before `split` in the
    first, the rest in the second, which continues at the saved level."""
    with tempfile.TemporaryDirectory() as tmp:
        prefs = os.path.join(tmp, "prefs.db")
        first = Runs(binary)
        lines = start_of_game(True)
        for entry in levels[:split]:
            lines += level_opening(entry)
            walk(first, lines, entry)
        first.run(lines, keep_prefs=prefs)
        second = Runs(binary, prefs=prefs)
        more = start_of_game(False)
        for entry in levels[split:]:
            more += level_opening(entry)
            walk(second, more, entry)
    os.makedirs(os.path.join(SCENARIOS, "then"), exist_ok=True)
    write(os.path.join(SCENARIOS, "gameplay_chain"), lines)
    write(os.path.join(SCENARIOS, "then", "gameplay_chain_again"), more)
    with open(os.path.join(SCENARIOS, "gameplay_chain.then"), "w") as f:
        f.write("then/gameplay_chain_again.jsonl\n")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    # The levels walked on foot; the others are played by their own tools.
    levels = [entry for entry in city_content.levels_of_generated_city() if "walk" in entry]
    if sys.argv[2:] == ["chain"]:
        chain(binary, levels, 2)
        print("chain written")
        return 0
    wanted = [int(a) for a in sys.argv[2:]] or list(range(1, len(levels) + 1))
    for n in wanted:
        entry = levels[n - 1]
        saved = {"Level": n - 1} if n > 1 else None
        lines = [{"scene": "Gameplay"}, {"frames": 5}] + level_opening(entry)
        # Moving on to the next level is the chain's to show (gameplay_chain); here the win is enough.
        walk(Runs(binary, saved), lines, entry, advance=False)
        stem = os.path.join(SCENARIOS, f"gameplay_level{n}")
        write(stem, lines)
        if saved:
            with open(stem + ".prefs", "w") as f:
                f.write(json.dumps(saved) + "\n")
        answers = subprocess.run([binary, "sim", "--seed", "1", "--content", CONTENT, "--script", stem + ".jsonl"]
                                 + (["--preset", stem + ".prefs"] if saved else []),
                                 capture_output=True, text=True, check=True).stdout
        with open(stem + ".expected", "w") as f:
            f.write(answers)
        won = '"OnLevelComplete"' in answers
        print(f"level {n}: {'won' if won else 'NOT WON'} ({len(lines)} lines)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
