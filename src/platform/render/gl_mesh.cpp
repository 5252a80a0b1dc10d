/*
 * Holds one mesh in static buffers and draws many copies of it from a buffer of per-instance data.
 * Upload has to run first, since it creates the objects and records in the vertex array which
 * buffer feeds each attribute. DrawInstances then replaces only the instance data and issues a
 * single draw call.
 */
#include "platform/render/gl_mesh.h"

#include "platform/render/gl_api.h"

#include <cstddef>

namespace platform {

GlMesh::~GlMesh() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    GLuint buffers[3] = {vbo_, ibo_, instanceBuffer_};
    glDeleteBuffers(3, buffers);
}

// Meant to be called once per object: it generates new GL names without freeing earlier ones.
void GlMesh::Upload(const MeshData& data) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<int>(data.indices.size());

    // An attribute pointer keeps the buffer bound at the time it is set, so from here on the
    // attributes read the instance buffer while 0 to 2 stay with the vertices.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto istride = static_cast<GLsizei>(sizeof(InstanceData));
    // A matrix attribute takes one location per column: column 2 goes to location 5 and starts two
    // Vector4 into `model`. The divisor of 1 moves on once per instance instead of once per
    // vertex.
    for (int column = 0; column < 4; ++column) {
        const GLuint location = 3 + static_cast<GLuint>(column);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, istride,
            reinterpret_cast<void*>(offsetof(InstanceData, model) + sizeof(Vector4) * column));
        glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(offsetof(InstanceData, color)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
}

void GlMesh::DrawInstances(const InstanceData* instances, size_t count) {
    if (count == 0 || !vao_) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(InstanceData));
    // Half as much again is reserved, so that a slowly growing count does not change the size each
    // time: 100 instances reserve 150, 120 then fit, and 200 reserve 300. The capacity never
    // shrinks.
    if (count > instanceCapacity_) instanceCapacity_ = count + count / 2;
    // Fresh storage for every draw: the same mesh is drawn again in the frame (the shadow pass, then the
    // view; an inset view) and a software rasteriser would otherwise wait for the earlier pass to finish
    // rasterising before letting us overwrite what it reads.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
    // Only the instances in use are copied; the rest of the storage stays undefined and is not
    // read, as the draw stops at `count`. The vertex array refers to the buffer by name, so its
    // attributes stay valid with the new storage.
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace platform
