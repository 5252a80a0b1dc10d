// Reads the pictures tests/window/main_menu.jsonl takes in "Main Menu" at any screen size and checks that
// each panel is drawn where a player looks for it: the home panel's title and buttons, the character panel's
// model on its turntable with its stat bars and the play or buy button, the settings panel's card and
// selection marks, the loading bar. Places are fractions of the picture, since the menu keeps its layout
// from a 1280 x 720 screen up to a wide phone.
#include "picture.h"

#include <cstdio>
#include <string>

namespace {

using window_check::Expect;
using window_check::Nothing;
using window_check::Picture;
using window_check::Rgb;

bool Orange(Rgb c) {
    return c.r > 200 && c.g > 110 && c.g < 190 && c.b < 80;
}
bool Green(Rgb c) {
    return c.g > 140 && c.r < 110 && c.b < 120;
}
bool Purple(Rgb c) {
    return c.b > 160 && c.r > 100 && c.g < 120;
}
bool White(Rgb c) {
    return c.r > 220 && c.g > 220 && c.b > 220;
}
// The settings panels' grey-blue row labels.
bool Dim(Rgb c) {
    return c.r > 150 && c.r < 215 && c.b > 180 && c.b > c.r + 15;
}
// The broad character's olive jacket.
bool Olive(Rgb c) {
    return c.r > 25 && c.g > 25 && c.b < c.r * 0.75 && c.g >= c.r * 0.9;
}
bool Gold(Rgb c) {
    return c.r > 220 && c.g > 170 && c.b < 110;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: menu_check DIR (the pictures of main_menu.jsonl)\n");
        return 2;
    }
    const std::string dir = argv[1];
    constexpr int kShots = 12;
    const char* names[kShots] = {"home",           "characters",    "characters_locked", "settings",
                                 "settings_audio", "loading",       "gameplay",          "not_enough",
                                 "privacy",        "settings_look", "settings_access",   "settings_display"};
    Picture shots[kShots];
    for (int i = 0; i < kShots; ++i) {
        if (!window_check::LoadShot(dir, names[i], shots[i], 0)) return 1;
    }
    const Picture &home = shots[0], &characters = shots[1], &locked = shots[2], &settings = shots[3],
                  &audio = shots[4], &loading = shots[5], &gameplay = shots[6], &notEnough = shots[7],
                  &privacy = shots[8], &look = shots[9], &access = shots[10], &display = shots[11];
    // The canvas keeps the screen's height as 720 units; x fractions are of a 1280-unit wide layout only on a
    // 16:9 screen, so boxes near the left and right edges are given generously.
    bool ok = true;
    ok = Expect(home, "home: orange title, top left", 0.02, 0.78, 0.3, 0.92, 0.08, Orange) && ok;
    ok = Expect(home, "home: orange play button", 0.02, 0.55, 0.3, 0.65, 0.3, Orange) && ok;
    ok = Expect(home, "home: gold coins, top right", 0.8, 0.88, 1.0, 0.98, 0.01, Gold) && ok;
    ok = Expect(home, "home: the chosen character beside the buttons", 0.42, 0.2, 0.6, 0.8, 0.01,
                [](Rgb c) { return c.b > 90 && c.b > 2 * c.r; }) &&
         ok;

    ok = Expect(characters, "characters: the blue model in the middle", 0.38, 0.2, 0.62, 0.8, 0.01,
                [](Rgb c) { return c.b > 90 && c.b > 2 * c.r; }) &&
         ok;
    ok = Expect(characters, "characters: orange stat bars, right", 0.7, 0.55, 1.0, 0.85, 0.01, Orange) && ok;
    ok = Expect(characters, "characters: green play button, right", 0.7, 0.1, 1.0, 0.25, 0.05, Green) && ok;
    ok = Expect(characters, "characters: selected slot frame, left", 0.0, 0.65, 0.3, 0.88, 0.005, Orange) &&
         ok;
    ok = Nothing(characters, "characters: no buy button for an owned one", 0.7, 0.1, 1.0, 0.25, Orange) && ok;

    ok = Expect(locked, "locked: orange buy button, right", 0.7, 0.1, 1.0, 0.25, 0.05, Orange) && ok;
    ok = Expect(locked, "locked: watch-ad button above it", 0.7, 0.22, 1.0, 0.32, 0.05, Purple) && ok;
    ok = Expect(locked, "locked: olive model in the middle", 0.38, 0.2, 0.62, 0.8, 0.01,
                [](Rgb c) { return c.r > 40 && c.g > 40 && c.b < c.r * 0.75 && c.g >= c.r * 0.9; }) &&
         ok;

