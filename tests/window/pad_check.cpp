// Reads the pictures of tests/window/pad_play.jsonl ("Sandbox": touch, pad, back),
// tests/window/pad_menu.jsonl ("Main Menu": menu_touch, menu_pad) and tests/window/pad_hints.jsonl
// ("Sandbox": hints, hints_touch, popup), 1920 x 1080, and checks what a player sees with a gamepad: the
// on-screen fire and aim buttons drawn before the pad is used, gone while it plays (the mini-map and the
// weapon strip stay) and back after a touch; in the menu, the yellow focus frame drawn round a button once
// the pad moves, and not before; the pad's "Y" on Get in while the pad plays and not after a touch; in the
// weapon pop-up the white frame round the card the pad moved to, the gold one still round the weapon in hand,
// and the "B" on CLOSE.
#include "picture.h"

#include <sys/stat.h>
#include <cstdio>
#include <string>

namespace {

using window_check::CountPixels;
using window_check::Expect;
using window_check::Picture;
using window_check::Rgb;

bool FireRed(Rgb c) {
    return c.r > 150 && c.g < 110 && c.b < 100;
}
bool AimBlue(Rgb c) {
    return c.b > 170 && c.r < 120 && c.g > 90 && c.g < 170;
}
bool MapGround(Rgb c) {
    return c.r < 45 && c.g < 45 && c.b < 50 && c.b >= c.r;
}
bool FocusYellow(Rgb c) {
    return c.r > 230 && c.g > 180 && c.g < 235 && c.b < 80;
}

bool BadgeYellow(Rgb c) {
    return c.r > 200 && c.g > 150 && c.g < 225 && c.b < 90;
}
bool InHandGold(Rgb c) {
    return c.r > 220 && c.g > 170 && c.g < 215 && c.b < 80;
}
bool FrameWhite(Rgb c) {
    return c.r > 235 && c.g > 235 && c.b > 235;
}
bool BadgeRed(Rgb c) {
    return c.r > 180 && c.g < 90 && c.b < 90;
}

bool Exists(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
}

struct Buttons {
    int fire, aim, map;
};

// The fire button's face is centred at (1720, 200), the aim button's at (1540, 300), 150 px square; the
// mini-map fills the top-left corner.
Buttons Measure(const Picture& p) {
    return {CountPixels(p, 1660, 140, 1780, 260, FireRed), CountPixels(p, 1480, 240, 1600, 360, AimBlue),
            CountPixels(p, 60, 700, 320, 960, MapGround)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pad_check DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    if (Exists(dir + "/hints.png")) {
        Picture hints, touched, popup;
        if (!window_check::LoadShot(dir, "hints", hints) ||
            !window_check::LoadShot(dir, "hints_touch", touched) ||
            !window_check::LoadShot(dir, "popup", popup))
            return 1;
        // The "Y" badge on Get in's top-left corner: a disc 52 px across round (1659, 621).
        ok &= Expect("pad: Y on Get in", CountPixels(hints, 1640, 602, 1680, 642, BadgeYellow), 1000);
        ok &= Expect("after a touch: no Y on Get in", CountPixels(touched, 1640, 602, 1680, 642, BadgeYellow),
                     0, 40);
        // The cards are 300 x 220, centred 330 px apart on (960, 550): the pistol (in hand) at x 315..615,
        // the rifle (framed by the pad) at 645..945. Both frames lie in the 6 px round a card: the pad's
        // white, the weapon in hand's gold.
        ok &= Expect("pop-up: the pad's frame left of the rifle card",
                     CountPixels(popup, 636, 450, 646, 650, FrameWhite), 6 * 200 * 8 / 10);
        ok &= Expect("pop-up: no pad frame beside the pistol card",
                     CountPixels(popup, 306, 450, 316, 650, FrameWhite), 0, 60);
        ok &= Expect("pop-up: the gold frame of the weapon in hand",
                     CountPixels(popup, 306, 450, 316, 650, InHandGold), 5 * 200 * 8 / 10);
        // CLOSE (360 x 90 round (960, 340)) with the red "B" disc at its left end, round (826, 340).
        ok &= Expect("pop-up: B on CLOSE", CountPixels(popup, 806, 320, 846, 360, BadgeRed), 900);
    } else if (Exists(dir + "/touch.png")) {
        Picture touch, pad, back;
        if (!window_check::LoadShot(dir, "touch", touch) || !window_check::LoadShot(dir, "pad", pad) ||
            !window_check::LoadShot(dir, "back", back))
            return 1;
        const Buttons t = Measure(touch), p = Measure(pad), b = Measure(back);
        const int face = 120 * 120;
        ok &= Expect("touch: fire button", t.fire, face * 8 / 10);
        ok &= Expect("touch: aim button", t.aim, face * 8 / 10);
        ok &= Expect("pad in use: fire button hidden", p.fire, 0, face / 100);
        ok &= Expect("pad in use: aim button hidden", p.aim, 0, face / 100);
        ok &= Expect("pad in use: mini-map still drawn", p.map, t.map * 9 / 10);
        ok &= Expect("after a touch: fire button back", b.fire, face * 8 / 10);
    } else {
        Picture before, focused;
        if (!window_check::LoadShot(dir, "menu_touch", before) ||
            !window_check::LoadShot(dir, "menu_pad", focused))
            return 1;
        // The buttons' column, left of the turning character's stand: an 8 px frame round a 600 x 105 button
        // is about 12,000 pixels.
        const int mine = CountPixels(before, 0, 0, 700, 1080, FocusYellow);
        const int framed = CountPixels(focused, 0, 0, 700, 1080, FocusYellow);
        ok &= Expect("menu before the pad: no focus frame", mine, 0, 200);
        ok &= Expect("menu with the pad: the focus frame", framed, 8000, 16000);
        // Round CHARACTERS, the second button: its left edge at x 76..84, between y 450 and 580.
        ok &= Expect("the frame's left bar beside CHARACTERS",
                     CountPixels(focused, 70, 440, 90, 590, FocusYellow), 6 * 110);
    }
    return ok ? 0 : 1;
}
