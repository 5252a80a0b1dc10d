/*
 * Builds a clip that holds whole frames only, in one or two channels.
 */
#include "platform/audio/audio_clip.h"

namespace platform {

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int channels, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels == 2 ? 2 : 1;
    clip->samples = std::move(samples);
    // `channels` must be set before this, as frames() divides by it: five stereo samples make two
    // frames, so four are kept.
    clip->samples.resize(clip->frames() * static_cast<size_t>(clip->channels));  // drop a half frame
    return clip;
}

}  // namespace platform
