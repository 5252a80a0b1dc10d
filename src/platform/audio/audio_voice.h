#pragma once

#include "platform/audio/audio_clip.h"

#include <cstddef>
#include <memory>

namespace platform {

// One clip playing: the source's main clip or one of its one-shots.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // frames into the clip
    float volume = 1;
    bool loop = false;

    // Adds `frames` output frames times `gain` into `out` (stereo; nullptr: only advance) at `rate` clip
    // frames per output frame. False once a one-shot clip has ended.
    bool Render(float* out, size_t frames, float gain, double rate);
};

}  // namespace platform
