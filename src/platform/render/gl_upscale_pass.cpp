/*
 * Draws a texture over the whole target with a small program and an empty vertex array; Create
 * must succeed before Draw.
 */
#include "platform/render/gl_upscale_pass.h"

#include "platform/render/gl_api.h"
#include "platform/render/shader_sources.h"

namespace platform {

GlUpscalePass::~GlUpscalePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlUpscalePass::Create() {
    if (!program_.Build("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment)) return false;
    glGenVertexArrays(1, &vao_);
    // A uniform is written to the program in use, and it keeps its value, so texture unit 0 is set
    // just once.
    program_.Use();
    program_.Set("uSource", 0);
    return true;
}

void GlUpscalePass::Draw(unsigned sourceTexture) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glBindVertexArray(vao_);
    // No attributes are enabled, so the vertex shader has to work out the four corners itself.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

}  // namespace platform
