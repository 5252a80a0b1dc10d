// Reads a window test's screenshot and checks colours at known places.
//   screenshot_check FILE.png               the "RenderFixture" scene: sky, ground, box, character, the box's
//                                           shadow, the overlay quads and the inset view from above, placed
//                                           with plain lens arithmetic, independently of the renderer's
//                                           matrices
//   screenshot_check FILE.png EXPECTATIONS  a list of points, one a line (see ReadExpectations)
#include "app/render_fixture_layout.h"

#include "picture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fx = app::render_fixture;
using platform::Vector2;
using platform::Vector3;

namespace {

using window_check::Picture;
using window_check::Rgb;

Rgb At(const Picture& pic, const Vector2& p) {
    return pic.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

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
    const Rgb c = At(pic, at);
    const bool good = ok(c);
    std::printf("%-26s at (%4.0f,%4.0f): rgb %3d %3d %3d  %s (%s)\n", what, at.x, at.y, c.r, c.g, c.b,
                good ? "ok" : "WRONG", expected);
    if (!good) ++failures;
}

bool Near(Rgb c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Lines of an expectations file ('#' starts a comment):
//   <label> <x> <y> near <r> <g> <b> <tolerance>   the pixel is that colour (0..255) within the tolerance
//   <label> <x> <y> green                          green clearly above red and blue (lit ground)
// x, y are pixels from the bottom-left. Returns false (and says why) when the file cannot be read or a line
// does not parse, so a broken list never passes for an empty one.
bool CheckExpectations(const char* file, const Picture& pic) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "screenshot_check: cannot read %s\n", file);
        return false;
    }
    std::string line;
    int lineNumber = 0, checks = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string label, kind;
        float x = 0, y = 0;
        if (!(words >> label)) continue;
        const bool placed = static_cast<bool>(words >> x >> y >> kind);
        int r = 0, g = 0, b = 0, tolerance = 0;
        const bool near = kind == "near" && static_cast<bool>(words >> r >> g >> b >> tolerance);
        if (!placed || (!near && kind != "green") || x < 0 || y < 0 || x >= pic.width || y >= pic.height) {
            std::fprintf(stderr,
                         "screenshot_check: %s:%d: expected \"label x y near r g b tolerance\" or "
                         "\"label x y green\" with x, y inside the %dx%d picture\n",
                         file, lineNumber, pic.width, pic.height);
            return false;
        }
        ++checks;
        if (near) {
            const std::string expected = "rgb " + std::to_string(r) + " " + std::to_string(g) + " " +
                                         std::to_string(b) + " +-" + std::to_string(tolerance);
            Check(
                label.c_str(), pic, {x, y}, [&](Rgb c) { return Near(c, r, g, b, tolerance); },
                expected.c_str());
        } else {
            Check(
                label.c_str(), pic, {x, y}, [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; }, "green");
        }
    }
    if (checks == 0) {
        std::fprintf(stderr, "screenshot_check: %s lists no points\n", file);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png [EXPECTATIONS]\n");
        return 2;
    }
    Picture pic;
    if (!pic.Load(argv[1])) {
        std::fprintf(stderr, "screenshot_check: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    if (argc == 3) {
        const bool read = CheckExpectations(argv[2], pic);
        if (failures) std::printf("%d check(s) failed\n", failures);
        return read && !failures ? 0 : 1;
    }
    if (pic.width != fx::kWidth || pic.height != fx::kHeight) {
        std::fprintf(stderr, "screenshot_check: %s is %dx%d, expected %dx%d\n", argv[1], pic.width,
                     pic.height, fx::kWidth, fx::kHeight);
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
    const Rgb lit = At(pic, Project(fx::kLitGround));
    Check("lit ground", pic, Project(fx::kLitGround), green, "green");
    Check(
        "ground in the box's shadow", pic, Project(fx::kShadowedGround),
        [&](Rgb c) { return c.g > c.r && c.g > c.b && c.g < lit.g * 3 / 4; },
        "green, darker than lit ground");
    Check(
        "shadow of a pillar out of view", pic, Project(fx::kPillarShadow),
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
    // The inset looks straight down on the box: its top in the middle, lit ground 3.5 m to the south.
    const Vector2 insetCentre = (fx::kInsetMin + fx::kInsetMax) * 0.5f;
    const float insetPixelsPerMetre = (fx::kInsetMax.y - fx::kInsetMin.y) / fx::kInsetMetres;
    Check(
        "inset: box top", pic, insetCentre, [](Rgb c) { return c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b; },
        "red");
    Check("inset: ground south of it", pic, insetCentre - Vector2(0, 3.5f * insetPixelsPerMetre), green,
          "green");
    if (failures) std::printf("%d check(s) failed\n", failures);
    return failures ? 1 : 0;
}
