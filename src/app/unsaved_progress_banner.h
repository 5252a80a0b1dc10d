#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace app {

// True when a file can be made (and removed) in `dir`: the saved progress can be kept there.
bool CanWriteInto(const std::string& dir);

// Says once, in the log and on screen, that the data folder cannot be written, so nothing the player does is
// kept: a small strip at the top of the screen that stays through scene changes for a few seconds.
void ShowUnsavedProgressBanner(platform::Engine& engine, const std::string& dir);

}  // namespace app
