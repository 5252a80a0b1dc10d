#pragma once

#include "platform/audio/audio_device.h"

#include <cstddef>

namespace platform {

// Plays nothing; playback still advances in real time (tests, `gridlock sim`, headless, no sound card).
class SilentAudioDevice final : public AudioDevice {
  public:
    bool wantsSamples() const override { return false; }
    void Submit(const float*, size_t) override {}
};

}  // namespace platform
