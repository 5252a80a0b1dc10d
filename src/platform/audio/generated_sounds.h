#pragma once

#include "platform/audio/audio_clip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game's sounds made in code, so the game is heard without recorded assets: "Shot", "Bat Swing",
// "Bat Hit", "Grenade Pin", "Explosion", "Car Hit", "Click" and a looping "Music". The same name always
// gives the same samples. The "clip" asset kind falls back to these when content/sounds/<Name>.wav is absent,
// so content may say "clip:Explosion" either way.
std::vector<std::string> GeneratedSoundNames();
// nullptr for a name that is not one of them.
std::shared_ptr<const AudioClip> MakeGeneratedSound(std::string_view name);
// Writes every generated sound as <dir>/<Name>.wav (16-bit), to fill content/sounds/.
bool WriteGeneratedSounds(const std::string& dir, std::vector<std::string>& errors);

}  // namespace platform
