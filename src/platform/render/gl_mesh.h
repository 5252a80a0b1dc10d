#pragma once

#include "platform/render/instance_data.h"
#include "platform/render/primitive_mesh.h"

#include <vector>

namespace platform {

// One procedural mesh on the GPU with its own instance buffer: a draw uploads a run of InstanceData and
// draws that many copies in one call.
class GlMesh {
  public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Upload(const MeshData& data);
    // Upload and draw; the bound program decides what is drawn (lit colour or shadow depth).
    void DrawInstances(const InstanceData* instances, size_t count);
    size_t triangles() const { return static_cast<size_t>(indexCount_ / 3); }

  private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, instanceBuffer_ = 0;
    int indexCount_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace platform
