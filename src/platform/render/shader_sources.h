#pragma once

namespace platform::shaders {

// Lit meshes, instanced: per-instance model matrix and colour.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the directional light (shadow map).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Coloured, textured triangles in world or screen space: particles, lines and the overlay.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace platform::shaders
