#pragma once
// A screenshot read for the window tests' checkers: RGB pixels addressed from the bottom-left, like every
// screen position in the game. Include in exactly one file per checker (it holds the image reader).

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstddef>

namespace window_check {

struct Rgb {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() { stbi_image_free(pixels); }

    // False when the file is not a picture.
    bool Load(const char* path) {
        int channels = 0;
        pixels = stbi_load(path, &width, &height, &channels, 3);
        return pixels != nullptr;
    }
    Rgb At(int x, int y) const {
        const unsigned char* px = pixels + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {px[0], px[1], px[2]};
    }
};

}  // namespace window_check
