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

// One line of a checker's report: a count (of pixels, mostly) against least .. most. True when it is within.
inline bool Expect(const char* what, int found, int least, int most = 1 << 30) {
    const bool ok = found >= least && found <= most;
    if (most == 1 << 30)
        std::printf("%-46s %7d (at least %d)  %s\n", what, found, least, ok ? "ok" : "WRONG");
    else
        std::printf("%-46s %7d (%d .. %d)  %s\n", what, found, least, most, ok ? "ok" : "WRONG");
    return ok;
}
inline bool ExpectAtMost(const char* what, int found, int most) {
    return Expect(what, found, 0, most);
}

// The same in a box given as fractions of the picture, [fx0, fx1) x [fy0, fy1) from the bottom left: for
// screens whose layout scales with the window (the menus, the play screen's canvas).
template <class Test>
int CountPixels(const Picture& p, double fx0, double fy0, double fx1, double fy1, Test test) {
    return CountPixels(p, static_cast<int>(fx0 * p.width), static_cast<int>(fy0 * p.height),
                       static_cast<int>(fx1 * p.width), static_cast<int>(fy1 * p.height), test);
}

// One line of a checker's report on a box in fractions: true when at least `share` of its pixels pass.
template <class Test>
bool Expect(const Picture& p, const char* what, double fx0, double fy0, double fx1, double fy1, double share,
            Test test) {
    const int found = CountPixels(p, fx0, fy0, fx1, fy1, test);
    const double area = (fx1 - fx0) * p.width * (fy1 - fy0) * p.height;
    const bool ok = found >= share * area;
    std::printf("%-46s %7d pixels (at least %.0f)  %s\n", what, found, share * area, ok ? "ok" : "WRONG");
    return ok;
}

// The same for what must not be there at all: true when no pixel of the box passes.
template <class Test>
bool Nothing(const Picture& p, const char* what, double fx0, double fy0, double fx1, double fy1, Test test) {
    const int found = CountPixels(p, fx0, fy0, fx1, fy1, test);
    std::printf("%-46s %7d pixels (none expected)  %s\n", what, found, found == 0 ? "ok" : "WRONG");
    return found == 0;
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
