#pragma once

#include <string>
#include <vector>

namespace platform {

// Writes 8-bit RGB rows (top row first) as a PNG. False with `error` naming the file when it cannot.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgb, int width, int height,
              std::string& error);

}  // namespace platform
