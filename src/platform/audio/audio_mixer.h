#pragma once

#include "platform/audio/audio_device.h"
#include "platform/scene/engine_service.h"

#include <memory>
#include <vector>

namespace platform {

class AudioListener;
class AudioSource;
class Engine;

// Mixes every playing source into the output device at the end of each frame, by the frame's real time.
// Starts on the silent device: the game opens the sound card with OpenOutputDevice when it has a window;
// tests, `gridlock sim` and headless runs never do.
class AudioMixer : public EngineService {
  public:
    explicit AudioMixer(Engine&);
    ~AudioMixer() override;

    // Opens the system's output; false (staying silent) when there is none.
    bool OpenOutputDevice();
    void UseDevice(std::unique_ptr<AudioDevice> device);
    bool silent() const { return !device_->wantsSamples(); }

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // The player's sound setting, 0..1: scales every source that follows it (AudioSource::followsSoundLevel),
    // so shots, engines and voices made anywhere in a scene are as loud as the player chose.
    float soundLevel() const { return soundLevel_; }
    void SetSoundLevel(float level);

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    const AudioListener* listener() const;

    void RunPhase(FramePhase phase, double dt) override;
    // Plays `seconds` of every source (the frame does this; tests with their own device may too).
    void Mix(double seconds);

  private:
    float GainOf(const AudioSource& source) const;

    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<float> buffer_;
    double carry_ = 0;  // fractions of a frame left from earlier blocks
    float masterVolume_ = 1;
    float soundLevel_ = 1;
    bool mixing_ = false;
};

}  // namespace platform
