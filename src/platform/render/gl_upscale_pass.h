#pragma once

#include "platform/render/gl_program.h"

namespace platform {

// Stretches a colour target over the bound framebuffer with bilinear filtering: the 3D view, drawn at the
// quality level's share of the pixels, onto the screen.
//
// A plain textured quad rather than glBlitFramebuffer: a software rasteriser runs a blit through its general
// float pipeline, but recognises a shader that only samples one texture and runs it on its 8-bit path, which
// costs about half as much at every screen pixel (into a BGRA target with no depth buffer; see
// GlFramebuffer).
class GlUpscalePass {
  public:
    GlUpscalePass() = default;
    ~GlUpscalePass();
    GlUpscalePass(const GlUpscalePass&) = delete;
    GlUpscalePass& operator=(const GlUpscalePass&) = delete;

    bool Create();
    // Leaves depth testing, face culling and blending off.
    void Draw(unsigned sourceTexture);

  private:
    GlProgram program_;
    unsigned vao_ = 0;  // the core profile draws only with a vertex array bound, even one without attributes
};

}  // namespace platform
