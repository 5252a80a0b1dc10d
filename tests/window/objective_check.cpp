// Reads the pictures tests/window/gameplay_steal_car.jsonl takes of the steal-car level of "Gameplay"
// (1920 x 1080): at the start, the first instruction typed in the panel at the top, the blue marker up the
// sidewalk and the red car parked in the lane far ahead; past the second marker, the crew's instruction,
// the two enemies in red coming down the sidewalk near the middle of the view and the red car close by on
// the right. The player's shirt is blue too, so the marker is looked for only in the first picture.
#include "picture.h"

#include <cstdio>
#include <string>

namespace {

using window_check::CountPixels;
using window_check::Expect;
using window_check::Picture;
using window_check::Rgb;

constexpr int kWidth = 1920, kHeight = 1080;
// The instruction panel of the play screen: a strip at the top (the text's white, not the sky's blue).
constexpr int kPanelX0 = 480, kPanelY0 = 900, kPanelX1 = 1440, kPanelY1 = 1060;

bool Text(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool Marker(Rgb c) {
    return c.r < 110 && c.g > 120 && c.b > 170 && c.b > c.r + 80;
}
// The car's paint and the enemies' clothes: a strong red, never the brick or terracotta of a facade.
bool Red(Rgb c) {
    return c.r > 120 && c.g < 50 && c.b < 50;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: objective_check DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    Picture start, crew;
    if (!LoadShot(dir, "start", start, kWidth, kHeight) || !LoadShot(dir, "crew", crew, kWidth, kHeight))
        return 1;
    // The view under the panel and above the buttons, left and right of the middle.
    const int viewY0 = 260, viewY1 = kPanelY0 - 20, mid = kWidth / 2;
    bool ok = true;
    std::printf("start:\n");
    ok &= Expect("  instruction text", CountPixels(start, kPanelX0, kPanelY0, kPanelX1, kPanelY1, Text), 600);
    ok &= Expect("  the blue marker ahead", CountPixels(start, mid - 300, viewY0, mid + 300, viewY1, Marker),
                 4000);
    ok &= Expect("  the red car up the street", CountPixels(start, mid, viewY0, mid + 400, viewY1, Red), 150);
    std::printf("crew:\n");
    ok &= Expect("  instruction text", CountPixels(crew, kPanelX0, kPanelY0, kPanelX1, kPanelY1, Text), 2500);
    ok &= Expect("  the two enemies ahead",
                 CountPixels(crew, mid - 200, viewY0 + 150, mid + 100, viewY1, Red), 200);
    ok &= Expect("  the red car beside", CountPixels(crew, mid + 150, viewY0, kWidth, viewY1, Red), 6000);
    return ok ? 0 : 1;
}
