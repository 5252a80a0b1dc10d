#include "platform/render/renderer.h"

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_resources.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_world.h"
#include "platform/render/scene_resolution.h"
#include "platform/render/view_math.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// How far around the camera's focus the sun's shadow map reaches (metres, half width).
constexpr float kShadowHalfExtent = 30;

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() = default;

bool Renderer::AttachGl() {
    auto gl = std::make_unique<GlResources>();
    if (!gl->Create()) {
        Log::Error("the renderer could not start: shaders or targets were refused by the GL driver");
        return false;
    }
    gl_ = std::move(gl);
    return true;
}

void Renderer::DetachGl() {
    gl_.reset();
}

void Renderer::SetWindowOutput(int width, int height) {
    offscreen_ = false;
    outputWidth_ = std::max(1, width);
    outputHeight_ = std::max(1, height);
}

bool Renderer::SetOffscreenOutput(int width, int height) {
    if (!gl_) return false;
    offscreen_ = true;
    outputWidth_ = std::max(1, width);
    outputHeight_ = std::max(1, height);
    return gl_->output.Ensure(GlFramebuffer::Kind::ColorDepth, outputWidth_, outputHeight_);
}

void Renderer::RunPhase(FramePhase phase, double) {
    if (phase == FramePhase::Render && gl_) DrawFrame();
}

bool Renderer::ReadPixels(std::vector<unsigned char>& rgb, int& width, int& height) {
    if (!gl_) return false;
    width = outputWidth_;
    height = outputHeight_;
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_ ? gl_->output.framebuffer() : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; image files want the top row first.
    rgb.resize(rows.size());
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride,
                    rgb.data() + static_cast<size_t>(y) * stride);
    }
    return glGetError() == GL_NO_ERROR;
}

