/*
 * Builds the renderer's shader programs, meshes, sprite batch and shadow map in one pass, stopping
 * at the first step that reports failure.
 */
#include "platform/render/gl_resources.h"

#include "platform/render/shader_sources.h"

namespace platform {

bool GlResources::Create() {
    if (!lit.Create()) return false;
    if (!shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment)) return false;
    if (!shadowMerged.Build("merged shadow", shaders::kShadowMergedVertex, shaders::kShadowFragment))
        return false;
    if (!sprite.Build("flat sprite", shaders::kSpriteVertex, shaders::kSpriteFlatFragment)) return false;
    if (!texturedSprite.Build("textured sprite", shaders::kSpriteVertex, shaders::kSpriteTexturedFragment))
        return false;
    if (!particle.Build("particle", shaders::kSpriteVertex, shaders::kParticleFragment)) return false;
    if (!upscale.Create()) return false;
    for (size_t i = 0; i < meshes.size(); ++i) {
        // The index serves as the PrimitiveType, so each mesh lands in the slot that Mesh() looks
        // up. Both detail levels are filled by the same loop, so the two arrays must stay the same
        // length.
        meshes[i].Upload(BuildPrimitiveMesh(static_cast<PrimitiveType>(i)));
        coarseMeshes[i].Upload(BuildPrimitiveMesh(static_cast<PrimitiveType>(i), MeshDetail::Coarse));
    }
    sprites.Create();
    return shadowMap.Ensure(GlFramebuffer::Kind::ShadowDepth, kShadowMapSize, kShadowMapSize);
}

}  // namespace platform
