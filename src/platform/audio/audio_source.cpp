/*
 * Keeps one voice for the clip and a list of voices for one-shots. Enabling the source registers
 * it with the AudioMixer, which then calls Render for each block; Play and PlayOneShot only set up
 * voices, which sound from the next rendered block on. A voice holds its own shared pointer to the
 * clip, so assigning another `clip` does not change what is already playing. Finished voices are
 * dropped in Render, which is what ends isPlaying.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_mixer.h"
#include "platform/log/log.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <algorithm>

namespace platform {

void AudioSource::Describe(Fields& f) {
    Component::Describe(f);
    f("clip", clip);
    f("volume", volume);
    f("followsSoundLevel", followsSoundLevel);
    f("pitch", pitch);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("spatialBlend", spatialBlend);
    f("minDistance", minDistance);
    f("maxDistance", maxDistance);
    f.op("Play", &AudioSource::Play);
    f.op("Pause", &AudioSource::Pause);
    f.op("UnPause", &AudioSource::UnPause);
    f.op("Stop", &AudioSource::Stop);
    f.op("PlayOneShot", &AudioSource::PlayOneShotNamed);
}

void AudioSource::OnEnable() {
    engine().Service<AudioMixer>().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Drops the voices so that enabling the source again does not resume them.
    Stop();
    engine().Service<AudioMixer>().Remove(*this);
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    // One warning per source, whichever call caused it, so a call repeated each frame does not
    // flood the log.
    if (!warned_) {
        warned_ = true;
        Log::Warning("{}: AudioSource.{} on a disabled source or inactive object is not heard",
                     gameObject().Path(), what);
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    paused_ = false;
    // A fresh voice restarts a clip that is already playing, and ends it when `clip` is now empty.
    // One-shots are kept, and clearing the pause above lets them go on too.
    main_ = AudioVoice{};
    if (!clip) return;
    main_.clip = clip.shared();
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    PlayOneShot(oneShot.shared(), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    AudioVoice voice;
    voice.clip = std::move(oneShot);
    // Negative scales become silence; there is no upper limit, so a scale above 1 amplifies.
    voice.volume = std::max(0.0f, volumeScale);
    oneShots_.push_back(std::move(voice));
}

void AudioSource::PlayOneShotNamed(const std::string& clipName) {
    const std::string_view prefix = "clip:";
    const std::string name = clipName.starts_with(prefix) ? clipName.substr(prefix.size()) : clipName;
    std::vector<std::string> errors;
    auto loaded = AssetDatabase::Get().Load<AudioClip>(engine().config().contentDir, "clip", name, errors);
    if (!loaded) {
        for (const std::string& e : errors)
            Log::Error("{}: AudioSource.PlayOneShot: {}", gameObject().Path(), e);
        return;
    }
    PlayOneShot(std::move(loaded));
}

void AudioSource::Pause() {
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    main_ = AudioVoice{};
    oneShots_.clear();
    paused_ = false;
}

// The position counts clip frames, so 22050 reads as 0.5 seconds; at a pitch of 2 this time runs
// twice as fast as real time.
float AudioSource::time() const {
    return main_.clip ? static_cast<float>(main_.position / AudioClip::kSampleRate) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!main_.clip) return;
    // A time past the end lands exactly on the end: the next block then finishes the clip, or
    // wraps it to its start when it loops.
    main_.position = std::clamp(static_cast<double>(seconds) * AudioClip::kSampleRate, 0.0,
                                static_cast<double>(main_.clip->frames()));
}

void AudioSource::Render(float* out, size_t frames, float gain) {
    if (paused_) return;
    // A pitch of 0 holds the voices in place without ending them; negative values do the same, as
    // there is no backward playback.
    const double rate = std::clamp(pitch, 0.0f, 3.0f);
    // `loop` is read every block so the game may switch it while the clip plays.
    main_.loop = loop;
    if (main_.clip && !main_.Render(out, frames, gain, rate)) main_ = AudioVoice{};
    // Render also advances the voice, so it must run once per voice and block; erase_if calls its
    // predicate exactly once for each element.
    std::erase_if(oneShots_, [&](AudioVoice& v) { return !v.Render(out, frames, gain, rate); });
}

GRIDLOCK_REGISTER_COMPONENT(AudioSource)

}  // namespace platform
