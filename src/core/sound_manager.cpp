#include "core/sound_manager.h"

#include "core/pref_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

using platform::Prefs;

void SoundManager::Awake() {
    // The first manager stays while it exists; one in a later scene takes the slot once the first is gone.
    instance.WriteIfEmpty(this);
    // The first start's defaults fill in what is missing; a level already stored (set in a scene that has no
    // sound manager, or carried over from an older save without the marker) is the player's and stays.
    if (!Prefs::HasKey(pref_keys::kFirstTime)) {
        for (const char* key : {pref_keys::kSoundVolume, pref_keys::kMusicVolume}) {
            if (!Prefs::HasKey(key)) Prefs::SetFloat(key, pref_keys::kDefaultVolume);
        }
        Prefs::SetInt(pref_keys::kFirstTime, 1);
    }
}

void SoundManager::Start() {
    // In list order; a repeated name keeps its first clip.
    for (const SoundProperties& s : gameplaySoundsList) gameplaySounds.emplace(s.name, s.sound);
    for (const SoundProperties& s : uiSoundsList) uiSounds.emplace(s.name, s.sound);
    mapsBuilt_ = true;
}

void SoundManager::PlayGameplaySound(const std::string& name) {
    auto it = gameplaySounds.find(name);
    if (it == gameplaySounds.end() || currentSoundsPlaying >= maxSimultaneousSounds) return;
    if (!it->second) return;
    if (platform::AudioSource* source = mainSource.get()) source->PlayOneShot(it->second);
    StartSequence(CountWhilePlaying(it->second->length()));
}

platform::Sequence SoundManager::CountWhilePlaying(double seconds) {
    ++currentSoundsPlaying;
    co_await platform::WaitSeconds(seconds);
    --currentSoundsPlaying;
}

void SoundManager::PlayUISound(const std::string& name) {
    auto it = uiSounds.find(name);
    if (it == uiSounds.end() || !it->second) return;
    if (platform::AudioSource* source = mainSource.get()) source->PlayOneShot(it->second);
}

void SoundManager::PauseMusic(bool value) {
    platform::AudioSource* main = mainSource.get();
    platform::AudioSource* music = musicSource.get();
    if (value) {
        if (main) main->Pause();
        if (music) music->Pause();
        return;
    }
    if (main) main->UnPause();
    if (music) music->UnPause();
    const bool bothPlaying = main && music && main->isPlaying() && music->isPlaying();
    if (!bothPlaying) {
        if (main) main->Play();
        if (music) music->Play();
    }
}

void SoundManager::Describe(platform::Fields& f) {
    f("maxSimultaneousSounds", maxSimultaneousSounds);
    f("currentSoundsPlaying", currentSoundsPlaying);
    f("mainSource", mainSource);
    f("musicSource", musicSource);
    f("gameplaySoundsList", gameplaySoundsList);
    f("uiSoundsList", uiSoundsList);
    f.op("PlayGameplaySound", &SoundManager::PlayGameplaySound);
    f.op("PlayUISound", &SoundManager::PlayUISound);
    f.op("PauseMusic", &SoundManager::PauseMusic);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::SoundManager)
