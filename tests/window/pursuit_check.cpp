// Reads the pictures tests/window/mission_lab_follow.jsonl takes in "Mission Lab"'s follow-target level
// (1920 x 1080): waiting at the start, the instruction panel typed at the top and the first blue marker on
// the road ahead, no suspicion meter; during the chase, the panel with the chase's instruction, the meter
// under it with its coloured handle, and the next marker far down the road.
#include "picture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using window_check::Picture;
using window_check::Rgb;

constexpr int kWidth = 1920, kHeight = 1080;
// The instruction panel (900 x 110, 40 from the top) and the meter with its handle and label (600 x 28,
// 190 from the top; the handle stands 8 above and below, the label 34 above).
constexpr int kPanelX0 = 510, kPanelY0 = 930, kPanelX1 = 1410, kPanelY1 = 1040;
constexpr int kMeterX0 = 660, kMeterY0 = 852, kMeterX1 = 1260, kMeterY1 = 930;

int Count(const Picture& p, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(p.At(x, y))) ++n;
    return n;
}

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

bool Expect(const char* what, int found, int least) {
    const bool ok = found >= least;
    std::printf("%-44s %7d (at least %d)  %s\n", what, found, least, ok ? "ok" : "WRONG");
    return ok;
}

bool ExpectAtMost(const char* what, int found, int most) {
    const bool ok = found <= most;
    std::printf("%-44s %7d (at most %d)  %s\n", what, found, most, ok ? "ok" : "WRONG");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pursuit_check DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    Picture waiting, chase;
    for (auto [name, picture] : {std::pair{"waiting", &waiting}, {"chase", &chase}}) {
        const std::string path = dir + "/" + name + ".png";
        if (!picture->Load(path.c_str())) {
            std::fprintf(stderr, "%s: cannot read the picture\n", path.c_str());
            return 1;
        }
        if (picture->width != kWidth || picture->height != kHeight) {
            std::fprintf(stderr, "%s: expected %d x %d, got %d x %d\n", path.c_str(), kWidth, kHeight,
                         picture->width, picture->height);
            return 1;
        }
    }
    bool ok = true;
    std::printf("waiting:\n");
    ok &= Expect("  instruction text", Count(waiting, kPanelX0, kPanelY0, kPanelX1, kPanelY1, Text), 800);
    ok &= Expect("  the first marker ahead", Count(waiting, 0, 0, kWidth, kPanelY0 - 100, Marker), 3000);
    ok &= ExpectAtMost("  no meter yet", Count(waiting, kMeterX0, kMeterY0, kMeterX1, kMeterY1, Handle), 30);
    std::printf("chase:\n");
    ok &= Expect("  instruction text", Count(chase, kPanelX0, kPanelY0, kPanelX1, kPanelY1, Text), 2000);
    ok &= Expect("  meter handle", Count(chase, kMeterX0, kMeterY0, kMeterX1, kMeterY1, Handle), 600);
    ok &= Expect("  meter label", Count(chase, kMeterX0, kMeterY1 - 40, kMeterX1, kMeterY1, Text), 150);
    ok &= Expect("  the next marker down the road", Count(chase, 0, 0, kWidth, kMeterY0 - 60, Marker), 300);
    return ok ? 0 : 1;
}
