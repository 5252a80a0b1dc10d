// Reads the pictures a follow-target level's window script takes (1920 x 1080): waiting at the start, the
// instruction panel typed at the top and the first blue marker on the road ahead, no suspicion meter; during
// the chase, the panel with the chase's instruction, the meter under it with its coloured handle, and the
// next marker far down the road. tests/window/mission_lab_follow.jsonl plays "Mission Lab"'s level;
// tests/window/gameplay_follow.jsonl the city's (`--city`), where the blue saloon being tailed must be in
// sight ahead as well.
#include "picture.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using window_check::CountPixels;
using window_check::Expect;
using window_check::ExpectAtMost;
using window_check::Picture;
using window_check::Rgb;

constexpr int kWidth = 1920, kHeight = 1080;
// Rows count from the bottom. The instruction panel, the play screen's in every scene: 900 x 110, 40 from the
// top. The meter with its handle and label: 600 x 28, 250 from the top (the handle
// stands 8 above and below, the label 34 above), under either panel.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kPanel{510, 930, 1410, 1040};
constexpr int kMeterX0 = 660, kMeterY0 = 792, kMeterX1 = 1260, kMeterY1 = 870;

bool Text(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
// The handle: red, yellow or green, never the grey of the track or the road.
bool Handle(Rgb c) {
    const int hi = std::max(c.r, c.g), lo = c.b;
    return hi > 170 && hi - lo > 120;
}
bool Marker(Rgb c) {
    return c.r < 110 && c.g > 150 && c.b > 200;
}
// The target's bright blue paint, lit or shaded: bluer than the glass of the windows, darker than the sky,
// brighter than the navy of a shirt.
bool Target(Rgb c) {
    return c.b > 115 && c.r < 60 && c.g * 2 < c.b;
}

}  // namespace

int main(int argc, char** argv) {
    const bool city = argc == 3 && std::string(argv[2]) == "--city";
    if (argc != 2 && !city) {
        std::fprintf(stderr, "usage: pursuit_check DIRECTORY [--city]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const Box panel = kPanel;
    Picture waiting, chase;
    if (!LoadShot(dir, "waiting", waiting, kWidth, kHeight) ||
        !LoadShot(dir, "chase", chase, kWidth, kHeight))
        return 1;
    bool ok = true;
    std::printf("waiting:\n");
    ok &=
        Expect("  instruction text", CountPixels(waiting, panel.x0, panel.y0, panel.x1, panel.y1, Text), 800);
    ok &= Expect("  the first marker ahead", CountPixels(waiting, 0, 0, kWidth, kMeterY0, Marker), 3000);
    ok &= ExpectAtMost("  no meter yet", CountPixels(waiting, kMeterX0, kMeterY0, kMeterX1, kMeterY1, Handle),
                       30);
    std::printf("chase:\n");
    ok &=
        Expect("  instruction text", CountPixels(chase, panel.x0, panel.y0, panel.x1, panel.y1, Text), 2000);
    ok &= Expect("  meter handle", CountPixels(chase, kMeterX0, kMeterY0, kMeterX1, kMeterY1, Handle), 600);
    ok &= Expect("  meter label", CountPixels(chase, kMeterX0, kMeterY1 - 40, kMeterX1, kMeterY1, Text), 150);
    ok &= Expect("  the next marker down the road", CountPixels(chase, 0, 0, kWidth, kMeterY0 - 60, Marker),
                 300);
    // Ahead means in the middle of the view, about the horizon, over the bonnet of the player's own car.
    if (city) ok &= Expect("  the saloon ahead", CountPixels(chase, 660, 560, 1260, 760, Target), 250);
    return ok ? 0 : 1;
}
