/*
 * Numbers the variants of the lit shader and builds one program for each by putting #define lines
 * ahead of shared GLSL pieces. Create fills slot i from VariantAt(i) and Get finds it through
 * IndexOf, so the two must stay inverses: changing the layout in one alone would hand out the
 * wrong program.
 */
#include "platform/render/lit_program_set.h"

#include "platform/render/shader_sources.h"

#include <string>

namespace platform {

// 0..3: per vertex, by point lights per pixel and texture; 4..7: per pixel, by texture and shadows; 8..15
// the same for merged geometry.
size_t LitProgramSet::IndexOf(const LitVariant& v) {
    const size_t merged = v.merged ? 8 : 0;
    // Merged, per pixel, textured and without shadows gives 8 + 4 + 2 + 0 = 14. pixelPointLights
    // is not read here, nor shadows in the per-vertex half, so variants differing only there share
    // a program.
    if (v.pixelLighting) return merged + 4 + (v.textured ? 2 : 0) + (v.shadows ? 1 : 0);
    return merged + (v.pixelPointLights ? 2 : 0) + (v.textured ? 1 : 0);
}

LitVariant LitProgramSet::VariantAt(size_t index) {
    LitVariant v;
    v.merged = index >= 8;
    index %= 8;
    if (index >= 4) {
        v.pixelLighting = v.pixelPointLights = true;
        // Index 14 was reduced to 6 above; 6 - 4 = 2 sets textured and leaves shadows off.
        v.textured = (index - 4) & 2;
        v.shadows = (index - 4) & 1;
    } else {
        v.pixelPointLights = index & 2;
        v.textured = index & 1;
    }
    return v;
}

bool LitProgramSet::Create() {
    for (size_t i = 0; i < kVariantCount; ++i) {
        const LitVariant v = VariantAt(i);
        // GLSL wants #version ahead of everything else, so the defines are appended after it.
        std::string header = "#version 330 core\n";
        if (v.merged) header += "#define MERGED\n";
        if (v.textured) header += "#define TEXTURED\n";
        if (v.shadows) header += "#define SHADOWS\n";
        if (v.pixelPointLights && !v.pixelLighting) header += "#define PIXEL_POINT_LIGHTS\n";
        // Only the per-vertex shading lights its vertices with the point lights.
        const std::string vertex =
            header + shaders::kLitVertexCommon +
            (v.pixelLighting ? shaders::kLitVertex
                             : std::string(shaders::kPointLights) + shaders::kVertexLitVertex);
        const std::string fragment = header + shaders::kPointLights + shaders::kLitFragmentCommon +
                                     (v.pixelLighting ? shaders::kLitFragment : shaders::kVertexLitFragment);
        const std::string name = "lit variant " + std::to_string(i);
        if (!programs_[i].Build(name.c_str(), vertex.c_str(), fragment.c_str())) return false;
    }
    return true;
}

}  // namespace platform
