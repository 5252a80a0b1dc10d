#pragma once

#include "platform/math/types.h"

#include <vector>

namespace platform {

struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    Vector4 color;
};

// A stream of triangles rebuilt every frame (particles, lines, overlay quads), drawn in runs that share a
// texture and mode.
class SpriteBatch {
  public:
    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    void Create();
    // Two triangles a-b-c, a-c-d.
    static void AddQuad(std::vector<SpriteVertex>& out, const SpriteVertex& a, const SpriteVertex& b,
                        const SpriteVertex& c, const SpriteVertex& d) {
        out.insert(out.end(), {a, b, c, a, c, d});
    }
    // Uploads and draws vertices [first, first + count) of `vertices` (uploading once per frame is the
    // caller's choice: Upload then Draw ranges).
    void Upload(const std::vector<SpriteVertex>& vertices);
    void Draw(size_t first, size_t count) const;

  private:
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};

}  // namespace platform
