#pragma once

#include <string>
#include <string_view>

namespace platform {

// True when `name` can only name a file below its content folder: no "..", no absolute path, no backslash,
// nothing empty between slashes. Slashes are allowed only where `allowFolders` (resource paths).
bool IsSafeContentName(std::string_view name, bool allowFolders);

// Reads a whole file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace platform
