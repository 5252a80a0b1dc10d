// Reads the window test's screenshot of "Sandbox" seen from the player's camera (1280 x 720) and checks the
// colours where the on-screen controls, the player's body, the ground and the sky must be. The controls'
// places follow from the play screen's layout: a 1920 x 1080 reference canvas scaled by 2/3.
#include "picture.h"

#include <cstdio>
#include <functional>

namespace {

using window_check::Picture;
using window_check::Rgb;

// True when some pixel of the box [x0, x1] x [y0, y1] passes; prints the failure otherwise.
bool Somewhere(const char* what, const Picture& pic, int x0, int y0, int x1, int y1,
               const std::function<bool(Rgb)>& test) {
    for (int y = y0; y <= y1; y += 2)
        for (int x = x0; x <= x1; x += 2)
            if (test(pic.At(x, y))) return true;
    const Rgb c = pic.At((x0 + x1) / 2, (y0 + y1) / 2);
    std::fprintf(stderr, "%s: not found in (%d,%d)-(%d,%d); centre is %d,%d,%d\n", what, x0, y0, x1, y1, c.r,
                 c.g, c.b);
    return false;
}

// The reference canvas point (from the bottom-left or bottom-right corner) in screen pixels.
int FromLeft(float ref) {
    return static_cast<int>(ref * 2 / 3);
}
int FromRight(float ref) {
    return 1280 - static_cast<int>(ref * 2 / 3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sandbox_check PICTURE.png\n");
        return 2;
    }
    Picture pic;
    if (!pic.Load(argv[1])) {
        std::fprintf(stderr, "%s: cannot read the picture\n", argv[1]);
        return 1;
    }
    if (pic.width != 1280 || pic.height != 720) {
        std::fprintf(stderr, "%s: expected 1280 x 720, got %d x %d\n", argv[1], pic.width, pic.height);
        return 1;
    }
    bool ok = true;
    const int s = 20;  // half a search box
    auto box = [&](const char* what, int x, int y, const std::function<bool(Rgb)>& test) {
        ok = Somewhere(what, pic, x - s, y - s, x + s, y + s, test) && ok;
    };
    box("thumbstick handle", FromLeft(260), FromLeft(260),
        [](Rgb c) { return c.r > 190 && c.g > 190 && c.b > 190; });
    box("fire button", FromRight(200), FromLeft(200),
        [](Rgb c) { return c.r > 150 && c.g < 110 && c.b < 110; });
    box("jump button", FromRight(200), FromLeft(380),
        [](Rgb c) { return c.g > 130 && c.r < 120 && c.b < 120; });
    box("aim button", FromRight(380), FromLeft(300), [](Rgb c) { return c.b > 150 && c.r < 120; });
    // The player stands a little left of the centre (the rig sits over the right shoulder), body in dark
    // blue.
    ok = Somewhere("player's body", pic, 440, 150, 620, 330,
                   [](Rgb c) { return c.b > 50 && c.b > 2 * c.r; }) &&
         ok;
    ok = Somewhere("ground", pic, 700, 40, 900, 120,
                   [](Rgb c) { return c.g > c.r && c.g > c.b && c.g > 25; }) &&
         ok;
    ok = Somewhere("sky", pic, 200, 600, 400, 700, [](Rgb c) { return c.b > 80 && c.b > c.r + 30; }) && ok;
    if (ok) std::printf("sandbox picture: controls, player, ground and sky where expected\n");
    return ok ? 0 : 1;
}
