#pragma once

#include "platform/input/input_backend.h"
#include "platform/replay/replay_recording.h"

namespace platform {

// Gives the input service, frame by frame, exactly what the recorded run's backend gave it. Live input
// (the window's mouse and keys) plays no part while it is in use.
class ReplayInputBackend final : public InputBackend {
  public:
    // The frame whose input the next sampling reads; nullptr: nothing.
    void SetFrame(const ReplayFrame* frame) {
        frame_ = frame;
        drained_ = false;
    }

    void Drain(std::vector<RawInputEvent>& out) override {
        if (!frame_ || drained_) return;
        out.insert(out.end(), frame_->input.begin(), frame_->input.end());
        drained_ = true;
    }
    std::optional<Vector2> stickOverride() const override { return frame_ ? frame_->stick : std::nullopt; }
    std::optional<float> tilt() const override { return frame_ ? frame_->tilt : std::nullopt; }

  private:
    const ReplayFrame* frame_ = nullptr;
    bool drained_ = false;
};

}  // namespace platform
