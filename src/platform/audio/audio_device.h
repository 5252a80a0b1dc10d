#pragma once

#include <cstddef>
#include <memory>

namespace platform {

// Where the mixer's output goes: stereo float frames at AudioClip::kSampleRate.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // False for the silent device: the mixer then only advances playback and skips making samples.
    virtual bool wantsSamples() const = 0;
    virtual void Submit(const float* interleavedStereo, size_t frames) = 0;
};

// The SDL output device, or nullptr (with a log line) when there is none.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();

}  // namespace platform
