#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// CPU-side RGBA8 pixels (row 0 at the bottom). The renderer uploads them and uploads again when `version`
// changes, so whoever edits the pixels bumps it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 0;
};

}  // namespace platform
