// Reads the picture the city ambush's window script takes mid-getaway (1920 x 1080): the driving camera
// behind the player's green car, down the street west, with a hunter's red car on its tail. The driving
// controls at the bottom corners are left out of the counts (the pedals are green and red too).
#include "picture.h"

#include <cstdio>
#include <string>

namespace {

using window_check::CountPixels;
using window_check::Expect;
using window_check::Picture;
using window_check::Rgb;

constexpr int kWidth = 1920, kHeight = 1080;
// Rows count from the bottom: the view between the steering buttons on the left and the pedals on the right,
// below the mini-map and the cash counter, and the whole width above the controls.
constexpr int kViewX0 = 560, kViewX1 = 1360, kViewY1 = 900, kControlsTop = 330;

// The getaway's bright green paint, lit or shaded; the park's grass is duller and yellower.
bool Getaway(Rgb c) {
    return c.g > 150 && c.r < 110 && c.b < 150 && c.g > c.b + 60;
}
// The hunters' dark red paint: red well above green and blue, darker than the bright tail lamps.
bool Hunter(Rgb c) {
    return c.r > 70 && c.r < 200 && c.g * 3 < c.r && c.b * 3 < c.r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ambush_check DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    Picture shot;
    if (!LoadShot(dir, "ambush", shot, kWidth, kHeight)) return 1;
    bool ok = true;
    std::printf("ambush:\n");
    ok &= Expect("  the player's green car", CountPixels(shot, kViewX0, 0, kViewX1, kViewY1, Getaway), 8000);
    const int hunter = CountPixels(shot, kViewX0, 0, kViewX1, kControlsTop, Hunter) +
                       CountPixels(shot, 0, kControlsTop, kWidth, kViewY1, Hunter);
    ok &= Expect("  a hunter's red car on its tail", hunter, 6000);
    return ok ? 0 : 1;
}
