#pragma once

#include "platform/render/image.h"

#include <cstdint>
#include <unordered_map>

namespace platform {

// GPU copies of CPU images, uploaded again when an image's version changes. Entries not used for a while go,
// so images freed by their owners do not pin GPU memory (and a new image at an old address is re-uploaded
// because it is matched on its version too).
class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A texture for `image` (a 1x1 white one for nullptr or an empty image).
    unsigned Get(const Image* image);
    // Once per frame: forgets entries unused for kKeepFrames frames.
    void EndFrame();

  private:
    static constexpr uint64_t kKeepFrames = 120;
    struct Entry {
        unsigned texture = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    unsigned white_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace platform
