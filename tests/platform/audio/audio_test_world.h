#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

#include <memory>
#include <vector>

namespace platform::audio_test {

// A clip of one constant level, so a mix of several reads as a plain sum.
inline std::shared_ptr<const AudioClip> Level(float level, double seconds, int channels = 1) {
    const size_t frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
    return AudioClip::Make("Level", channels, std::vector<float>(frames * channels, level));
}

// Keeps what the mixer sends out, as if it were a sound card.
class CaptureDevice final : public AudioDevice {
  public:
    explicit CaptureDevice(std::vector<float>& out) : out_(out) {}
    bool wantsSamples() const override { return true; }
    void Submit(const float* stereo, size_t frames) override { out_.assign(stereo, stereo + 2 * frames); }

  private:
    std::vector<float>& out_;
};

}  // namespace platform::audio_test
