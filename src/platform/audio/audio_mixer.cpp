/*
 * At the end of a frame, converts the elapsed time to a number of stereo frames, has each
 * registered source add its sound to one shared buffer, and submits the clamped sum to the device.
 * When the device wants no samples, the sources get a null buffer and only advance. Sources and
 * listeners are held as plain pointers, so they must be removed before they are destroyed.
 */
#include "platform/audio/audio_mixer.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A long stall (a debugger, a slow load) plays at most this much at once.
constexpr double kMaxBlockSeconds = 0.25;

}  // namespace

AudioMixer::AudioMixer(Engine&) : device_(std::make_unique<SilentAudioDevice>()) {}

AudioMixer::~AudioMixer() = default;

bool AudioMixer::OpenOutputDevice() {
    std::unique_ptr<AudioDevice> device = OpenSdlAudioDevice();
    if (!device) return false;
    device_ = std::move(device);
    return true;
}

void AudioMixer::UseDevice(std::unique_ptr<AudioDevice> device) {
    // Null brings back the silent device, so `device_` can be used without a null test.
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

void AudioMixer::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetSoundLevel(float level) {
    // std::clamp lets NaN through, so a level that is not finite is replaced by full volume first.
    soundLevel_ = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 1.0f;
}

void AudioMixer::Add(AudioSource& source) {
    // A source listed twice would be rendered twice in a block and play at double speed.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioMixer::Remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioMixer::Add(AudioListener& listener) {
    listeners_.push_back(&listener);
}

void AudioMixer::Remove(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

const AudioListener* AudioMixer::listener() const {
    // The earliest one still registered wins; when it is removed, the next takes over.
    return listeners_.empty() ? nullptr : listeners_.front();
}

void AudioMixer::RunPhase(FramePhase phase, double dt) {
    if (phase == FramePhase::EndOfFrame) Mix(dt);
}

float AudioMixer::GainOf(const AudioSource& source) const {
    float gain = masterVolume_ * std::clamp(source.volume, 0.0f, 1.0f);
    if (source.followsSoundLevel) gain *= soundLevel_;
    const AudioListener* heard = listener();
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (heard && blend > 0) {
        const float d = glm::length(source.transform().position() - heard->transform().position());
        // The lower bound avoids a division by zero when both distances are equal.
        const float range = std::max(1e-3f, source.maxDistance - source.minDistance);
        const float falloff = std::clamp(1.0f - (d - source.minDistance) / range, 0.0f, 1.0f);
        // With distances 1 and 50, a source 25.5 away has a falloff of 0.5; a blend of 0.5 then
        // scales the gain by 0.75.
        gain *= 1.0f + (falloff - 1.0f) * blend;
    }
    return gain;
}

void AudioMixer::Mix(double seconds) {
    // `mixing_` turns away a nested call, which would otherwise refill `buffer_` and advance the
    // sources in the middle of a block.
    if (mixing_ || seconds <= 0) return;
    mixing_ = true;
    // A block of 1/144 second is 306.25 frames: 306 are rendered and 0.25 is carried, so about
    // every fourth block has 307 and playback does not drift.
    const double exact = std::min(seconds, kMaxBlockSeconds) * AudioClip::kSampleRate + carry_;
    const size_t frames = static_cast<size_t>(exact);
    carry_ = exact - static_cast<double>(frames);
    const bool render = device_->wantsSamples();
    float* out = nullptr;
    if (render) {
        buffer_.assign(frames * 2, 0.0f);
        out = buffer_.data();
    }
    // Sources only change here by finishing; none is added or removed while mixing.
    for (AudioSource* source : sources_) source->Render(out, frames, render ? GainOf(*source) : 1.0f);
    if (render) {
        for (float& s : buffer_) s = std::clamp(s, -1.0f, 1.0f);
        device_->Submit(buffer_.data(), frames);
    }
    mixing_ = false;
}

}  // namespace platform
