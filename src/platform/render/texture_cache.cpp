/*
 * Turns CPU images into GL textures and keeps them between frames. Get uploads on a miss or when
 * version or size differ, and stamps the entry with the current frame; EndFrame advances that
 * count and drops stale entries. The calls, destructor included, need the GL context current.
 */
#include "platform/render/texture_cache.h"

#include "platform/render/gl_api.h"

#include <cstddef>

namespace platform {
namespace {

unsigned MakeTexture(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps: without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [image, entry] : entries_) glDeleteTextures(1, &entry.texture);
    if (white_) glDeleteTextures(1, &white_);
}

unsigned TextureCache::Get(const Image* image) {
    const bool usable = image && image->width > 0 && image->height > 0 &&
                        image->rgba.size() >= static_cast<size_t>(image->width) * image->height * 4;
    if (!usable) {
        if (!white_) {
            const uint8_t white[4] = {255, 255, 255, 255};
            white_ = MakeTexture(1, 1, white);
        }
        return white_;
    }
    // A new entry starts with texture 0, a name GL never generates, so it falls through to the
    // upload.
    Entry& e = entries_[image];
    e.lastUsed = frame_;
    if (e.texture && e.version == image->version && e.width == image->width && e.height == image->height) {
        return e.texture;
    }
    if (e.texture) glDeleteTextures(1, &e.texture);
    e.texture = MakeTexture(image->width, image->height, image->rgba.data());
    e.version = image->version;
    e.width = image->width;
    e.height = image->height;
    return e.texture;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used at frame 0 stays while the count is 120 and goes when it reaches 121.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
