// Reads the pictures tests/window/<scene>_stick.jsonl takes (1920 x 1080) after a finger drags the on-screen
// stick forward: the stick's handle followed the finger, and the view moved with the player walking. With a
// "dead" picture as well, the player lies on the ground and nothing it held is left in the air above it.
#include "picture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using window_check::CountPixels;
using window_check::Expect;
using window_check::Picture;
using window_check::Rgb;

int Luminance(Rgb c) {
    return (c.r + c.g + c.b) / 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: stick_check DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    Picture standing, walked;
    if (!window_check::LoadShot(dir, "standing", standing) || !window_check::LoadShot(dir, "walked", walked))
        return 1;
    bool ok = true;

    // The handle (near white) sits on the stick's centre (260, 260) at rest and 150 px up under the finger.
    const auto handle = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    ok = Expect("handle at the stick's centre before", CountPixels(standing, 230, 230, 290, 290, handle),
                3000) &&
         ok;
    ok = Expect("handle under the finger after the drag", CountPixels(walked, 230, 380, 290, 440, handle),
                3000) &&
         ok;
    ok =
        Expect("no handle left at the centre", CountPixels(walked, 230, 200, 290, 300, handle), 0, 600) && ok;

    // The camera follows the player: walking shifts the world in view (the controls stay put). A street of
    // flat grey road changes less than a yard, and people walking by change far less than either.
    int changed = 0;
    for (int y = 150; y < 900; ++y)
        for (int x = 450; x < 1400; ++x)
            if (std::abs(Luminance(standing.At(x, y)) - Luminance(walked.At(x, y))) > 20) ++changed;
    ok = Expect("view moved with the walking player", changed, 950 * 750 / 40) && ok;

    if (std::filesystem::exists(dir + "/dead.png")) {
        Picture alive, dead;
        if (!window_check::LoadShot(dir, "alive", alive) || !window_check::LoadShot(dir, "dead", dead))
            return 1;
        // The player's clothes (blue) and the gun (near black), in the band from its hips to its head while
        // standing in the middle of the view.
        const auto playerOrGun = [](Rgb c) {
            const bool clothes =
                c.b > 60 && c.b > 2 * c.g && c.b > 2 * c.r;  // the sky is bluish, not this blue
            const bool gun = c.r < 30 && c.g < 30 && c.b < 30;
            return clothes || gun;
        };
        ok = Expect("the standing player fills the band",
                    CountPixels(alive, 640, 230, 1080, 700, playerOrGun), 8000) &&
             ok;
        ok = Expect("nothing of the dead player floats there",
                    CountPixels(dead, 640, 230, 1080, 700, playerOrGun), 0, 40) &&
             ok;
        ok = Expect("the dead player lies below it", CountPixels(dead, 500, 0, 1200, 230, playerOrGun),
                    6000) &&
             ok;
    }
    if (ok)
        std::printf("stick pictures: the stick took the finger, the player walked%s\n",
                    std::filesystem::exists(dir + "/dead.png") ? ", and died with its gun" : "");
    return ok ? 0 : 1;
}
