/*
 * Holds the help text and answers help and version requests. AnswerHelpOrVersion scans the
 * arguments from left to right and stops at the first match, so "--version --help" prints only the
 * version. A true result means that the answer is already on stdout.
 */
#include "app/usage.h"

#include <cstdio>
#include <string_view>

namespace app {

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to this file.
const char* const kUsage =
    "gridlock: a third-person city action game\n"
    "\n"
    "  gridlock play [options]     the game in a window (starts on the splash scene)\n"
    "  gridlock sim [options]      the scripted, headless scenario runner\n"
    "  gridlock --help | --version\n"
    "\n"
    "play: [--windowed] [--size WxH] [--data-dir DIR] [--content DIR] [--scene NAME]\n"
    "      [--quality Low|Medium|High] [--headless --frames N [--screenshot FILE [--at-frame K]]]\n"
    "      (--quality holds for the run over the level saved in the settings, which is kept for later runs)\n"
    "sim:  [--scene NAME] --script FILE|- [--prefs FILE] [--preset FILE.json] [--seed N] [--content DIR]\n"
    "      [--screenshots DIR] [--quality Low|Medium|High]  (the graphics level of the screenshots)\n"
    "      [--data-dir DIR] [--nav-cache DIR]  (the folder of baked navigation meshes; by default the\n"
    "      data dir's navmesh folder, none without --data-dir)\n"
    "      [--interactive]  (with --script -: each line is answered as it arrives)\n"
    "      (a script's first line {\"scene\": \"Name\"} names its scene when --scene is not given)\n"
    "\n"
    "In play: left mouse button is a finger, W A S D the stick, Space jumps, R reloads, G throws a grenade,\n"
    "the middle button fires; Escape opens and closes the pause menu in a level and quits (saving) where\n"
    "there is none, as in the main menu.\n";

bool AnswerHelpOrVersion(int argc, char** argv) {
    // Counting starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The bare word counts only in first place, so "play --scene help" still names a scene,
        // while "--help" matches even where an option's value would stand.
        if (arg == "--help" || arg == "-h" || (i == 1 && arg == "help")) {
            std::fputs(kUsage, stdout);
            return true;
        }
        if (arg == "--version") {
            std::printf("gridlock %s\n", kVersion);
            return true;
        }
    }
    return false;
}

}  // namespace app
