#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/fields.h"

#include <string>

namespace game {

// One authored named sound: the name the game asks for (compared exactly) and its clip.
struct SoundProperties {
    std::string name;
    platform::AssetRef<platform::AudioClip> sound;

    void Describe(platform::Fields& f) {
        f("name", name);
        f("sound", sound);
    }
};

}  // namespace game
