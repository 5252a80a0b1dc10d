// Reads the pictures tests/window/play_screen.jsonl ("Sandbox": hud, weapons, pause, settings),
// tests/window/level_complete.jsonl ("Mission Lab": complete), tests/window/driving_pause.jsonl ("Street
// Lab": drivepause) or tests/window/left_handed.jsonl ("Sandbox": layout_editor, left_handed) take at any
// screen size, or run_focus_test's (focused, focuspause), and checks that each part of the play screen is
// drawn where a player looks for it: the crosshair at the centre and the magazine count above the weapon
// slots while the pistol is held, the weapon-selection pop-up, the mini-map top left, the pause button top
// right; the pause menu's buttons and its volume sliders, over everything, the driving pedals too, and on
// show when the window lost the focus; the level-complete title; the touch layout mode's toolbar and, once
// mirrored for left-handed play, the fire button bottom left and the stick bottom right. Places are
// fractions of the picture, since the canvas keeps its layout from a 1280 x 720 screen up to a wide phone.
#include "picture.h"

#include <sys/stat.h>
#include <cstdio>
#include <string>

namespace {

using window_check::Expect;
using window_check::Nothing;
using window_check::Picture;
using window_check::Rgb;

bool White(Rgb c) {
    return c.r > 220 && c.g > 220 && c.b > 220;
}
bool Green(Rgb c) {
    return c.g > 130 && c.r < 110 && c.b < 110;
}
bool Red(Rgb c) {
    return c.r > 120 && c.g < 60 && c.b < 60;
}
bool Orange(Rgb c) {
    return c.r > 220 && c.g > 130 && c.g < 180 && c.b < 60;
}
// The mini-map's dark ground where the yard has no roads or buildings.
bool MapGround(Rgb c) {
    return c.r < 45 && c.g < 45 && c.b < 50 && c.b >= c.r;
}
// The highlight round the weapon in hand (its slot and its pop-up card).
bool Gold(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 90;
}
bool LevelGreen(Rgb c) {
    return c.g > 180 && c.r > 80 && c.r < 140 && c.b < 130;
}

bool Exists(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
}

// Pictures of any size: the canvas keeps its layout at every screen size.
bool Load(Picture& p, const std::string& dir, const char* name) {
    return window_check::LoadShot(dir, name, p, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: play_screen_check DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true, checked = false;
    if (Exists(dir + "/hud.png")) {
        checked = true;
        Picture hud, pause, settings;
        if (!Load(hud, dir, "hud") || !Load(pause, dir, "pause") || !Load(settings, dir, "settings"))
            return 1;
        ok = Expect(hud, "hud: crosshair at the centre", 0.47, 0.46, 0.53, 0.54, 0.02, White) && ok;
        ok =
            Expect(hud, "hud: magazine count above the weapon slots", 0.6, 0.105, 0.675, 0.14, 0.01, White) &&
            ok;
        ok = Expect(hud, "hud: the selected pistol's gold slot", 0.49, 0.02, 0.59, 0.08, 0.2, Gold) && ok;
        ok = Expect(hud, "hud: mini-map top left", 0.03, 0.66, 0.15, 0.88, 0.3, MapGround) && ok;
        ok = Expect(hud, "hud: pause button top right", 0.93, 0.9, 0.99, 0.97, 0.01, White) && ok;
        ok = Expect(pause, "pause: green resume button", 0.42, 0.58, 0.58, 0.63, 0.5, Green) && ok;
        ok = Expect(pause, "pause: red home button", 0.42, 0.23, 0.58, 0.27, 0.5, Red) && ok;
        ok = Expect(settings, "settings: orange slider fills", 0.4, 0.35, 0.6, 0.6, 0.05, Orange) && ok;
    }
    if (Exists(dir + "/complete.png")) {
        checked = true;
        Picture complete;
        if (!Load(complete, dir, "complete")) return 1;
        ok = Expect(complete, "complete: the green title", 0.3, 0.56, 0.7, 0.66, 0.05, LevelGreen) && ok;
    }
    if (Exists(dir + "/drivepause.png")) {
        checked = true;
        Picture drivePause;
        if (!Load(drivePause, dir, "drivepause")) return 1;
        ok = Expect(drivePause, "drivepause: green resume button", 0.42, 0.58, 0.58, 0.63, 0.5, Green) && ok;
        ok = Nothing(drivePause, "drivepause: the brake pedal dimmed under it", 0.7, 0.05, 0.86, 0.25, Red) &&
             ok;
    }
    if (Exists(dir + "/left_handed.png")) {
        checked = true;
        Picture editor, mirrored;
        if (!Load(editor, dir, "layout_editor") || !Load(mirrored, dir, "left_handed")) return 1;
        ok = Expect(editor, "layout: orange done button, top", 0.665, 0.815, 0.72, 0.86, 0.5, Orange) && ok;
        // The thumbstick is selected when the mode opens: its orange frame, bottom left.
        ok = Expect(editor, "layout: the selected stick's frame", 0.0, 0.0, 0.25, 0.4, 0.003, Orange) && ok;
        // The fire button's own red, lighter than the pause menu's.
        const auto fireRed = [](Rgb c) { return c.r > 170 && c.g < 110 && c.b < 100; };
        ok = Expect(mirrored, "left-handed: red fire button, bottom left", 0.07, 0.13, 0.125, 0.25, 0.3,
                    fireRed) &&
             ok;
        ok =
            Nothing(mirrored, "left-handed: no fire button bottom right", 0.875, 0.13, 0.93, 0.25, fireRed) &&
            ok;
        ok = Expect(mirrored, "left-handed: the stick's pale handle, bottom right", 0.85, 0.2, 0.895, 0.29,
                    0.5, [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; }) &&
             ok;
        ok = Nothing(mirrored, "left-handed: the layout mode closed", 0.665, 0.815, 0.72, 0.86, Orange) && ok;
    }
    // The weapon-selection pop-up (play_screen.jsonl opens it by its button): four cards over the dimmed
    // street, the pistol in hand framed in gold, the rifle beside it not.
    if (Exists(dir + "/weapons.png")) {
        checked = true;
        Picture weapons;
        if (!Load(weapons, dir, "weapons")) return 1;
        ok = Expect(weapons, "weapons: the title over the cards", 0.35, 0.66, 0.65, 0.72, 0.05, White) && ok;
        ok = Expect(weapons, "weapons: the pistol's card framed in gold", 0.15, 0.38, 0.35, 0.64, 0.01,
                    Gold) &&
             ok;
        ok = Nothing(weapons, "weapons: no frame round the rifle's card", 0.36, 0.43, 0.47, 0.59, Gold) && ok;
        ok = Expect(weapons, "weapons: card names", 0.2, 0.5, 0.8, 0.59, 0.01, White) && ok;
    }
    // A window that lost the focus to another one (run_focus_test): the pause menu is up. Before, with the
    // focus, it was not.
    if (Exists(dir + "/focuspause.png")) {
        checked = true;
        Picture focused, lost;
        if (!Load(focused, dir, "focused") || !Load(lost, dir, "focuspause")) return 1;
        ok = Nothing(focused, "focused: no pause menu", 0.42, 0.58, 0.58, 0.63, Green) && ok;
        ok = Expect(lost, "focus lost: green resume button", 0.42, 0.58, 0.58, 0.63, 0.5, Green) && ok;
        ok = Expect(lost, "focus lost: red home button", 0.42, 0.23, 0.58, 0.27, 0.5, Red) && ok;
    }
    if (!checked) {
        std::printf("%s holds none of the play screen's pictures\n", dir.c_str());
        return 1;
    }
    if (ok) std::printf("play screen pictures: every part drawn where expected\n");
    return ok ? 0 : 1;
}
