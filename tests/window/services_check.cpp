// Reads the pictures tests/window/services_start.jsonl takes from a first start (1920 x 1080) and checks that
// the start-up screens and the ads are drawn: the privacy dialog over the splash, the splash with its bar
// part-filled, the banner strip at the bottom centre, and an interstitial card over everything.
#include "picture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using window_check::CountPixels;
using window_check::Expect;
using window_check::Picture;
using window_check::Rgb;

// Pixels of the box [x0, x1) x [y0, y1) for which `test` holds.
bool Near(Rgb c, int r, int g, int b, int tolerance = 24) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: services_check DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    Picture privacy, splash, banner, interstitial;
    for (auto [name, picture] : {std::pair{"privacy", &privacy},
                                 {"splash", &splash},
                                 {"banner", &banner},
                                 {"interstitial", &interstitial}}) {
        if (!window_check::LoadShot(dir, name, *picture)) return 1;
    }
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; };
    auto barGrey = [](Rgb c) { return Near(c, 51, 56, 71, 16); };
    bool ok = true;
    // The dialog: a light panel in the middle, the green accept button at (960, 278), the blue link text.
    ok &= Expect(
        "privacy: light dialog panel",
        CountPixels(privacy, 400, 700, 1500, 860, [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }),
        100000);
    ok &= Expect(
        "privacy: green accept button",
        CountPixels(privacy, 740, 240, 1180, 316, [](Rgb c) { return c.g > 150 && c.r < 120 && c.b < 120; }),
        20000);
    ok &= Expect(
        "privacy: blue policy link",
        CountPixels(privacy, 700, 340, 1220, 404, [](Rgb c) { return c.b > 120 && c.r < 80 && c.g < 100; }),
        300);
    // The splash: the logo's yellow letters, the bar filled from its left end and empty at its right end.
    ok &= Expect("splash: logo", CountPixels(splash, 460, 520, 1460, 760, yellow), 20000);
    ok &= Expect("splash: bar filled at its left", CountPixels(splash, 420, 200, 600, 230, yellow), 4000);
    ok &= Expect("splash: bar empty at its right", CountPixels(splash, 1300, 200, 1500, 230, barGrey), 4000);
    // The banner: a yellow strip centred at the bottom edge.
    ok &= Expect("banner: strip at the bottom centre", CountPixels(banner, 620, 10, 1300, 80, yellow), 30000);
    ok &= Expect("banner: nothing at the bottom left", 200 * 60 - CountPixels(banner, 0, 10, 200, 70, yellow),
                 200 * 60);
    // The interstitial: its blue picture over a dark dimmer, above the banner.
    ok &= Expect(
        "interstitial: the card's picture",
        CountPixels(interstitial, 460, 500, 1460, 800, [](Rgb c) { return Near(c, 51, 115, 217, 30); }),
        200000);
    // Whatever the menu shows there, at most 14 % of it comes through the dimmer.
    ok &= Expect(
        "interstitial: the dimmed edge",
        CountPixels(interstitial, 0, 300, 300, 800, [](Rgb c) { return c.r < 45 && c.g < 45 && c.b < 45; }),
        140000);
    ok &= Expect(
        "interstitial: the banner dimmed below it",
        CountPixels(interstitial, 620, 10, 1300, 80, [](Rgb c) { return c.r > 20 && c.r < 60 && c.b < 20; }),
        20000);
    return ok ? 0 : 1;
}
