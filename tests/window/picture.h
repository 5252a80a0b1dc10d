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
#include <cstdio>
#include <string>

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

// Pixels of `p` in the box [x0, x1) x [y0, y1), counted from the bottom left, for which `test` holds.
template <class Test>
int CountPixels(const Picture& p, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(p.At(x, y))) ++n;
    return n;
}

// One line of a checker's report: `found` pixels against least .. most. True when they are within.
inline bool Expect(const char* what, int found, int least, int most = 1 << 30) {
    const bool ok = found >= least && found <= most;
    if (most == 1 << 30)
        std::printf("%-46s %7d pixels (at least %d)  %s\n", what, found, least, ok ? "ok" : "WRONG");
    else
        std::printf("%-46s %7d pixels (%d .. %d)  %s\n", what, found, least, most, ok ? "ok" : "WRONG");
    return ok;
}

// Reads DIR/NAME.png, of the window tests' screen size unless told otherwise (0: any size). False, with a
// line on stderr, when it cannot be read or has another size.
inline bool LoadShot(const std::string& dir, const char* name, Picture& picture, int width = 1920,
                     int height = 1080) {
    const std::string path = dir + "/" + name + ".png";
    if (!picture.Load(path.c_str())) {
        std::fprintf(stderr, "%s: cannot read the picture\n", path.c_str());
        return false;
    }
    if (width > 0 && (picture.width != width || picture.height != height)) {
        std::fprintf(stderr, "%s: expected %d x %d, got %d x %d\n", path.c_str(), width, height,
                     picture.width, picture.height);
        return false;
    }
    return true;
}

}  // namespace window_check