    ok = Expect(notEnough, "too dear: the red not-enough-coins notice", 0.7, 0.33, 1.0, 0.38, 0.2,
                [](Rgb c) { return c.r > 150 && c.g < 70 && c.b < 70; }) &&
         ok;
    ok = Nothing(locked, "affordable: no notice", 0.7, 0.33, 1.0, 0.38,
                 [](Rgb c) { return c.r > 150 && c.g < 70 && c.b < 70; }) &&
         ok;
    ok = Expect(settings, "settings: orange tab and marks", 0.25, 0.3, 0.75, 0.85, 0.005, Orange) && ok;
    ok = Expect(settings, "settings: white texts", 0.25, 0.3, 0.75, 0.85, 0.002, White) && ok;
    ok = Expect(settings, "settings: the privacy settings button", 0.35, 0.17, 0.65, 0.24, 0.5,
                [](Rgb c) { return c.r > 35 && c.r < 70 && c.b > 60 && c.b < 100; }) &&
         ok;
    // The services' dialog over the dimmed settings: its light card in the middle, the green on-mark of the
    // consent switch (consent is on until switched off) and the green Save button.
    ok = Expect(privacy, "privacy: the dialog's card in the middle", 0.25, 0.3, 0.75, 0.7, 0.5, White) && ok;
    ok = Expect(privacy, "privacy: the switch's green on-mark", 0.722, 0.415, 0.745, 0.455, 0.5, Green) && ok;
    ok = Expect(privacy, "privacy: the green save button", 0.4, 0.22, 0.6, 0.29, 0.5, Green) && ok;
    ok = Nothing(privacy, "privacy: the settings title dimmed behind it", 0.4, 0.88, 0.6, 0.96, White) && ok;
    ok = Expect(audio, "audio: orange slider fill", 0.25, 0.3, 0.75, 0.75, 0.01, Orange) && ok;
    ok = Expect(look, "look: orange tab, third of five", 0.47, 0.72, 0.53, 0.82, 0.2, Orange) && ok;
    ok = Nothing(look, "look: no orange tab on the left", 0.25, 0.72, 0.44, 0.82, Orange) && ok;
    ok = Expect(look, "look: four captioned buttons, right", 0.6, 0.2, 0.75, 0.7, 0.005, White) && ok;
    ok = Expect(look, "look: four row labels, left", 0.25, 0.2, 0.55, 0.7, 0.005, Dim) && ok;
    ok = Expect(access, "access: orange tab, fourth of five", 0.56, 0.72, 0.605, 0.82, 0.2, Orange) && ok;
    ok = Nothing(access, "access: no orange tab left of it", 0.25, 0.72, 0.54, 0.82, Orange) && ok;
    ok = Expect(access, "access: five captioned buttons, right", 0.6, 0.15, 0.75, 0.7, 0.005, White) && ok;
    ok = Expect(access, "access: five row labels, left", 0.25, 0.15, 0.55, 0.7, 0.005, Dim) && ok;
    ok = Expect(display, "display: orange tab, the last", 0.65, 0.72, 0.685, 0.82, 0.2, Orange) && ok;
    ok = Nothing(display, "display: no orange tab left of it", 0.25, 0.72, 0.615, 0.82, Orange) && ok;
    ok = Expect(display, "display: four captioned buttons, right", 0.55, 0.3, 0.68, 0.7, 0.005, White) && ok;
    ok = Expect(display, "display: four row labels, left", 0.3, 0.3, 0.5, 0.7, 0.005, Dim) && ok;
    ok = Expect(loading, "loading: orange bar filling", 0.2, 0.38, 0.8, 0.45, 0.1, Orange) && ok;
    // Bought in the menu (the olive, broad one), played in "Gameplay", seen from behind over the shoulder.
    // The body stands left of the middle, below the horizon (the sky above it is blue too).
    ok = Expect(gameplay, "gameplay: the bought character in play", 0.3, 0.1, 0.55, 0.45, 0.01, Olive) && ok;
    // (ROOK's royal blue, not the sky-blue of the level's marker ahead.)
    ok = Nothing(gameplay, "gameplay: not the first character's blue", 0.3, 0.1, 0.55, 0.45,
                 [](Rgb c) { return c.b > 90 && c.b > 2 * c.r && c.g < 0.6 * c.b; }) &&
         ok;
    if (ok) std::printf("menu pictures: every panel drawn where expected\n");
    return ok ? 0 : 1;
}