void Renderer::DrawFrame() {
    GlResources& gl = *gl_;
    stats_ = RenderStats{};
    const QualityLevel& quality = engine_.Service<QualitySettings>().settings();
    const SceneResolution res = SceneResolutionFor(outputWidth_, outputHeight_, quality);
    if (!gl.scene.Ensure(GlFramebuffer::Kind::ColorDepth, res.width, res.height)) return;
    RenderWorld& world = engine_.Service<RenderWorld>();
    Camera* camera = Camera::MainOf(engine_);

    // 1. What the camera sees.
    const auto collectStart = Clock::now();
    Matrix4 viewProj(1.0f);
    Vector3 cameraPos(0);
    float farPlane = 1;
    Color clear{0, 0, 0, 1};
    if (camera) {
        cameraPos = camera->transform().position();
        farPlane =
            std::max(camera->nearClipPlane + 0.01f, std::min(camera->farClipPlane, quality.drawDistance));
        const float aspect = static_cast<float>(outputWidth_) / static_cast<float>(outputHeight_);
        viewProj = PerspectiveMatrix(camera->fieldOfView, aspect, camera->nearClipPlane, farPlane) *
                   camera->viewMatrix();
        clear = camera->backgroundColor;
        collector_.Collect(world, {cameraPos, camera->transform().rotation(), viewProj, farPlane});
    }
    std::vector<SpriteVertex>& sprites = spriteScratch_;
    sprites.clear();
    size_t lineCount = 0, particleCount = 0;
    if (camera) {
        sprites.insert(sprites.end(), collector_.lineVertices().begin(), collector_.lineVertices().end());
        lineCount = collector_.lineVertices().size();
        sprites.insert(sprites.end(), collector_.particleVertices().begin(),
                       collector_.particleVertices().end());
        particleCount = collector_.particleVertices().size();
    }
    const size_t overlayFirst = sprites.size();
    BuildOverlay(sprites);
    stats_.collectMs = MsSince(collectStart);

    const auto submitStart = Clock::now();
    const FrameLights& lights = collector_.lights();
    const bool shadows = camera && quality.shadows && lights.hasSun && lights.sunShadows;
    Matrix4 lightViewProj(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind their outward faces so that, through a left-handed projection, they appear clockwise.
    glFrontFace(GL_CW);

    // 2. Shadow map from the sun, around the camera's focus.
    if (shadows) {
        const Vector3 focus = cameraPos + camera->transform().forward() * (kShadowHalfExtent * 0.6f);
        const Vector3 dir = lights.sunDirection;
        const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Vector3 eye = focus - dir * 150.0f;
        const Matrix4 lightView = ViewMatrix(eye, LookRotation(dir, up));
        lightViewProj = OrthographicMatrix(kShadowHalfExtent, kShadowHalfExtent, 1, 300) * lightView;
        gl.shadowMap.Bind();
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        gl.shadow.Use();
        gl.shadow.Set("uLightViewProj", lightViewProj);
        for (size_t i = 0; i < collector_.batchCount(); ++i) {
            const DrawBatch& b = collector_.batches()[i];
            if (!b.castShadows || b.unlit) continue;
            gl.meshes[static_cast<size_t>(b.mesh)].DrawInstances(b.instances.data(), b.instances.size());
            ++stats_.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // 3. The 3D view at the quality level's resolution.
    gl.scene.Bind();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        gl.lit.Use();
        gl.lit.Set("uViewProj", viewProj);
        gl.lit.Set("uLightViewProj", lightViewProj);
        gl.lit.Set("uLightDir", lights.sunDirection);
        gl.lit.Set("uLightColor", lights.hasSun ? lights.sunColor : Vector3(0));
        gl.lit.Set("uAmbient", lights.ambient);
        gl.lit.Set("uPointCount", lights.pointCount);
        gl.lit.SetArray("uPointPos", lights.pointPosition.data(), lights.pointCount);
        gl.lit.SetArray("uPointColor", lights.pointColor.data(), lights.pointCount);
        gl.lit.Set("uShadows", shadows ? 1 : 0);
        gl.lit.Set("uCameraPos", cameraPos);
        gl.lit.Set("uFogColor", Vector3(clear.r, clear.g, clear.b));
        gl.lit.Set("uFog", Vector2(farPlane * 0.7f, farPlane));
        gl.lit.Set("uTexture", 0);
        gl.lit.Set("uShadowMap", 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gl.shadowMap.texture());
        glActiveTexture(GL_TEXTURE0);
        for (size_t i = 0; i < collector_.batchCount(); ++i) {
            const DrawBatch& b = collector_.batches()[i];
            gl.lit.Set("uUseTexture", b.texture ? 1 : 0);
            gl.lit.Set("uUnlit", b.unlit ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, gl.textures.Get(b.texture));
            gl.meshes[static_cast<size_t>(b.mesh)].DrawInstances(b.instances.data(), b.instances.size());
            ++stats_.drawCalls;
            stats_.instances += b.instances.size();
        }
        stats_.culled = collector_.culledCount();
    }
    gl.sprites.Upload(sprites);
    if (camera && lineCount + particleCount > 0) {
        // Lines and particles blend over the solid scene and do not hide each other.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        gl.sprite.Use();
        gl.sprite.Set("uViewProj", viewProj);
        gl.sprite.Set("uUseTexture", 0);
        gl.sprite.Set("uTexture", 0);
        gl.sprite.Set("uMode", 0);
        gl.sprites.Draw(0, lineCount);
        gl.sprite.Set("uMode", 1);
        gl.sprites.Draw(lineCount, particleCount);
        stats_.drawCalls += 2;
        stats_.particles = particleCount / 6;
        glDepthMask(GL_TRUE);
    }

    // 4. Scale the view up to the output, then the overlay at full resolution.
    const unsigned outputFbo = offscreen_ ? gl.output.framebuffer() : 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.scene.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFbo);
    glBlitFramebuffer(0, 0, res.width, res.height, 0, 0, outputWidth_, outputHeight_, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
    glViewport(0, 0, outputWidth_, outputHeight_);
    DrawOverlay(overlayFirst);  // runs hold absolute vertex indices
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.textures.EndFrame();
    stats_.submitMs = MsSince(submitStart);
}

}  // namespace platform
