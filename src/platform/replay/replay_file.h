#pragma once

#include "platform/replay/replay_recording.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform {

// The replay file: JSON lines, so a bug report's recording can be read and cut by hand.
//
//   {"gridlock-replay": 1, "source": "play", "scene": "Sandbox", "seed": 7, "screen": [1280, 720], ...}
//   {"frame": 1, "dt": 0.016, "input": [["down", 0, 640.0, 360.0]], "stick": [0.5, 0.0]}
//   ...
//   {"end": 1200, "check": {...}}
//
// A frame line holds only what it has: "before" (screen sizes, pauses and commands between frames, in
// order), "input" (the backend's events), and "stick" / "tilt" when they changed (null: none). The last
// line is written when the run ends; a crashed run's file simply stops after its last whole frame.
class ReplayFile {
  public:
    static constexpr const char* kMagic = "gridlock-replay";
    static constexpr int kVersion = 1;

    static nlohmann::json HeaderLine(const ReplayHeader& header);
    // `previous`: the frame before (stick and tilt are written when they change); nullptr for frame 1.
    static nlohmann::json FrameLine(int number, const ReplayFrame& frame, const ReplayFrame* previous);
    static nlohmann::json EndLine(int frames, const nlohmann::json& check);

    // Reads and checks the whole file before anything plays. False with `error` naming the file and, for a
    // bad frame, the frame and what is wrong with it; `out` is then left empty.
    static bool Load(const std::string& path, ReplayRecording& out, std::string& error);
};

}  // namespace platform
