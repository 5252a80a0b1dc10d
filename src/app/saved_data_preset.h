#pragma once

#include <string>

namespace platform {
class PrefsStore;
}

namespace app {

// Writes the saved values of a JSON file ({"Level": 8, "MusicVolume": 0.5}: whole numbers as ints, others
// as floats) into the store before a scripted run starts, so that a scenario can begin where a player who
// already played would. A file that cannot be read, is not one JSON object or holds anything but numbers
// fills `error` (naming the file and the key) and writes nothing.
bool ApplySavedDataPreset(const std::string& path, platform::PrefsStore& store, std::string& error);

}  // namespace app
