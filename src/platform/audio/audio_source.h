#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voice.h"
#include "platform/scene/component.h"

#include <vector>

namespace platform {

// Plays a clip on its object, and any number of one-shots over it. Playback follows real time (a game paused
// with a time scale of 0 still hears its sounds end), so isPlaying and clip lengths read the same on the
// silent device as on a sound card.
//
// Pause holds the clip and every one-shot where they are (one-shots asked for while paused wait with them);
// Stop ends all of them. Disabling the source or deactivating its object stops it; enabling it again plays
// the clip when playOnAwake is set.
class AudioSource : public Component {
  public:
    AssetRef<AudioClip> clip;
    float volume = 1;  // 0..1
    // Scaled by the mixer's sound level (the player's sound setting), as every game sound is; false for a
    // source whose volume the settings set themselves (the music, the menu's own players).
    bool followsSoundLevel = true;
    float pitch = 1;  // playback rate, 0..3
    bool loop = false;
    bool playOnAwake = true;
    // 0: heard the same everywhere; 1: fades linearly from minDistance to silence at maxDistance from the
    // AudioListener (metres).
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 50;

    void Describe(Fields& f) override;

    void Play();
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    // The clip asset by name ("Explosion" or "clip:Explosion"), for bindings that name the sound
    // ("PlayOneShot" with a string). A clip that cannot be loaded is logged with the loader's message and not
    // played.
    void PlayOneShotNamed(const std::string& clipName);
    void Pause();
    void UnPause();
    void Stop();

    // Something is sounding (the clip or a one-shot) and the source is not paused.
    bool isPlaying() const { return !paused_ && (main_.clip || !oneShots_.empty()); }
    bool isPaused() const { return paused_; }
    // Seconds into the clip (0 when it is not playing).
    float time() const;
    void SetTime(float seconds);
    size_t oneShotCount() const { return oneShots_.size(); }

    // The mixer calls this once per mixed block with the gain from the listener and master volume.
    void Render(float* out, size_t frames, float gain);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool CanPlay(const char* what);

    AudioVoice main_;
    std::vector<AudioVoice> oneShots_;
    bool paused_ = false;
    bool warned_ = false;
};

}  // namespace platform
