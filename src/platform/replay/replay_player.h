#pragma once

#include "platform/replay/replay_recording.h"

#include <functional>

namespace platform {

class Engine;
class ReplayInputBackend;

// Plays a recording's frames into an engine that was set up as the recorded one was (same scene, seed,
// saved values and screen): before each frame the outside changes and commands that came before it, then
// the frame with its recorded real time and input.
class ReplayPlayer {
  public:
    // Runs a recorded scenario command (the scenario runner, where the recording has any).
    using CommandRunner = std::function<void(const nlohmann::json& command)>;

    // Puts the replay's input backend into the engine's input service.
    ReplayPlayer(Engine& engine, const ReplayRecording& recording, CommandRunner commands);

    bool done() const { return next_ >= recording_.frames.size(); }
    int framesPlayed() const { return static_cast<int>(next_); }
    // The real time the next frame was recorded with (0 when done).
    double nextFrameTime() const { return done() ? 0 : recording_.frames[next_].dt; }
    // Plays the next frame; false when there is none.
    bool PlayFrame();

  private:
    Engine& engine_;
    const ReplayRecording& recording_;
    CommandRunner commands_;
    ReplayInputBackend* backend_ = nullptr;
    size_t next_ = 0;
};

}  // namespace platform
