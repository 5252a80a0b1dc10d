#pragma once

namespace platform {

// An offscreen colour + depth target (the 3D view at its quality resolution, an inset view), a colour-only
// target (the headless screen), or a depth-only target with a comparison sampler (the shadow map).
//
// Colour is stored as 8-bit BGRA, the layout of an X window's pixels, and sampled clamped to the edge: a
// software rasteriser copies and scales such a target into a depth-less BGRA screen on an 8-bit fast path,
// at about half the cost of its general float path.
class GlFramebuffer {
  public:
    enum class Kind { ColorDepth, Color, ShadowDepth };

    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // (Re)makes the target when the size changed. False when the driver rejects it.
    bool Ensure(Kind kind, int width, int height);
    void Bind() const;
    unsigned framebuffer() const { return fbo_; }
    unsigned texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();
    unsigned fbo_ = 0, texture_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace platform
