// Reads the pictures tests/window/sandbox_weapons.jsonl takes in "Sandbox" (1920 x 1080) and checks that the
// weapons' effects are drawn: bullet holes on the wall round the aim point, the grenade's predicted arc
// (white) with its landing marker (yellow), and the blast. Each effect is looked for against a picture taken
// before it existed, so the colours of the rest of the scene do not matter.
#include "picture.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

using window_check::Expect;
using window_check::Picture;
using window_check::Rgb;

constexpr int kWidth = 1920, kHeight = 1080;

int Luminance(Rgb c) {
    return (c.r + c.g + c.b) / 3;
}

// Pixels of the box [x0, x1) x [y0, y1) for which `test(before, after)` holds.
int Count(const Picture& before, const Picture& after, int x0, int y0, int x1, int y1,
          const std::function<bool(Rgb, Rgb)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(before.At(x, y), after.At(x, y))) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: weapons_check DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    Picture wall, holes, arc, blast;
    for (auto [name, picture] :
         {std::pair{"wall", &wall}, {"holes", &holes}, {"arc", &arc}, {"blast", &blast}}) {
        if (!window_check::LoadShot(dir, name, *picture)) return 1;
    }
    bool ok = true;
    // Holes: grey wall turned near black within 150 px of the screen centre, where the shots went.
    const auto grey = [](Rgb c) { return c.r - c.g < 10 && c.g - c.r < 10 && Luminance(c) > 40; };
    ok = Expect("bullet holes round the aim point",
                Count(wall, holes, 810, 390, 1110, 690,
                      [&](Rgb a, Rgb b) { return grey(a) && Luminance(b) < 32; }),
                12) &&
         ok;
    // The arc and its marker, between the on-screen controls and below the weapon buttons.
    const auto white = [](Rgb c) { return c.r >= 240 && c.g >= 240 && c.b >= 240; };
    const auto yellow = [](Rgb c) { return c.r > 200 && c.g > 180 && c.b < 90; };
    ok = Expect("predicted arc",
                Count(holes, arc, 600, 0, 1300, 900, [&](Rgb a, Rgb b) { return !white(a) && white(b); }),
                30) &&
         ok;
    ok = Expect("landing marker",
                Count(holes, arc, 600, 0, 1300, 900, [&](Rgb a, Rgb b) { return !yellow(a) && yellow(b); }),
                10) &&
         ok;
    // The blast: a large orange cloud where nothing was orange before.
    const auto orange = [](Rgb c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 90; };
    ok = Expect("explosion",
                Count(arc, blast, 0, 0, kWidth, 900, [&](Rgb a, Rgb b) { return !orange(a) && orange(b); }),
                4000) &&
         ok;
    if (ok) std::printf("weapons pictures: holes, arc, marker and blast drawn\n");
    return ok ? 0 : 1;
}
