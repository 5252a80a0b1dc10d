// The only file that talks to SDL's audio.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/log/log.h"

#include <SDL.h>

#include <vector>

namespace platform {
namespace {

// Frames are queued as the game makes them; the queue is kept short so sounds start close to their cause.
constexpr double kCushionSeconds = 0.05;
constexpr double kMaxQueuedSeconds = 0.25;

class SdlAudioDevice final : public AudioDevice {
  public:
    explicit SdlAudioDevice(SDL_AudioDeviceID id) : id_(id) { SDL_PauseAudioDevice(id_, 0); }
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool wantsSamples() const override { return true; }

    void Submit(const float* stereo, size_t frames) override {
        constexpr size_t kBytesPerFrame = 2 * sizeof(float);
        const Uint32 queued = SDL_GetQueuedAudioSize(id_);
        if (queued == 0) {
            // Starting (or after a stall): a little silence in front keeps the next frames from stuttering.
            silence_.assign(static_cast<size_t>(kCushionSeconds * AudioClip::kSampleRate) * 2, 0.0f);
            SDL_QueueAudio(id_, silence_.data(), static_cast<Uint32>(silence_.size() * sizeof(float)));
        } else if (queued > kMaxQueuedSeconds * AudioClip::kSampleRate * kBytesPerFrame) {
            return;  // the game runs ahead of the sound card (no vsync): drop rather than lag
        }
        SDL_QueueAudio(id_, stereo, static_cast<Uint32>(frames * kBytesPerFrame));
    }

  private:
    SDL_AudioDeviceID id_;
    std::vector<float> silence_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no audio: {}", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Warning("no audio device: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioDevice>(id);
}

}  // namespace platform
