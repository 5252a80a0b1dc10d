// The "clip" asset kind: content/sounds/<Name>.wav, or the generated sound of that name.
#include "platform/audio/audio_clip.h"
#include "platform/audio/generated_sounds.h"
#include "platform/audio/wav_file.h"
#include "platform/scene/asset_database.h"

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::shared_ptr<const void> LoadClipAsset(const std::string& contentDir, const std::string& name,
                                          std::vector<std::string>& errors) {
    const std::string path = contentDir + "/sounds/" + name + ".wav";
    std::error_code ec;  // a name too long for the file system is simply not there
    if (std::filesystem::exists(path, ec)) return ReadWavFile(path, errors);
    if (auto generated = MakeGeneratedSound(name)) return generated;
    errors.push_back(path + ": no such sound file, and no generated sound is called \"" + name + "\"");
    return nullptr;
}

}  // namespace

GRIDLOCK_REGISTER_ASSET_KIND("clip", &LoadClipAsset)

}  // namespace platform
