#pragma once

namespace platform::shaders {

// Lit meshes, instanced: per-instance model matrix and colour. These pieces have no "#version" line:
// LitProgramSet puts it first, then the defines of each variant (MERGED, TEXTURED, SHADOWS,
// PIXEL_POINT_LIGHTS), then the shared parts each stage uses, then the stage itself.
// Shared: the vertex inputs with the world position, normal and fog depth; the point lights' sum; the fog.
extern const char* const kLitVertexCommon;
extern const char* const kPointLights;
extern const char* const kLitFragmentCommon;
// Per pixel ("High").
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Per vertex ("Low", "Medium").
extern const char* const kVertexLitVertex;
extern const char* const kVertexLitFragment;
// Depth only, from the directional light (shadow map).
extern const char* const kShadowVertex;
extern const char* const kShadowMergedVertex;
extern const char* const kShadowFragment;
// Coloured triangles in world or screen space (lines, particles, the overlay), one vertex shader for the
// three ways they are filled.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFlatFragment;
extern const char* const kSpriteTexturedFragment;
extern const char* const kParticleFragment;
// A texture stretched over the whole target (the 3D view scaled up to the screen).
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

}  // namespace platform::shaders
