#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A static triangle mesh (roads, kerbs, ramps). Not part of dynamic bodies: under a Rigidbody it is reported
// and left out. Change the mesh at run time through SetMesh so the world notices.
class MeshCollider : public Collider {
  public:
    const std::vector<Vector3>& vertices() const { return vertices_; }  // metres, in the object's frame
    const std::vector<int>& triangles() const { return triangles_; }    // three vertex indices per triangle
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);

    void Describe(Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return {0, 0, 0}; }
    void AppendShapeKey(std::vector<float>& key) const override;

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    float revision_ = 0;
};

}  // namespace platform
