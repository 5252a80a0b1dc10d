/*
 * Adds a clip to a stereo buffer from a fractional frame position that moves by `rate` per output
 * frame, and returns false once the voice has ended. Without a buffer only the position moves, so
 * playback takes as long unheard as heard.
 */
#include "platform/audio/audio_voice.h"

#include <cmath>

namespace platform {

bool AudioVoice::Render(float* out, size_t frames, float gain, double rate) {
    if (!clip || clip->frames() == 0) return false;
    const double length = static_cast<double>(clip->frames());
    if (!out) {
        position += rate * static_cast<double>(frames);
        if (position < length) return true;
        if (!loop) return false;
        position = std::fmod(position, length);
        return true;
    }
    const float g = gain * volume;
    const size_t last = clip->frames() - 1;
    for (size_t f = 0; f < frames; ++f) {
        if (position >= length) {
            if (!loop) return false;
            // Keeps the overshoot: position 100.5 in a clip of 100 frames goes on at 0.5.
            position = std::fmod(position, length);
        }
        const size_t i = static_cast<size_t>(position);
        // Looping clips interpolate across the seam into their start.
        const size_t j = i < last ? i + 1 : (loop ? 0 : last);
        // At position 10.25 the output is 0.75 of frame 10 plus 0.25 of frame 11.
        const float t = static_cast<float>(position - static_cast<double>(i));
        for (int c = 0; c < 2; ++c) {
            out[2 * f + c] += g * (clip->Sample(i, c) * (1 - t) + clip->Sample(j, c) * t);
        }
        position += rate;
    }
    return position < length || loop;
}

}  // namespace platform
