#pragma once

#include "platform/input/input_tap.h"
#include "platform/replay/replay_recording.h"
#include "platform/scene/frame_observer.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace platform {

class Engine;

// Writes a run as it goes: the header when it starts, a line per frame, the end check when it stops. Each
// frame's line is flushed to the file before the next frame begins, so a run that crashes leaves every
// frame it finished readable (the file then has no end check).
//
// It hears the engine's frames and outside changes (FrameObserver) and what the input service reads
// (InputTap), so it records the same whether a window, a headless loop or a script drives the run.
class ReplayRecorder final : public FrameObserver, public InputTap {
  public:
    explicit ReplayRecorder(Engine& engine) : engine_(engine) {}
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Opens `path` (replacing what was there), writes the header and starts listening. False with `error`
    // when the file cannot be written.
    bool Start(const std::string& path, const ReplayHeader& header, std::string& error);
    // A scenario command that changes the game, about to run between two frames: a replay runs it at the
    // same point. What the command itself does to the engine (a pause, say) is not recorded again.
    void BeginCommand(const nlohmann::json& command);
    void EndCommand();
    // Writes the end line with the state the run ended in and closes the file.
    void Finish(const nlohmann::json& check);

    bool recording() const { return file_ != nullptr; }
    int framesWritten() const { return frames_; }

    void BeforeFrame(double realDt) override;
    void AfterFrame() override;
    void ScreenSizeChanged(int width, int height) override;
    void ApplicationPauseChanged(bool paused) override;
    void Sampled(std::span<const RawInputEvent> drained, std::optional<Vector2> stickOverride,
                 std::optional<float> tilt) override;

  private:
    void WriteLine(const nlohmann::json& line);
    void Stop();
    // Changes made inside a frame or by a recorded command are that frame's or command's own doing.
    bool betweenFrames() const { return !inFrame_ && commandDepth_ == 0; }

    Engine& engine_;
    std::FILE* file_ = nullptr;
    std::string path_;
    ReplayFrame current_;
    ReplayFrame previous_;
    int frames_ = 0;
    int commandDepth_ = 0;
    bool inFrame_ = false;
    bool failed_ = false;  // a write failed: reported once, the run goes on unrecorded
};

}  // namespace platform
