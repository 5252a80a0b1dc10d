// Reads the pictures the "Gameplay" window scripts take (1920 x 1080, "Medium"): on foot in a street of the
// city in daylight (sky, buildings with rows of windows, the road with its markings, the player), at
// the wheel of a traffic car (the car ahead of the chase camera on the road, the pedals instead of the
// on-foot buttons) and when a level is won (the level-complete panel over the dimmed street). Each picture
// the directory holds is checked; at least one must be there.
#include "picture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using window_check::CountPixels;
using window_check::Expect;
using window_check::ExpectAtMost;
using window_check::Picture;
using window_check::Rgb;

constexpr int kWidth = 1920, kHeight = 1080;

// A daylight sky: light, clearly blue.
bool Sky(Rgb c) {
    return c.b > 190 && c.b > c.r + 50 && c.g > 140;
}
// The glass of the windows: dark and bluish.
bool Glass(Rgb c) {
    return c.r < 90 && c.b < 130 && c.b >= c.r + 8;
}
// A facade between the windows: lit and warm or pale, not grey like the road.
bool Facade(Rgb c) {
    return c.r > 90 && (c.r > c.b + 25 || c.g > c.r + 10 || (c.r > 170 && c.g > 150));
}
// Asphalt: a mid grey with a hint of blue.
bool Road(Rgb c) {
    return c.r > 85 && c.r < 150 && std::abs(c.r - c.g) < 10 && c.b >= c.r && c.b - c.r < 20;
}
// Painted lines and zebra stripes on the road.
bool Marking(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 215;
}
// The three kinds of traffic car: a blue saloon, a white van, a yellow sports car.
bool CarBody(Rgb c) {
    const bool blue = c.b > c.r + 60 && c.b > 120 && c.r < 110;
    const bool white =
        c.r > 165 && c.g > 170 && c.b > 175 && c.b >= c.r && c.b < 240;  // not the warm pavement
    const bool yellow = c.r > 170 && c.g > 120 && c.b < 90;
    return blue || white || yellow;
}
// ROOK, the first playable character: a royal blue shirt.
bool PlayerShirt(Rgb c) {
    return c.b > 95 && c.b > c.r + 60 && c.g < c.b - 45 && c.r < 70;
}
// A car's headlamp, drawn unlit: warm white in sun and shade alike.
bool Headlamp(Rgb c) {
    return c.r > 240 && c.g > 215 && c.g < 252 && c.b > 120 && c.b < 190;
}
bool Green(Rgb c) {
    return c.g > c.r + 40 && c.g > c.b + 30;
}
bool Red(Rgb c) {
    return c.r > c.g + 60 && c.r > c.b + 50;
}
// "LEVEL COMPLETE" is written in a light green.
bool TitleGreen(Rgb c) {
    return c.g > 200 && c.r > 80 && c.r < 160 && c.b < 140;
}

// Paint on the road: a marking pixel with asphalt a few pixels to one side.
int RoadMarkings(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0 + 6; x < x1 - 6; ++x)
            if (Marking(p.At(x, y)) && (Road(p.At(x - 6, y)) || Road(p.At(x + 6, y)))) ++n;
    return n;
}

// Columns of the picture that cross a building's rows of windows: glass and facade alternating, each run a
// few pixels tall, again and again up the column. A plain wall or a shadow has no such rhythm.
int WindowedColumns(const Picture& p, int x0, int y0, int x1, int y1) {
    int columns = 0;
    for (int x = x0; x < x1; x += 4) {
        int changes = 0, run = 0, kind = 0;  // kind: 1 glass, 2 facade
        for (int y = y0; y < y1; ++y) {
            const Rgb c = p.At(x, y);
            const int k = Glass(c) ? 1 : Facade(c) ? 2 : 0;
            if (k == kind) {
                ++run;
                continue;
            }
            if (k != 0 && kind != 0 && run >= 3) ++changes;
            kind = k;
            run = 1;
        }
        if (changes >= 6) ++columns;
    }
    return columns;
}

bool OnFoot(const Picture& p) {
    std::printf("on foot:\n");
    bool ok = true;
    ok &= Expect("  sky above the street", CountPixels(p, 0, 900, 1400, 1080, Sky), 40000);
    ok &= Expect("  columns across rows of windows", WindowedColumns(p, 0, 450, 1920, 1080), 40);
    ok &= Expect("  the road", CountPixels(p, 0, 0, 1920, 600, Road), 40000);
    ok &= Expect("  lane markings and crossings", RoadMarkings(p, 0, 0, 1920, 650), 300);
    ok &= Expect("  the player's shirt in the middle", CountPixels(p, 660, 250, 900, 560, PlayerShirt), 5000);
    // The van waiting at the kerb ahead faces the player with its body in shade, nearly the road's colour:
    // its lamp (and bumper) are what show it is a car and not a pale box standing in the road.
    ok &= Expect("  the headlamp of the van beside the player", CountPixels(p, 760, 250, 1100, 520, Headlamp),
                 300);
    ok &= Expect("  the fire button", CountPixels(p, 1650, 130, 1790, 270, Red), 12000);
    return ok;
}

bool Driving(const Picture& p) {
    std::printf("driving:\n");
    bool ok = true;
    // Down to the roofs: the instruction panel covers the middle of the top band.
    ok &= Expect("  sky", CountPixels(p, 0, 700, 1400, 1080, Sky), 40000);
    ok &= Expect("  the road ahead", CountPixels(p, 0, 0, 1920, 600, Road), 80000);
    ok &= Expect("  the car ahead of the camera", CountPixels(p, 760, 300, 1160, 560, CarBody), 20000);
    ok &= Expect("  accelerator", CountPixels(p, 1655, 75, 1845, 325, Green), 30000);
    ok &= Expect("  brake", CountPixels(p, 1405, 65, 1595, 235, Red), 20000);
    ok &= ExpectAtMost("  fire button (hidden)", CountPixels(p, 1650, 130, 1790, 270, Red), 100);
    return ok;
}

bool Complete(const Picture& p) {
    std::printf("level complete:\n");
    bool ok = true;
    ok &= Expect("  \"LEVEL COMPLETE\" across the middle", CountPixels(p, 460, 580, 1460, 720, TitleGreen),
                 4000);
    // The panel dims the whole street: no bright sky is left.
    ok &= ExpectAtMost("  bright sky (dimmed by the panel)", CountPixels(p, 0, 900, 1400, 1080, Sky), 200);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: city_check DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    int checked = 0;
    for (auto [name, check] :
         {std::pair{"onfoot", &OnFoot}, {"driving", &Driving}, {"complete", &Complete}}) {
        const std::string path = dir + "/" + name + ".png";
        Picture picture;
        if (!picture.Load(path.c_str())) continue;
        if (picture.width != kWidth || picture.height != kHeight) {
            std::fprintf(stderr, "%s: expected %d x %d, got %d x %d\n", path.c_str(), kWidth, kHeight,
                         picture.width, picture.height);
            return 1;
        }
        ok &= check(picture);
        ++checked;
    }
    if (checked == 0) {
        std::fprintf(stderr, "%s: no picture to check\n", dir.c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
