// Reads the window test's screenshot of the "RenderFixture" scene and checks the colours where the sky, the
// ground, the box, the character, the box's shadow and the overlay quads must be. Screen positions are worked
// out here with plain lens arithmetic, independently of the renderer's matrices.
#include "app/render_fixture_layout.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace fx = game::render_fixture;
using platform::Vector2;
using platform::Vector3;

namespace {

struct Rgb {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    const unsigned char* pixels = nullptr;
    // x, y in pixels from the bottom-left, like every screen position in the game.
    Rgb At(const Vector2& p) const {
        const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        const unsigned char* px = pixels + (static_cast<size_t>(y) * width + x) * 3;
        return {px[0], px[1], px[2]};
    }
};

Vector2 Project(const Vector3& world) {
    const float pitch = fx::kCameraPitch * 3.14159265f / 180;
    const Vector3 rel = world - fx::kCameraPosition;
    const Vector3 forward(0, -std::sin(pitch), std::cos(pitch));
    const Vector3 up(0, std::cos(pitch), std::sin(pitch));
    const float x = rel.x, y = rel.y * up.y + rel.z * up.z, z = rel.y * forward.y + rel.z * forward.z;
    const float halfH = std::tan(fx::kFieldOfView * 3.14159265f / 360);
    const float aspect = static_cast<float>(fx::kWidth) / fx::kHeight;
    return {(1 + x / (z * halfH * aspect)) * 0.5f * fx::kWidth, (1 + y / (z * halfH)) * 0.5f * fx::kHeight};
}

int To8(float c) {
    return static_cast<int>(std::lround(c * 255));
}

int failures = 0;

void Check(const char* what, const Picture& pic, const Vector2& at, const std::function<bool(Rgb)>& ok,
           const char* expected) {
    const Rgb c = pic.At(at);
    const bool good = ok(c);
    std::printf("%-26s at (%4.0f,%4.0f): rgb %3d %3d %3d  %s (%s)\n", what, at.x, at.y, c.r, c.g, c.b,
                good ? "ok" : "WRONG", expected);
    if (!good) ++failures;
}

bool Near(Rgb c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png\n");
        return 2;
    }
    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(argv[1], &pic.width, &pic.height, &channels, 3);
    if (!data) {
        std::fprintf(stderr, "screenshot_check: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    pic.pixels = data;
    if (pic.width != fx::kWidth || pic.height != fx::kHeight) {
        std::fprintf(stderr, "screenshot_check: %s is %dx%d, expected %dx%d\n", argv[1], pic.width,
                     pic.height, fx::kWidth, fx::kHeight);
        stbi_image_free(data);
        return 1;
    }

    const int skyR = To8(fx::kSky.r), skyG = To8(fx::kSky.g), skyB = To8(fx::kSky.b);
    Check(
        "sky", pic, {640, 700}, [&](Rgb c) { return Near(c, skyR, skyG, skyB, 3); },
        "the camera's clear colour");
    const auto green = [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; };
    Check("ground", pic, {640, 220}, green, "green");
    Check(
        "box front", pic, Project(fx::kBoxCentre - Vector3(0, 0, fx::kBoxSize / 2)),
        [](Rgb c) { return c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b; }, "red");
    Check(
        "character chest", pic, Project(fx::kCharacterChest - Vector3(0, 0, 0.1f)),
        [](Rgb c) { return c.b > c.r + 40 && c.b > c.g + 40; }, "blue");
    const Rgb lit = pic.At(Project(fx::kLitGround));
    Check("lit ground", pic, Project(fx::kLitGround), green, "green");
    Check(
        "ground in the box's shadow", pic, Project(fx::kShadowedGround),
        [&](Rgb c) { return c.g > c.r && c.g > c.b && c.g < lit.g * 3 / 4; },
        "green, darker than lit ground");

    // The stripe image's texels are 100 px wide across the 400 px quad: sample their centres.
    const float texel = (fx::kTextMax.x - fx::kTextMin.x) / 4;
    const float textY = (fx::kTextMin.y + fx::kTextMax.y) / 2;
    Check(
        "text, white texel", pic, {fx::kTextMin.x + texel * 0.5f, textY},
        [](Rgb c) { return Near(c, 255, 255, 255, 4); }, "white");
    Check(
        "text, black texel", pic, {fx::kTextMin.x + texel * 1.5f, textY},
        [](Rgb c) { return Near(c, 0, 0, 0, 4); }, "black");
    Check(
        "button", pic, (fx::kButtonMin + fx::kButtonMax) * 0.5f,
        [&](Rgb c) {
            return Near(c, To8(fx::kButtonColor.r), To8(fx::kButtonColor.g), To8(fx::kButtonColor.b), 3);
        },
        "the button's colour");
    const float a = fx::kVeilColor.a;
    Check(
        "veil over the sky", pic, (fx::kVeilMin + fx::kVeilMax) * 0.5f,
        [&](Rgb c) {
            return Near(c, To8(a + (1 - a) * fx::kSky.r), To8(a + (1 - a) * fx::kSky.g),
                        To8(a + (1 - a) * fx::kSky.b), 4);
        },
        "white blended half over the sky");
    stbi_image_free(data);
    if (failures) std::printf("%d check(s) failed\n", failures);
    return failures ? 1 : 0;
}
