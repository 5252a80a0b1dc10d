#pragma once

#include "core/instance_slot.h"
#include "core/sound_properties.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/behaviour.h"

#include <map>
#include <string>
#include <vector>

namespace game {

// Plays short named sounds as one-shots on one player, so callers ask for "Bat Swing" or "Click" by name.
// Gameplay sounds are capped at maxSimultaneousSounds playing at once; UI sounds are not. Also owns the music
// player and writes the first-start volume defaults.
class SoundManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<SoundManager> instance{"SoundManager"};

    int maxSimultaneousSounds = 10;
    int currentSoundsPlaying = 0;
    platform::Ref<platform::AudioSource> mainSource;
    platform::Ref<platform::AudioSource> musicSource;
    std::vector<SoundProperties> gameplaySoundsList;
    std::vector<SoundProperties> uiSoundsList;

    void PlayGameplaySound(const std::string& name);
    void PlayUISound(const std::string& name);
    void PauseMusic(bool value);

    bool mapsBuilt() const { return mapsBuilt_; }
    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    // Counts one gameplay sound for its clip's length in game time.
    platform::Sequence CountWhilePlaying(double seconds);

    std::map<std::string, platform::AssetRef<platform::AudioClip>> gameplaySounds;
    std::map<std::string, platform::AssetRef<platform::AudioClip>> uiSounds;
    bool mapsBuilt_ = false;
};

}  // namespace game
