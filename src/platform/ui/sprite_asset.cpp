/*
 * Decodes PNG files into images and registers the loader for the "sprite" asset kind. This source
 * file also compiles the stb_image implementation, privately and with PNG support only. A failure
 * adds a message to the caller's list and yields a null pointer.
 */
#include "platform/ui/sprite_asset.h"

#include "platform/scene/asset_database.h"

// Static: the renderer may carry its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace platform {

std::shared_ptr<const Image> LoadImageFile(const std::string& path, std::vector<std::string>& errors) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image expand each file to RGBA, whatever channel count it reports in
    // `channels`.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        errors.push_back(path + ": cannot read the image (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->rgba.resize(static_cast<size_t>(width) * height * 4);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Files store the top row first, so rows are copied in reverse: with height 3, file row 0
        // lands in image row 2.
        std::memcpy(&image->rgba[static_cast<size_t>(height - 1 - y) * row], pixels + y * row, row);
    }
    stbi_image_free(pixels);
    image->version = 1;
    return image;
}

namespace {

std::shared_ptr<const void> LoadSpriteAsset(const std::string& contentDir, const std::string& name,
                                            std::vector<std::string>& errors) {
    // The result converts to shared_ptr<const void>, which still destroys it as an Image; null
    // passes through.
    return LoadImageFile(contentDir + "/sprites/" + name + ".png", errors);
}

}  // namespace

GRIDLOCK_REGISTER_ASSET_KIND("sprite", &LoadSpriteAsset)

}  // namespace platform
