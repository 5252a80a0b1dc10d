#pragma once

#include "platform/render/image.h"
#include "platform/scene/asset_ref.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Images named in content as "sprite:Name" are PNG files content/sprites/Name.png.
template <>
struct AssetTraits<Image> {
    static constexpr const char* kind = "sprite";
};

// Reads a PNG (or any format stb_image knows) into bottom-up RGBA rows. nullptr and a message naming the
// file when it cannot be read.
std::shared_ptr<const Image> LoadImageFile(const std::string& path, std::vector<std::string>& errors);

}  // namespace platform
