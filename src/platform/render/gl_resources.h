#pragma once

#include "platform/render/gl_chunk_buffer.h"
#include "platform/render/gl_framebuffer.h"
#include "platform/render/gl_mesh.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_upscale_pass.h"
#include "platform/render/lit_program_set.h"
#include "platform/render/primitive_type.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture_cache.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {

// Every GL object the renderer owns; made with a current context, freed before it goes.
class GlResources {
  public:
    static constexpr int kShadowMapSize = 2048;

    bool Create();

    LitProgramSet lit;
    GlProgram shadow, shadowMerged;
    GlProgram sprite, texturedSprite, particle;  // flat, textured and soft round triangles
    std::array<GlMesh, static_cast<size_t>(PrimitiveType::Count)> meshes, coarseMeshes;
    GlMesh& Mesh(PrimitiveType type, MeshDetail detail) {
        return (detail == MeshDetail::Coarse ? coarseMeshes : meshes)[static_cast<size_t>(type)];
    }
    GlUpscalePass upscale;
    GlFramebuffer scene, output, shadowMap;
    std::vector<std::unique_ptr<GlFramebuffer>> insets;  // one per inset view, grown on demand
    std::vector<std::unique_ptr<GlChunkBuffer>> chunks;  // one per StaticGeometry chunk, grown on demand
    SpriteBatch sprites;
    TextureCache textures;
};

}  // namespace platform
