/*
 * Keeps a chunk's merged vertices and indices in GL buffers and draws ranges of them. Sync must
 * come first: it makes the objects on first use and refills them when the chunk's version differs
 * from the one held. DrawRange then draws from whatever was last uploaded, with the program the
 * caller has bound.
 */
#include "platform/render/gl_chunk_buffer.h"

#include "platform/render/gl_api.h"
#include "platform/render/static_geometry.h"

#include <cstddef>
#include <cstdint>

namespace platform {

GlChunkBuffer::~GlChunkBuffer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    // Deleting the name 0 is ignored by GL, so a copy that was never synced needs no check here.
    GLuint buffers[2] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
}

void GlChunkBuffer::Sync(const StaticChunk& chunk) {
    if (vao_ && version_ == chunk.version) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const auto stride = static_cast<GLsizei>(sizeof(StaticVertex));
        // The same locations as the instanced meshes, the colour per vertex instead of per instance.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(StaticVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(StaticVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(StaticVertex, uv)));
        // Locations 3 to 6 stay disabled: the instanced meshes use them for the model matrix, and
        // these vertices are already in world space.
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(StaticVertex, color)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    } else {
        // The index buffer binding is part of the vertex array's state and comes back with it.
        // GL_ARRAY_BUFFER is not, so it must be bound by hand or the upload would go to another
        // buffer.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunk.vertices.size() * sizeof(StaticVertex)),
                 chunk.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunk.indices.size() * sizeof(uint32_t)),
                 chunk.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexCount_ = static_cast<int>(chunk.indices.size());
    version_ = chunk.version;
}

void GlChunkBuffer::DrawRange(uint32_t first, uint32_t count) const {
    // A range that reaches past the uploaded indices is skipped whole. With 36 indices, first 30
    // and count 6 is still drawn, starting at byte offset 120.
    if (!vao_ || count == 0 || first + count > static_cast<uint32_t>(indexCount_)) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    glBindVertexArray(0);
}

}  // namespace platform
