// Reads the pictures tests/window/street_lab_traffic.jsonl takes in "Street Lab" (1920 x 1080): on foot, the
// mini-map in the top-left corner, under the health bar (buildings, roads, the player's arrow pointing north)
// beside the on-foot buttons; driving, the touch pedals in place of the on-foot buttons, the mini-map's arrow
// turned east with the car, and the car itself ahead of the chase camera.
#include "picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using window_check::CountPixels;
using window_check::Expect;
using window_check::Picture;
using window_check::Rgb;

// The mini-map's rect and centre (PlayCanvas: 300 x 300, 40 from the left edge and 100 from the top).
constexpr int kMapX0 = 40, kMapY0 = 680, kMapX1 = 340, kMapY1 = 980, kMapCx = 190, kMapCy = 830;

bool Arrow(Rgb c);

// How far the arrow's pixels in the box spread across (along x, or along y when `alongX` is false).
int Spread(const Picture& p, int x0, int y0, int x1, int y1, bool alongX) {
    int lo = 1 << 20, hi = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Arrow(p.At(x, y))) {
                const int v = alongX ? x : y;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    return hi < 0 ? 0 : hi - lo;
}

bool Building(Rgb c) {
    return c.r > 130 && c.g > 115 && c.b > 95 && c.r - c.b > 18 && c.r < 235;
}
bool Road(Rgb c) {
    return c.r > 95 && c.r < 140 && std::abs(c.r - c.b) < 12 && std::abs(c.r - c.g) < 10;
}
bool Arrow(Rgb c) {
    return c.b > 200 && c.r < 120 && c.g > 140;
}
bool Green(Rgb c) {
    return c.g > c.r + 40 && c.g > c.b + 30;
}
bool Red(Rgb c) {
    return c.r > c.g + 60 && c.r > c.b + 50;
}
bool CarBlue(Rgb c) {
    return c.b > c.r + 25 && c.b > 50;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: traffic_check DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    Picture onFoot, driving;
    if (!window_check::LoadShot(dir, "onfoot", onFoot) || !window_check::LoadShot(dir, "driving", driving))
        return 1;
    bool ok = true;
    for (auto [label, p] : {std::pair{"on foot", &onFoot}, {"driving", &driving}}) {
        std::printf("%s:\n", label);
        ok &= Expect("  mini-map buildings", CountPixels(*p, kMapX0, kMapY0, kMapX1, kMapY1, Building), 3000);
        ok &= Expect("  mini-map roads", CountPixels(*p, kMapX0, kMapY0, kMapX1, kMapY1, Road), 3000);
        ok &= Expect("  mini-map arrow", CountPixels(*p, kMapX0, kMapY0, kMapX1, kMapY1, Arrow), 60);
    }
    // The arrow is a chevron: narrow at its tip, spread at its tail. On foot it points north (up the map);
    // driving east, right.
    const int tipUp = Spread(onFoot, kMapX0, kMapCy + 8, kMapX1, kMapY1, true);
    const int tailDown = Spread(onFoot, kMapX0, kMapY0, kMapX1, kMapCy - 8, true);
    ok &= Expect("on foot: arrow tail wider than tip (north)", tailDown - tipUp, 10);
    const int tipRight = Spread(driving, kMapCx + 8, kMapY0, kMapX1, kMapY1, false);
    const int tailLeft = Spread(driving, kMapX0, kMapY0, kMapCx - 8, kMapY1, false);
    ok &= Expect("driving: arrow tail wider than tip (east)", tailLeft - tipRight, 10);
    // The fire button on foot; the accelerator over the same corner while driving, and the brake beside it.
    ok &= Expect("on foot: fire button", CountPixels(onFoot, 1650, 130, 1790, 270, Red), 12000);
    ok &= Expect("driving: accelerator", CountPixels(driving, 1655, 75, 1845, 325, Green), 30000);
    ok &= Expect("driving: brake", CountPixels(driving, 1405, 65, 1595, 235, Red), 20000);
    ok &= Expect("driving: fire button (hidden)", CountPixels(driving, 1650, 130, 1790, 270, Red), 0, 100);
    // The car the chase camera follows, ahead and below the middle of the screen.
    ok &= Expect("driving: the car ahead of the camera", CountPixels(driving, 700, 250, 1220, 620, CarBlue),
                 8000);
    return ok ? 0 : 1;
}
