#pragma once

#include "platform/render/gl_program.h"

#include <array>

namespace platform {

// Which lit shader a batch of meshes is drawn with this frame.
struct LitVariant {
    bool pixelLighting = false;     // the sun per pixel ("High"); else per vertex
    bool pixelPointLights = false;  // point lights per pixel (always so with pixelLighting)
    bool textured = false;
    bool shadows = false;  // only with pixelLighting
    bool merged = false;   // merged static geometry (world-space vertices), not instances
};

// Every variant of the lit mesh shader, each compiled with only what it uses: a software rasteriser runs
// both sides of a branch at every pixel, so a uniform switch would cost what it was meant to save.
class LitProgramSet {
  public:
    static constexpr size_t kVariantCount = 16;

    // Builds every variant now, so a driver that refuses one stops the renderer at start, not mid-game.
    bool Create();
    GlProgram& Get(const LitVariant& variant) { return programs_[IndexOf(variant)]; }
    // 0..kVariantCount-1, one per distinct program.
    static size_t IndexOf(const LitVariant& v);

  private:
    static LitVariant VariantAt(size_t index);
    std::array<GlProgram, kVariantCount> programs_;
};

}  // namespace platform
