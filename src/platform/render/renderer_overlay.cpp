/*
 * Turns the UI quads into sprite vertices grouped in runs that share an image, then draws those
 * runs in list order. The runs hold offsets into the vertex array, so BuildOverlay comes first,
 * its vertices are uploaded to gl.sprites, and DrawOverlay follows.
 */
#include "platform/render/gl_api.h"
#include "platform/render/gl_resources.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/render/renderer.h"
#include "platform/render/view_math.h"
#include "platform/scene/engine.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

void Renderer::BuildOverlay(std::vector<SpriteVertex>& vertices) {
    // Cleared before the early return, so a frame without a list does not draw the previous
    // frame's runs.
    overlayRuns_.clear();
    const OverlayDrawList* list = engine_.FindService<OverlayDrawList>();
    if (!list) return;
    for (const OverlayQuad& q : list->quads()) {
        const Vector4 c(q.color.r, q.color.g, q.color.b, q.color.a);
        // Only neighbouring quads join, which keeps the list's order: images A, A, B, A give three
        // runs, starting at vertices 0, 12 and 18 of an empty array.
        if (overlayRuns_.empty() || overlayRuns_.back().image != q.image) {
            overlayRuns_.push_back({vertices.size(), 0, q.image});
        }
        SpriteBatch::AddQuad(vertices, {{q.min.x, q.min.y, 0}, {q.uvMin.x, q.uvMin.y}, c},
                             {{q.max.x, q.min.y, 0}, {q.uvMax.x, q.uvMin.y}, c},
                             {{q.max.x, q.max.y, 0}, {q.uvMax.x, q.uvMax.y}, c},
                             {{q.min.x, q.max.y, 0}, {q.uvMin.x, q.uvMax.y}, c});
        overlayRuns_.back().count += 6;
    }
    stats_.overlayQuads = list->quads().size();
}

void Renderer::DrawOverlay(size_t) {
    if (overlayRuns_.empty()) return;
    GlResources& gl = *gl_;
    // With no depth test, later quads cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage builds up: 0.5 over 0.5 gives 0.75, not
    // 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Pixels, origin at the bottom-left: the same convention as touches and the UI layout.
    const Matrix4 pixels = glm::orthoLH_NO(0.0f, static_cast<float>(outputWidth_), 0.0f,
                                           static_cast<float>(outputHeight_), -1.0f, 1.0f);
    gl.texturedSprite.Use();
    gl.texturedSprite.Set("uViewProj", pixels);
    gl.texturedSprite.Set("uTexture", 0);
    // Bound last so that it matches the starting value of `current` below.
    gl.sprite.Use();
    gl.sprite.Set("uViewProj", pixels);
    glActiveTexture(GL_TEXTURE0);
    // Plain quads (panels, buttons, the mini-map's shapes) skip the texture lookup altogether.
    const GlProgram* current = &gl.sprite;
    stats_.programSwitches += 2;
    for (const OverlayRun& run : overlayRuns_) {
        GlProgram& program = run.image ? gl.texturedSprite : gl.sprite;
        if (&program != current) {
            program.Use();
            current = &program;
            ++stats_.programSwitches;
        }
        if (run.image) glBindTexture(GL_TEXTURE_2D, gl.textures.Get(run.image));
        gl.sprites.Draw(run.first, run.count);
        ++stats_.drawCalls;
    }
    // Culling stays off; DrawFrame enables it again before drawing meshes.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace platform
