#pragma once

#include <string>

namespace app {

// `gridlock play [--windowed] [--size WxH] [--data-dir DIR] [--content DIR] [--scene NAME]
//                [--quality Low|Medium|High] [--headless --frames N [--screenshot FILE [--at-frame K]]]
//                [--record FILE]`
// `gridlock play --replay FILE [--windowed] [--size WxH] [--headless] [--data-dir DIR] [--content DIR]`
struct PlayOptions {
    bool windowed = false;
    int width = 1280;  // pixels: the window, or the offscreen picture in headless runs
    int height = 720;
    bool sizeGiven = false;
    std::string dataDir;     // empty: $XDG_DATA_HOME/gridlock, else ~/.local/share/gridlock (data_dir.h)
    std::string contentDir;  // empty: the content directory the game was built with
    std::string scene = "Tarnix_SplashScreen";
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    int atFrame = 0;     // 0: the last frame
    int quality = -1;    // 0..2 ("Low", "Medium", "High"); -1: the game's own choice
    std::string record;  // a replay file to write as the run goes; empty: none
    std::string replay;  // a replay file to play instead of live input; empty: none
};

// False with `error` saying which argument is wrong.
bool ParsePlayOptions(int argc, char** argv, PlayOptions& options, std::string& error);
extern const char* const kPlayUsage;

}  // namespace app
