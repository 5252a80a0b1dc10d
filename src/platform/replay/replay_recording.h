#pragma once

#include "platform/input/raw_input_event.h"
#include "platform/math/types.h"
#include "platform/prefs/prefs_table.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// How a recorded run began: everything besides its inputs that decides what the frames do.
struct ReplayHeader {
    std::string source =
        "play";  // "play" or "sim": which command recorded it (they set a run up differently)
    std::string scene;
    uint64_t seed = 1;
    int screenWidth = 1920;
    int screenHeight = 1080;
    int quality = -1;         // the level asked for on the command line, -1: none
    int64_t clockMicros = 0;  // the local clock at the start, microseconds since 1970
    std::string
        unsavedBanner;  // the data folder named by the can't-save banner shown at the start; empty: none
    std::vector<std::pair<std::string, PrefsValue>> prefs;  // the saved values the run started from
};

// Something done to the engine between two frames, in the order it happened.
struct ReplayAction {
    enum class Kind { ScreenSize, Pause, Command };
    Kind kind = Kind::Command;
    int width = 0, height = 0;  // ScreenSize
    bool paused = false;        // Pause
    nlohmann::json command;     // Command: a scenario command that changed the game (set, call, press...)
};

// One frame: what came before it, its real time and what the input backend gave it.
struct ReplayFrame {
    double dt = 0.02;
    std::vector<ReplayAction> before;
    std::vector<RawInputEvent> input;
    std::optional<Vector2> stick;  // the backend's thumbstick override this frame
    std::optional<float> tilt;     // the tilt sensor this frame; none without one
};

struct ReplayRecording {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    // The state at the end, as the recording run saw it; none when the run never reached its end (a crash,
    // a kill): the frames are all there is.
    std::optional<nlohmann::json> check;
};

}  // namespace platform
