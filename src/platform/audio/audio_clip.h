#pragma once

#include "platform/scene/asset_ref.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A sound in memory: float samples in -1..1 at the mixer's rate (files at other rates are resampled on load),
// interleaved when stereo. Immutable once made; sources share it.
struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // frames() * channels values

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double length() const { return static_cast<double>(frames()) / kSampleRate; }  // seconds
    // The sample of `channel` at `frame` (a mono clip answers the same for both channels).
    float Sample(size_t frame, int channel) const {
        return samples[frame * static_cast<size_t>(channels) +
                       (channels == 2 ? static_cast<size_t>(channel) : 0)];
    }

    static std::shared_ptr<const AudioClip> Make(std::string name, int channels, std::vector<float> samples);
};

template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kind = "clip";
};

}  // namespace platform
