/*
 * Registers the listener with the engine's AudioMixer while it is enabled; disabling must remove
 * it, because the mixer keeps a plain pointer.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_mixer.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"

namespace platform {

void AudioListener::Describe(Fields& f) {
    Component::Describe(f);
}

void AudioListener::OnEnable() {
    engine().Service<AudioMixer>().Add(*this);
}

void AudioListener::OnDisable() {
    engine().Service<AudioMixer>().Remove(*this);
}

GRIDLOCK_REGISTER_COMPONENT(AudioListener)

}  // namespace platform
