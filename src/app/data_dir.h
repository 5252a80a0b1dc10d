#pragma once

#include <string>

namespace app {

// The user data folder: --data-dir, else $XDG_DATA_HOME/gridlock, else ~/.local/share/gridlock. Made if
// missing; empty (with a message on stderr) when it cannot be made.
std::string ResolveDataDir(const std::string& fromCommandLine);

}  // namespace app
