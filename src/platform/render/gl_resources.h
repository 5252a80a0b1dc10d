#pragma once

#include "platform/render/gl_framebuffer.h"
#include "platform/render/gl_mesh.h"
#include "platform/render/gl_program.h"
#include "platform/render/primitive_type.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture_cache.h"

#include <array>

namespace platform {

// Every GL object the renderer owns; made with a current context, freed before it goes.
class GlResources {
  public:
    static constexpr int kShadowMapSize = 2048;

    bool Create();

    GlProgram lit, shadow, sprite;
    std::array<GlMesh, static_cast<size_t>(PrimitiveType::Count)> meshes;
    GlFramebuffer scene, output, shadowMap;
    SpriteBatch sprites;
    TextureCache textures;
};

}  // namespace platform
