#pragma once

#include <cstdint>

namespace platform {

struct StaticChunk;

// The GPU copy of one merged StaticChunk: world-space vertices with their colours, drawn without instances.
class GlChunkBuffer {
  public:
    GlChunkBuffer() = default;
    ~GlChunkBuffer();
    GlChunkBuffer(const GlChunkBuffer&) = delete;
    GlChunkBuffer& operator=(const GlChunkBuffer&) = delete;

    // Uploads the chunk unless this copy already holds its version.
    void Sync(const StaticChunk& chunk);
    // Indices [first, first + count): some of the chunk's face groups. The bound program decides what is
    // drawn (lit colour or shadow depth).
    void DrawRange(uint32_t first, uint32_t count) const;

  private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
    uint64_t version_ = 0;
};

}  // namespace platform
