// Reads the pictures tests/window/services_start.jsonl takes from a first start (1920 x 1080) and checks that
// the start-up screens and the ads are drawn: the privacy dialog over the splash, the splash with its bar
// part-filled, the banner strip at the bottom centre, and an interstitial card over everything.
#include "picture.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using window_check::Picture;
using window_check::Rgb;

constexpr int kWidth = 1920, kHeight = 1080;

// Pixels of the box [x0, x1) x [y0, y1) for which `test` holds.
int Count(const Picture& p, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(p.At(x, y))) ++n;
    return n;
}

bool Near(Rgb c, int r, int g, int b, int tolerance = 24) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

bool Expect(const char* what, int found, int least) {
    const bool ok = found >= least;
    std::printf("%-46s %7d pixels (at least %d)  %s\n", what, found, least, ok ? "ok" : "WRONG");
    return ok;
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
        const std::string path = dir + "/" + name + ".png";
        if (!picture->Load(path.c_str()) || picture->width != kWidth || picture->height != kHeight) {
            std::fprintf(stderr, "%s: cannot read a %d x %d picture\n", path.c_str(), kWidth, kHeight);
            return 1;
        }
    }
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; };
    auto barGrey = [](Rgb c) { return Near(c, 51, 56, 71, 16); };
    bool ok = true;
    // The dialog: a light panel in the middle, the green accept button at (960, 278), the blue link text.
    ok &=
        Expect("privacy: light dialog panel",
               Count(privacy, 400, 700, 1500, 860, [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }),
               100000);
    ok &=
        Expect("privacy: green accept button",
               Count(privacy, 740, 240, 1180, 316, [](Rgb c) { return c.g > 150 && c.r < 120 && c.b < 120; }),
               20000);
    ok &= Expect(
        "privacy: blue policy link",
        Count(privacy, 700, 340, 1220, 404, [](Rgb c) { return c.b > 120 && c.r < 80 && c.g < 100; }), 300);
    // The splash: the logo's yellow letters, the bar filled from its left end and empty at its right end.
    ok &= Expect("splash: logo", Count(splash, 460, 520, 1460, 760, yellow), 20000);
    ok &= Expect("splash: bar filled at its left", Count(splash, 420, 200, 600, 230, yellow), 4000);
    ok &= Expect("splash: bar empty at its right", Count(splash, 1300, 200, 1500, 230, barGrey), 4000);
    // The banner: a yellow strip centred at the bottom edge.
    ok &= Expect("banner: strip at the bottom centre", Count(banner, 620, 10, 1300, 80, yellow), 30000);
    ok &= Expect("banner: nothing at the bottom left", 200 * 60 - Count(banner, 0, 10, 200, 70, yellow),
                 200 * 60);
    // The interstitial: its blue picture over a dark dimmer, above the banner.
    ok &= Expect("interstitial: the card's picture",
                 Count(interstitial, 460, 500, 1460, 800, [](Rgb c) { return Near(c, 51, 115, 217, 30); }),
                 200000);
    // Whatever the menu shows there, at most 14 % of it comes through the dimmer.
    ok &=
        Expect("interstitial: the dimmed edge",
               Count(interstitial, 0, 300, 300, 800, [](Rgb c) { return c.r < 45 && c.g < 45 && c.b < 45; }),
               140000);
    ok &=
        Expect("interstitial: the banner dimmed below it",
               Count(interstitial, 620, 10, 1300, 80, [](Rgb c) { return c.r > 20 && c.r < 60 && c.b < 20; }),
               20000);
    return ok ? 0 : 1;
}
